/*
 * Redirects the error output of libxml2 and libxslt into one object for as long as the object
 * lives. The previous handlers are saved on construction and restored on destruction. Generic
 * messages arrive as printf-style fragments; structured errors arrive as records, and only those
 * at error level or above are kept, with their line number. Both kinds are appended to one buffer,
 * and fail() turns that buffer into the description of a single Failure.
 */
#include "platform/xml/XmlErrorCapture.h"

#include "platform/Failure.h"

#include <libxml/globals.h>
#include <libxslt/xsltutils.h>

#include <QStringList>

#include <cstdarg>
#include <cstdio>

namespace talvo::xml {

XmlErrorCapture::XmlErrorCapture()
    : m_previousGeneric(xmlGenericError),
      m_previousGenericContext(xmlGenericErrorContext),
      m_previousStructured(xmlStructuredError),
      m_previousStructuredContext(xmlStructuredErrorContext),
      m_previousXslt(xsltGenericError),
      m_previousXsltContext(xsltGenericErrorContext)
{
    xmlSetGenericErrorFunc(this, &XmlErrorCapture::collectText);
    xmlSetStructuredErrorFunc(this, &XmlErrorCapture::collectError);
    xsltSetGenericErrorFunc(this, &XmlErrorCapture::collectText);
}

XmlErrorCapture::~XmlErrorCapture()
{
    // Handlers are restored in the reverse of the order they were installed, so nested captures
    // hand back the handlers in turn as each is destroyed.
    xsltSetGenericErrorFunc(m_previousXsltContext, m_previousXslt);
    xmlSetStructuredErrorFunc(m_previousStructuredContext, m_previousStructured);
    xmlSetGenericErrorFunc(m_previousGenericContext, m_previousGeneric);
}

void XmlErrorCapture::fail(const QString& what) const
{
    QStringList messages;
    // Blank lines are dropped and the rest trimmed, so a buffer of "a\n  \nb\n" gives "what: a;
    // b", and an empty buffer gives "what.".
    for (const QString& line : m_reported.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            messages.append(line.trimmed());
    }
    const QString description = messages.isEmpty() ? what + QLatin1Char('.')
                                                    : what + QStringLiteral(": ") + messages.join(QStringLiteral("; "));
    throw Failure(unspecifiedFailureNumber, description);
}

// The libraries may write one message in several pieces; the lines are put together in fail().
void XmlErrorCapture::collectText(void* capture, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    // A vsnprintf call with a null buffer only measures the length; the copy is needed because a
    // va_list cannot be used again once it has been consumed.
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length > 0) {
        // QByteArray keeps room for a terminator after its size, so vsnprintf may write length + 1
        // bytes here.
        QByteArray text(length, Qt::Uninitialized);
        std::vsnprintf(text.data(), static_cast<size_t>(length) + 1, format, arguments);
        static_cast<XmlErrorCapture*>(capture)->m_reported += QString::fromUtf8(text);
    }
    va_end(arguments);
}

void XmlErrorCapture::collectError(void* capture, xmlErrorPtr error)
{
    // Warnings do not make an operation fail and would only bury the error that did.
    if (error->level < XML_ERR_ERROR)
        return;
    QString message = QString::fromUtf8(error->message).trimmed();
    if (error->line > 0)
        message = QStringLiteral("line %1: %2").arg(error->line).arg(message);
    static_cast<XmlErrorCapture*>(capture)->m_reported += message + QLatin1Char('\n');
}

} // namespace talvo::xml
