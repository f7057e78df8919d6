#pragma once

#include "platform/PlatformExport.h"

#include <QByteArray>
#include <QString>

#include <exception>

namespace talvo {

// A failure raised to the caller's error handler: the number and description that
// the error lines of the log carry. Exported, so that a failure thrown in one library
// is caught as the same type in another.
class TALVO_PLATFORM_EXPORT Failure : public std::exception {
public:
    Failure(int number, QString description, QString source = {})
        : m_number(number), m_description(std::move(description)), m_source(std::move(source)),
          m_what(m_description.toUtf8())
    {
    }

    ~Failure() override;

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QString m_source;
    QByteArray m_what;
};

// The number given to failures that carry no number of their own (E_FAIL).
inline constexpr int unspecifiedFailureNumber = static_cast<int>(0x80004005u);

} // namespace talvo
