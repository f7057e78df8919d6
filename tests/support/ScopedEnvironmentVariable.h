#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace talvo::test {

// An environment variable set for the lifetime of the object, and put back as it was
// (unset again when it was not set) afterwards.
class ScopedEnvironmentVariable {
public:
    // A null value unsets the variable.
    ScopedEnvironmentVariable(const char* name, const QByteArray& value) : m_name(name) { set(value); }
    ~ScopedEnvironmentVariable() { put(m_previous); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

    // A null value unsets the variable.
    void set(const QByteArray& value) const { put(value.isNull() ? std::nullopt : std::optional(value)); }

private:
    void put(const std::optional<QByteArray>& value) const
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    const char* m_name;
    const std::optional<QByteArray> m_previous =
        qEnvironmentVariableIsSet(m_name) ? std::optional(qgetenv(m_name)) : std::nullopt;
};

} // namespace talvo::test
