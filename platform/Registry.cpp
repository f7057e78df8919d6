#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

#include <functional>

namespace talvo::platform {
namespace {

constexpr int lockTimeoutMilliseconds = 5000;

QStringList segmentsOf(const QString& keyPath)
{
    return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isBelow(const QString& path, const QString& ancestor)
{
    if (ancestor.isEmpty())
        return !path.isEmpty();
    return path.size() > ancestor.size() && path.at(ancestor.size()) == QLatin1Char('\\')
           && sameName(path.left(ancestor.size()), ancestor);
}

// One key of a hive file; the root key has the empty path.
struct HiveKey {
    QString path;
    QList<std::pair<QString, RegistryValue>> values;

    qsizetype indexOfValue(const QString& name) const
    {
        for (qsizetype i = 0; i < values.size(); ++i)
            if (sameName(values.at(i).first, name))
                return i;
        return -1;
    }
};

// The keys of one hive in memory; the root key, with the empty path, always comes first.
class HiveDocument {
public:
    HiveDocument() : m_keys{HiveKey{}} {}

    const QList<HiveKey>& keys() const { return m_keys; }

    const HiveKey* find(const QString& keyPath) const
    {
        const qsizetype index = indexOf(keyPath);
        return index >= 0 ? &m_keys.at(index) : nullptr;
    }
    HiveKey* find(const QString& keyPath)
    {
        const qsizetype index = indexOf(keyPath);
        return index >= 0 ? &m_keys[index] : nullptr;
    }

    // Adds the missing keys along the path; an existing level keeps its own spelling.
    // Returns the index of the key.
    qsizetype create(const QString& keyPath)
    {
        qsizetype index = 0;
        for (const QString& segment : segmentsOf(keyPath)) {
            const QString& parent = m_keys.at(index).path;
            const QString wanted = parent.isEmpty() ? segment : parent + QLatin1Char('\\') + segment;
            index = indexOf(wanted);
            if (index < 0) {
                m_keys.append(HiveKey{wanted, {}});
                index = m_keys.size() - 1;
            }
        }
        return index;
    }

    HiveKey& at(qsizetype index) { return m_keys[index]; }

    void removeWithDescendants(const QString& keyPath)
    {
        const QString path = find(keyPath)->path;
        m_keys.removeIf([&](const HiveKey& key) { return sameName(key.path, path) || isBelow(key.path, path); });
    }

private:
    qsizetype indexOf(const QString& keyPath) const
    {
        const QString path = segmentsOf(keyPath).join(QLatin1Char('\\'));
        for (qsizetype i = 0; i < m_keys.size(); ++i)
            if (sameName(m_keys.at(i).path, path))
                return i;
        return -1;
    }

    QList<HiveKey> m_keys;
};

// The text form of a hive: "[path]" lines open keys, followed by their values as
// "name"="text", "name"=dword:0000000a or "name"=hex:01,ff; @ names the default value.
class HiveText {
public:
    static std::optional<HiveDocument> parse(const QByteArray& content);
    static QByteArray format(const HiveDocument& document);

private:
    static std::optional<QString> readQuoted(const QString& line, qsizetype& pos);
    static std::optional<RegistryValue> readData(const QString& data);
    static std::optional<QByteArray> readHexBytes(const QString& list);
    static QString quoted(const QString& text);
    static QString formatData(const RegistryValue& value);
};

std::optional<HiveDocument> HiveText::parse(const QByteArray& content)
{
    HiveDocument document;
    qsizetype current = 0;
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                return std::nullopt;
            current = document.create(line.mid(1, line.size() - 2));
            continue;
        }
        qsizetype pos = 0;
        QString name;
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else {
            auto quotedName = readQuoted(line, pos);
            if (!quotedName)
                return std::nullopt;
            name = *quotedName;
        }
        if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
            return std::nullopt;
        auto value = readData(line.mid(pos + 1));
        if (!value)
            return std::nullopt;
        document.at(current).values.append({name, *value});
    }
    return document;
}

std::optional<QString> HiveText::readQuoted(const QString& line, qsizetype& pos)
{
    if (pos >= line.size() || line.at(pos) != QLatin1Char('"'))
        return std::nullopt;
    QString text;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return text;
        }
        if (c != QLatin1Char('\\')) {
            text.append(c);
            continue;
        }
        if (++pos >= line.size())
            return std::nullopt;
        const QChar escaped = line.at(pos);
        if (escaped == QLatin1Char('n'))
            text.append(QLatin1Char('\n'));
        else if (escaped == QLatin1Char('\\') || escaped == QLatin1Char('"'))
            text.append(escaped);
        else
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<RegistryValue> HiveText::readData(const QString& data)
{
    static const QString dwordPrefix = QStringLiteral("dword:");
    static const QString hexPrefix = QStringLiteral("hex:");
    if (data.startsWith(QLatin1Char('"'))) {
        qsizetype pos = 0;
        auto text = readQuoted(data, pos);
        if (!text || pos != data.size())
            return std::nullopt;
        return RegistryValue::text(*text);
    }
    if (data.startsWith(dwordPrefix)) {
        const QString digits = data.mid(dwordPrefix.size());
        bool ok = false;
        const quint32 number = digits.toUInt(&ok, 16);
        if (!ok || digits.size() != 8)
            return std::nullopt;
        return RegistryValue::dword(number);
    }
    if (data.startsWith(hexPrefix)) {
        auto bytes = readHexBytes(data.mid(hexPrefix.size()));
        if (!bytes)
            return std::nullopt;
        return RegistryValue::binary(*bytes);
    }
    return std::nullopt;
}

std::optional<QByteArray> HiveText::readHexBytes(const QString& list)
{
    QByteArray bytes;
    if (list.isEmpty())
        return bytes;
    for (const QString& item : list.split(QLatin1Char(','))) {
        bool ok = false;
        const uint byte = item.toUInt(&ok, 16);
        if (!ok || item.size() != 2)
            return std::nullopt;
        bytes.append(static_cast<char>(byte));
    }
    return bytes;
}

QString HiveText::quoted(const QString& text)
{
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            result += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            result += QStringLiteral("\\n");
        else
            result += c;
    }
    return result + QLatin1Char('"');
}

QString HiveText::formatData(const RegistryValue& value)
{
    switch (value.type()) {
    case RegistryType::String:
        return quoted(value.toText());
    case RegistryType::DWord:
        return QStringLiteral("dword:%1").arg(value.toDword(), 8, 16, QLatin1Char('0'));
    case RegistryType::Binary:
        break;
    }
    return QStringLiteral("hex:") + QString::fromLatin1(value.bytes().toHex(','));
}

QByteArray HiveText::format(const HiveDocument& document)
{
    QString text;
    for (const HiveKey& key : document.keys()) {
        if (key.path.isEmpty() && key.values.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QLatin1Char('[') + key.path + QStringLiteral("]\n");
        for (const auto& [name, value] : key.values) {
            text += name.isEmpty() ? QStringLiteral("@") : quoted(name);
            text += QLatin1Char('=') + formatData(value) + QLatin1Char('\n');
        }
    }
    return text.toUtf8();
}

// What an edit of a hive came to.
enum class Edit { Refused, Unchanged, Changed };

// The file of one hive.
class HiveFile {
public:
    explicit HiveFile(Hive hive) : m_path(Registry::hiveFilePath(hive)) {}

    // The hive as it is now, or none when the file cannot be read.
    std::optional<HiveDocument> load() const
    {
        QFile file(m_path);
        if (!file.exists())
            return HiveDocument();
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return HiveText::parse(file.readAll());
    }

    // Applies the edit to the current file under the lock and saves the result; true when
    // the edit was not refused and a change, if any, reached the file.
    bool update(const std::function<Edit(HiveDocument&)>& edit) const
    {
        if (!QDir().mkpath(Registry::rootFolder()))
            return false;
        QLockFile lock(m_path + QStringLiteral(".lock"));
        if (!lock.tryLock(lockTimeoutMilliseconds))
            return false;
        auto document = load();
        if (!document)
            return false;
        switch (edit(*document)) {
        case Edit::Refused: return false;
        case Edit::Unchanged: return true;
        case Edit::Changed: break;
        }
        QSaveFile file(m_path);
        return file.open(QIODevice::WriteOnly) && file.write(HiveText::format(*document)) >= 0
               && file.commit();
    }

private:
    QString m_path;
};

bool isValidKeyPath(const QString& keyPath)
{
    // A line break would end the section line of the key.
    return !keyPath.contains(QLatin1Char('\n')) && !keyPath.contains(QLatin1Char('\r'));
}

} // namespace

RegistryValue RegistryValue::text(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.append('\0');
    return RegistryValue(RegistryType::String, bytes);
}

RegistryValue RegistryValue::binary(const QByteArray& bytes)
{
    return RegistryValue(RegistryType::Binary, bytes);
}

RegistryValue RegistryValue::dword(quint32 number)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(number, bytes.data());
    return RegistryValue(RegistryType::DWord, bytes);
}

QString RegistryValue::toText() const
{
    return QString::fromUtf8(m_bytes.endsWith('\0') ? m_bytes.chopped(1) : m_bytes);
}

quint32 RegistryValue::toDword() const
{
    QByteArray padded = m_bytes.left(4);
    padded.append(QByteArray(4 - padded.size(), '\0'));
    return qFromLittleEndian<quint32>(padded.constData());
}

std::optional<Hive> Registry::hiveOfHandle(quint32 handle)
{
    switch (handle) {
    case 0x80000000u: return Hive::ClassesRoot;
    case 0x80000001u: return Hive::CurrentUser;
    case 0x80000002u: return Hive::LocalMachine;
    default: return std::nullopt;
    }
}

QString Registry::rootFolder()
{
    const QString configured = qEnvironmentVariable("TALVO_REGISTRY_ROOT");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Ardentel/registry");
}

QString Registry::hiveFilePath(Hive hive)
{
    QString name;
    switch (hive) {
    case Hive::LocalMachine: name = QStringLiteral("HKEY_LOCAL_MACHINE.reg"); break;
    case Hive::ClassesRoot: name = QStringLiteral("HKEY_CLASSES_ROOT.reg"); break;
    case Hive::CurrentUser: name = QStringLiteral("HKEY_CURRENT_USER.reg"); break;
    }
    return QDir(rootFolder()).filePath(name);
}

bool Registry::keyExists(Hive hive, const QString& keyPath)
{
    const auto document = HiveFile(hive).load();
    return document && document->find(keyPath) != nullptr;
}

bool Registry::createKey(Hive hive, const QString& keyPath)
{
    if (!isValidKeyPath(keyPath))
        return false;
    return HiveFile(hive).update([&](HiveDocument& document) {
        if (document.find(keyPath) != nullptr)
            return Edit::Unchanged;
        document.create(keyPath);
        return Edit::Changed;
    });
}

bool Registry::deleteKey(Hive hive, const QString& keyPath)
{
    if (segmentsOf(keyPath).isEmpty())
        return false;
    return HiveFile(hive).update([&](HiveDocument& document) {
        if (document.find(keyPath) == nullptr)
            return Edit::Refused;
        document.removeWithDescendants(keyPath);
        return Edit::Changed;
    });
}

std::optional<RegistryValue> Registry::readValue(Hive hive, const QString& keyPath, const QString& valueName)
{
    const auto document = HiveFile(hive).load();
    const HiveKey* key = document ? document->find(keyPath) : nullptr;
    if (key == nullptr)
        return std::nullopt;
    const qsizetype index = key->indexOfValue(valueName);
    if (index < 0)
        return std::nullopt;
    return key->values.at(index).second;
}

bool Registry::writeValue(Hive hive, const QString& keyPath, const QString& valueName, const RegistryValue& value)
{
    return HiveFile(hive).update([&](HiveDocument& document) {
        HiveKey* key = document.find(keyPath);
        if (key == nullptr)
            return Edit::Refused;
        const qsizetype index = key->indexOfValue(valueName);
        if (index >= 0)
            key->values[index].second = value;
        else
            key->values.append({valueName, value});
        return Edit::Changed;
    });
}

bool Registry::deleteValue(Hive hive, const QString& keyPath, const QString& valueName)
{
    return HiveFile(hive).update([&](HiveDocument& document) {
        HiveKey* key = document.find(keyPath);
        const qsizetype index = key != nullptr ? key->indexOfValue(valueName) : -1;
        if (index < 0)
            return Edit::Refused;
        key->values.removeAt(index);
        return Edit::Changed;
    });
}

QStringList Registry::subKeyNames(Hive hive, const QString& keyPath)
{
    const auto document = HiveFile(hive).load();
    const HiveKey* parent = document ? document->find(keyPath) : nullptr;
    if (parent == nullptr)
        return {};
    QStringList names;
    for (const HiveKey& key : document->keys()) {
        if (!isBelow(key.path, parent->path))
            continue;
        const QString rest = parent->path.isEmpty() ? key.path : key.path.mid(parent->path.size() + 1);
        if (!rest.contains(QLatin1Char('\\')))
            names.append(rest);
    }
    return names;
}

QStringList Registry::valueNames(Hive hive, const QString& keyPath)
{
    const auto document = HiveFile(hive).load();
    const HiveKey* key = document ? document->find(keyPath) : nullptr;
    if (key == nullptr)
        return {};
    QStringList names;
    for (const auto& value : key->values)
        names.append(value.first);
    return names;
}

} // namespace talvo::platform
