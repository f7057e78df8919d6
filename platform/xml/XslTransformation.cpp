/*
 * Compiles a style sheet and applies it to a document with libxml2 and libxslt, returning the
 * serialized result as text. apply creates an XmlErrorCapture first, so every later step's library
 * messages end up in the Failure it raises. compile parses a copy of the sheet while
 * IncludeLoaderScope installs loadIncludedStyleSheet, which accepts only files in the top-level
 * sheet's own folder. The transformation then runs on a copy of the source under security
 * preferences that forbid file, folder and network access, and serialize decodes the output with
 * the sheet's declared encoding.
 */
#include "platform/xml/XslTransformation.h"

#include "platform/Failure.h"
#include "platform/xml/SafeXmlParser.h"
#include "platform/xml/XmlErrorCapture.h"
#include "platform/xml/XmlHandles.h"

#include <libxslt/documents.h>
#include <libxslt/imports.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <QFileInfo>
#include <QStringDecoder>

#include <memory>

namespace talvo::xml {
namespace {

struct StylesheetDeleter {
    void operator()(xsltStylesheetPtr styleSheet) const { xsltFreeStylesheet(styleSheet); }
};
using StylesheetPtr = std::unique_ptr<xsltStylesheet, StylesheetDeleter>;

struct SecurityPrefsDeleter {
    void operator()(xsltSecurityPrefsPtr prefs) const { xsltFreeSecurityPrefs(prefs); }
};

struct TransformContextDeleter {
    void operator()(xsltTransformContextPtr context) const { xsltFreeTransformContext(context); }
};

void report(const QString& message)
{
    // The message is an argument to a fixed "%s\n" format, so a '%' in a path or description is
    // printed and never read as a conversion; during apply the text reaches the XmlErrorCapture.
    xsltGenericError(xsltGenericErrorContext, "%s\n", message.toUtf8().constData());
}

// The folder a file is in, with links and ".." resolved; empty when there is none.
QString canonicalFolder(const QString& filePath)
{
    // Example: "/data/sheets/../xsl/main.xsl" gives the absolute folder "/data/sheets/../xsl",
    // which canonicalizes to "/data/xsl"; canonicalFilePath yields empty when that folder does not
    // exist.
    return filePath.isEmpty() ? QString() : QFileInfo(QFileInfo(filePath).absolutePath()).canonicalFilePath();
}

QString ownFolder(const xsltStylesheet& styleSheet)
{
    const xsltStylesheet* topLevel = &styleSheet;
    // An included or imported sheet points to the one that loaded it, so nested includes are held
    // to the top-level sheet's folder, not the folder of the file that includes them.
    while (topLevel->parent)
        topLevel = topLevel->parent;
    return canonicalFolder(SafeXmlParser::localPath(topLevel->doc->URL));
}

// Stands in for libxslt's loader, which would substitute entities and read any file.
xmlDocPtr loadIncludedStyleSheet(const xmlChar* url, xmlDictPtr dictionary, int /*libxsltOptions*/,
                                 void* loadingContext, xsltLoadType type)
{
    // Only installed while a style sheet compiles, when nothing but style sheets loads.
    if (type != XSLT_LOAD_STYLESHEET)
        return nullptr;
    const QString folder = ownFolder(*static_cast<xsltStylesheetPtr>(loadingContext));
    const QString path = SafeXmlParser::localPath(url);
    // Only a file whose own folder equals the top-level folder passes, so subfolders are refused
    // too; an empty or missing folder on the file's side never matches.
    if (folder.isEmpty() || canonicalFolder(path) != folder) {
        report(QStringLiteral("%1 is not in the style sheet's own folder").arg(toQString(url)));
        return nullptr;
    }
    try {
        return SafeXmlParser::parseFile(path, dictionary).release();
    } catch (const Failure& failure) {
        // libxslt is C: the failure goes back to it as an error message.
        report(failure.description());
        return nullptr;
    }
}

class IncludeLoaderScope {
public:
    IncludeLoaderScope() : m_previous(xsltDocDefaultLoader) { xsltSetLoaderFunc(&loadIncludedStyleSheet); }
    ~IncludeLoaderScope() { xsltSetLoaderFunc(m_previous); }
    IncludeLoaderScope(const IncludeLoaderScope&) = delete;
    IncludeLoaderScope& operator=(const IncludeLoaderScope&) = delete;

private:
    xsltDocLoaderFunc m_previous;
};

StylesheetPtr compile(const xmlDoc& styleSheet, const XmlErrorCapture& capture)
{
    // libxslt takes the document over and changes it, so it gets a copy.
    DocumentPtr copy(xmlCopyDoc(const_cast<xmlDocPtr>(&styleSheet), 1));
    if (!copy)
        capture.fail(QStringLiteral("Cannot copy the style sheet"));
    StylesheetPtr compiled;
    {
        const IncludeLoaderScope loader;
        compiled.reset(xsltParseStylesheetDoc(copy.get()));
    }
    if (!compiled)
        capture.fail(QStringLiteral("The style sheet is not valid"));
    // On success the compiled sheet owns the copy and frees it along with itself, so the pointer
    // gives it up only after the check above.
    copy.release();
    return compiled;
}

std::unique_ptr<xsltSecurityPrefs, SecurityPrefsDeleter> nothingButTransforming()
{
    std::unique_ptr<xsltSecurityPrefs, SecurityPrefsDeleter> prefs(xsltNewSecurityPrefs());
    for (const xsltSecurityOption option : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE,
                                            XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK,
                                            XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);
    return prefs;
}

// The result as the style sheet's output settings ask for it, read back into text.
QString serialize(xmlDocPtr result, xsltStylesheetPtr compiled, const XmlErrorCapture& capture)
{
    xmlChar* buffer = nullptr;
    int length = 0;
    // The bytes come out in the encoding the sheet's output settings ask for, so they must be
    // decoded with that same encoding below.
    if (xsltSaveResultToString(&buffer, &length, result, compiled) != 0)
        capture.fail(QStringLiteral("Cannot write out the transformation's result"));
    const std::unique_ptr<xmlChar, XmlMemoryDeleter> owner(buffer);

    const xmlChar* encoding = nullptr;
    // The macro looks through the sheet and its imports for the first one that declares an output
    // encoding. Example: encoding="ISO-8859-1" picks that decoder; with no declaration, UTF-8 is
    // used.
    XSLT_GET_IMPORT_PTR(encoding, compiled, encoding)
    const QByteArray encodingName = encoding ? QByteArray(reinterpret_cast<const char*>(encoding)) : "UTF-8";
    QStringDecoder decoder(encodingName.constData());
    if (!decoder.isValid())
        capture.fail(QStringLiteral("The output encoding %1 is not supported").arg(QString::fromLatin1(encodingName)));
    return decoder.decode(QByteArrayView(reinterpret_cast<const char*>(buffer), length));
}

} // namespace

QString XslTransformation::apply(const xmlDoc& source, const xmlDoc& styleSheet)
{
    // Created before anything touches libxslt, so messages from compiling, copying, transforming
    // and serializing all land in one capture.
    const XmlErrorCapture capture;
    const StylesheetPtr compiled = compile(styleSheet, capture);

    // The processor may change its input (white space stripping), and the caller's
    // document stays as it is.
    const DocumentPtr input(xmlCopyDoc(const_cast<xmlDocPtr>(&source), 1));
    if (!input)
        capture.fail(QStringLiteral("Cannot copy the document to transform"));

    // Declared before the context, so the preferences are destroyed after it and outlive every use
    // the context makes of them.
    const auto prefs = nothingButTransforming();
    const std::unique_ptr<xsltTransformContext, TransformContextDeleter> context(
        xsltNewTransformContext(compiled.get(), input.get()));
    if (!context || xsltSetCtxtSecurityPrefs(prefs.get(), context.get()) != 0)
        capture.fail(QStringLiteral("Cannot prepare the transformation"));

    const DocumentPtr result(
        xsltApplyStylesheetUser(compiled.get(), input.get(), nullptr, nullptr, nullptr, context.get()));
    // An error recorded in the context's state counts as a failure even when a result document
    // came back.
    if (!result || context->state != XSLT_STATE_OK)
        capture.fail(QStringLiteral("The transformation failed"));
    return serialize(result.get(), compiled.get(), capture);
}

} // namespace talvo::xml
