#pragma once

#include <QString>
#include <QVariant>

namespace talvo {

// Predefined root keys, numbered as the registry numbers its handles.
inline constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;

// Value types handled here.
inline constexpr int REG_SZ = 1;
inline constexpr int REG_BINARY = 3;
inline constexpr int REG_DWORD = 4;

// Creates the key (and its parents) when it does not exist. True when it existed
// already, false when it was created now; raises Failure 1001 when it can be neither.
bool createRegistryKey(quint32 hKey, const QString& strSubKey);

// The value read as the type asked for (REG_SZ as QString, REG_BINARY as QByteArray,
// REG_DWORD as qint32), whatever type it was stored with; vDefault when the key or the
// value is missing, an empty text is stored, or the value is longer than the reader
// takes (1024 bytes of text with its terminating null, 4096 bytes of binary). Raises
// Failure 1001 for any other type.
QVariant getRegistryValue(quint32 hKey, const QString& strSubKey, const QString& strValueName, int nType,
                          const QVariant& vDefault);

// Writes the value into an existing key; does nothing when the key does not exist or
// the type is not handled. A write that fails is logged.
void setRegistryValue(quint32 hKey, const QString& strSubKey, const QString& strValueName, int nType,
                      const QVariant& vData);

} // namespace talvo
