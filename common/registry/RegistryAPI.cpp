/*
 * Creates registry keys and reads and writes their values through the platform layer, which maps a
 * numeric hive handle to a hive. A read falls back to the caller's default whenever the handle,
 * key or value is missing or the stored bytes exceed the buffer size for their type. A failed key
 * creation and an unsupported read type raise failure registryFailureNumber, while a failed write
 * is only logged.
 */
#include "common/registry/RegistryAPI.h"

#include "common/error/ErrorHandler.h"
#include "common/log/classLog.h"
#include "platform/Registry.h"

#include <optional>

namespace talvo {
namespace {

using platform::Registry;
using platform::RegistryValue;

constexpr int registryFailureNumber = 1001;
// Sizes of the buffers the values are read into; a longer value is not read.
constexpr qsizetype textBufferSize = 1024;
constexpr qsizetype binaryBufferSize = 4096;
constexpr qsizetype dwordSize = 4;

// The stored bytes taken as the type asked for, or vDefault when there are none or they
// do not fit the reader's buffer.
QVariant valueAs(const std::optional<RegistryValue>& stored, int nType, const QVariant& vDefault)
{
    // -1 marks a missing value, so every type then returns vDefault. Text needs at least one byte,
    // so an empty stored string reads as vDefault, whereas empty binary data is returned as it is.
    const qsizetype size = stored ? stored->bytes().size() : -1;
    switch (nType) {
    case REG_SZ:
        return size > 0 && size <= textBufferSize ? QVariant(stored->toText()) : vDefault;
    case REG_BINARY:
        return size >= 0 && size <= binaryBufferSize ? QVariant(stored->bytes()) : vDefault;
    case REG_DWORD:
        return size >= 0 && size <= dwordSize ? QVariant(static_cast<qint32>(stored->toDword())) : vDefault;
    default:
        raiseFailure(registryFailureNumber, QStringLiteral("Unsupported value type"));
    }
}

std::optional<RegistryValue> typedValue(int nType, const QVariant& vData)
{
    switch (nType) {
    case REG_SZ: return RegistryValue::text(vData.toString());
    case REG_BINARY: return RegistryValue::binary(vData.toByteArray());
    // The conversion to quint32 wraps, so -1 is stored as 0xFFFFFFFF.
    case REG_DWORD: return RegistryValue::dword(static_cast<quint32>(vData.toLongLong()));
    default: return std::nullopt;
    }
}

} // namespace

bool createRegistryKey(quint32 hKey, const QString& strSubKey)
{
    // Returns true only when the key already existed. A key created just now returns false, and an
    // unknown handle or a failed creation raises failure.
    const auto hive = Registry::hiveOfHandle(hKey);
    if (hive && Registry::keyExists(*hive, strSubKey))
        return true;
    if (!hive || !Registry::createKey(*hive, strSubKey))
        raiseFailure(registryFailureNumber, QStringLiteral("Unable to create the registry key"));
    return false;
}

QVariant getRegistryValue(quint32 hKey, const QString& strSubKey, const QString& strValueName, int nType,
                          const QVariant& vDefault)
{
    const auto hive = Registry::hiveOfHandle(hKey);
    if (!hive || !Registry::keyExists(*hive, strSubKey))
        return vDefault;
    return valueAs(Registry::readValue(*hive, strSubKey, strValueName), nType, vDefault);
}

void setRegistryValue(quint32 hKey, const QString& strSubKey, const QString& strValueName, int nType,
                      const QVariant& vData)
{
    const auto hive = Registry::hiveOfHandle(hKey);
    // A missing key is not created here. As with an unsupported type, nothing is written.
    if (!hive || !Registry::keyExists(*hive, strSubKey))
        return;
    const auto value = typedValue(nType, vData);
    if (!value)
        return;
    // A failed write goes to the log as an error and is not raised to the caller.
    if (!Registry::writeValue(*hive, strSubKey, strValueName, *value))
        oLog().log(QStringLiteral("Unable to write the registry value \"%1\" under %2").arg(strValueName, strSubKey),
                   LogLevel::Error, QStringLiteral("[RegistryAPI]setRegistryValue"));
}

} // namespace talvo
