/*
 * Parses XML from memory or from a file with libxml2. The parse options keep the parser off the
 * network and leave entities unsubstituted, and any document whose internal subset declares an
 * external entity is then rejected. Both entry points go through parse(), which captures the
 * library's messages for the Failure it throws. parseFile also gives libxml the file's URL, so
 * relative references resolve against it, and can share a caller's dictionary. fileUrl and
 * localPath convert between local paths and file URLs.
 */
#include "platform/xml/SafeXmlParser.h"

#include "platform/Failure.h"
#include "platform/xml/XmlErrorCapture.h"

#include <libxml/entities.h>
#include <libxml/parser.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace talvo::xml {
namespace {

// No XML_PARSE_NOENT or XML_PARSE_DTDLOAD: external entities and DTDs stay unread.
constexpr int parseOptions = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_BIG_LINES;

struct ParserContextDeleter {
    void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};

// Internal entities pass; only the external parsed, unparsed and parameter kinds count.
bool isExternal(const xmlEntity& entity)
{
    return entity.etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY
        || entity.etype == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY
        || entity.etype == XML_EXTERNAL_PARAMETER_ENTITY;
}

// Left in place, such an entity would be read by whoever substitutes entities later
// (libxslt does when it loads a style sheet), so the document is refused outright.
void refuseExternalEntities(const xmlDoc& document, const QString& what)
{
    if (!document.intSubset)
        return;
    for (xmlNodePtr declaration = document.intSubset->children; declaration; declaration = declaration->next) {
        if (declaration->type != XML_ENTITY_DECL)
            continue;
        // In libxml2 an XML_ENTITY_DECL node is an xmlEntity, so the cast gives access to its
        // type, name and system identifier.
        const auto* entity = reinterpret_cast<const xmlEntity*>(declaration);
        if (isExternal(*entity)) {
            throw Failure(unspecifiedFailureNumber,
                          QStringLiteral("%1: the external entity \"%2\" (%3) is not allowed.")
                              .arg(what, toQString(entity->name), toQString(entity->SystemID)));
        }
    }
}

DocumentPtr parse(const QByteArray& bytes, const QByteArray& url, const char* encoding, xmlDictPtr dictionary,
                  const QString& what)
{
    XmlErrorCapture capture;
    const std::unique_ptr<xmlParserCtxt, ParserContextDeleter> context(xmlNewParserCtxt());
    // capture.fail throws, so a null context is never dereferenced below.
    if (!context)
        capture.fail(what);
    if (dictionary) {
        // The context's own dictionary is freed and the caller's is put in its place with an added
        // reference, so the document's strings come from the shared dictionary and the caller
        // keeps it alive after the context is freed.
        xmlDictFree(context->dict);
        context->dict = dictionary;
        xmlDictReference(dictionary);
    }
    DocumentPtr document(xmlCtxtReadMemory(context.get(), bytes.constData(), static_cast<int>(bytes.size()),
                                           url.isEmpty() ? nullptr : url.constData(), encoding, parseOptions));
    if (!document)
        capture.fail(what);
    // This runs after the parse because the entity declarations are known only once the internal
    // subset has been read.
    refuseExternalEntities(*document, what);
    return document;
}

} // namespace

DocumentPtr SafeXmlParser::parseText(const QString& text)
{
    return parse(text.toUtf8(), {}, "UTF-8", nullptr, QStringLiteral("Cannot load the XML text"));
}

DocumentPtr SafeXmlParser::parseFile(const QString& path, xmlDictPtr dictionary)
{
    const QString what = QStringLiteral("Cannot load the XML file %1").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(unspecifiedFailureNumber, QStringLiteral("%1: %2.").arg(what, file.errorString()));
    return parse(file.readAll(), fileUrl(path), nullptr, dictionary, what);
}

QByteArray SafeXmlParser::fileUrl(const QString& path)
{
    // A relative path is made absolute first, so "a.xml" becomes a file URL with the full
    // directory.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
}

QString SafeXmlParser::localPath(const xmlChar* url)
{
    if (!url)
        return {};
    const QUrl parsed = QUrl::fromEncoded(QByteArray(reinterpret_cast<const char*>(url)));
    // A null URL, or one with a scheme other than file such as http, gives an empty string.
    return parsed.isLocalFile() ? parsed.toLocalFile() : QString();
}

} // namespace talvo::xml
