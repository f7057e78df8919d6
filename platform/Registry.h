#pragma once

#include "platform/PlatformExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvo::platform {

// The three hives the suite uses, each kept in its own file.
enum class Hive { LocalMachine, ClassesRoot, CurrentUser };

// Type codes as the registry numbers them.
enum class RegistryType : quint32 { String = 1, Binary = 3, DWord = 4 };

// A value as the registry stores it: its type and its bytes. Texts are kept as UTF-8
// with a terminating null and numbers as four little-endian bytes, so that a reader
// may take the bytes as another type than they were written with.
class TALVO_PLATFORM_EXPORT RegistryValue {
public:
    static RegistryValue text(const QString& text);
    static RegistryValue binary(const QByteArray& bytes);
    static RegistryValue dword(quint32 number);

    RegistryType type() const { return m_type; }
    const QByteArray& bytes() const { return m_bytes; }

    // The bytes as text, without the terminating null.
    QString toText() const;
    // The bytes as a number; fewer than four bytes are padded with zeros.
    quint32 toDword() const;

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;

private:
    RegistryValue(RegistryType type, QByteArray bytes) : m_type(type), m_bytes(std::move(bytes)) {}

    RegistryType m_type;
    QByteArray m_bytes;
};

// Keys and typed values kept in one file per hive below a root folder: the folder named
// by TALVO_REGISTRY_ROOT, else "Ardentel/registry" in the user's configuration folder.
// Key paths use "\" between levels; paths and value names compare without regard to
// case and keep the case they were created with; the empty value name is the key's
// default value. Every call looks at the file again, so writes of other processes are
// seen, but parses it only when it changed; writes are atomic and serialised between
// processes by a lock file. The files may have CR LF line ends, a byte-order mark and
// trailing NULs; a line that cannot be read is skipped with a notice (Notices) and
// kept in the file by every later write.
class TALVO_PLATFORM_EXPORT Registry {
public:
    // The hive of a predefined root handle (HKEY_CLASSES_ROOT 0x80000000,
    // HKEY_CURRENT_USER 0x80000001, HKEY_LOCAL_MACHINE 0x80000002).
    static std::optional<Hive> hiveOfHandle(quint32 handle);

    static QString rootFolder();
    static QString hiveFilePath(Hive hive);

    // False when the hive's file exists but cannot be read: every key then reads as
    // missing and no write is made.
    static bool hiveIsReadable(Hive hive);

    static bool keyExists(Hive hive, const QString& keyPath);
    // Creates the key and any missing parents; true when the key exists afterwards.
    static bool createKey(Hive hive, const QString& keyPath);
    // Removes the key with its values and every key below it; false when the key did not
    // exist or the hive could not be written.
    static bool deleteKey(Hive hive, const QString& keyPath);

    // The value, or none when the key or the value is missing or the hive is unreadable.
    static std::optional<RegistryValue> readValue(Hive hive, const QString& keyPath, const QString& valueName);
    // Writes the value into an existing key; false when the key does not exist or the
    // hive could not be written.
    static bool writeValue(Hive hive, const QString& keyPath, const QString& valueName, const RegistryValue& value);
    // False when the value did not exist or the hive could not be written.
    static bool deleteValue(Hive hive, const QString& keyPath, const QString& valueName);

    // Names of the keys directly below the key, and of its values, in the order they
    // were created.
    static QStringList subKeyNames(Hive hive, const QString& keyPath);
    static QStringList valueNames(Hive hive, const QString& keyPath);
};

} // namespace talvo::platform
