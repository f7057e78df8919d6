#pragma once

#include <libxml/xmlerror.h>

#include <QString>

namespace talvo::xml {

// While it lives, libxml2 and libxslt report their errors to it instead of stderr, so that
// the caller can put them into the failure it raises. Restores the handlers that were
// installed before, so captures nest and nothing stays changed after a call.
class XmlErrorCapture {
public:
    XmlErrorCapture();
    ~XmlErrorCapture();
    XmlErrorCapture(const XmlErrorCapture&) = delete;
    XmlErrorCapture& operator=(const XmlErrorCapture&) = delete;

    // Raises a Failure: what went wrong, followed by what the libraries reported.
    [[noreturn]] void fail(const QString& what) const;

private:
    static void collectText(void* capture, const char* format, ...);
    static void collectError(void* capture, xmlErrorPtr error);

    QString m_reported;

    xmlGenericErrorFunc m_previousGeneric;
    void* m_previousGenericContext;
    xmlStructuredErrorFunc m_previousStructured;
    void* m_previousStructuredContext;
    xmlGenericErrorFunc m_previousXslt;
    void* m_previousXsltContext;
};

} // namespace talvo::xml
