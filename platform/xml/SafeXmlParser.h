#pragma once

#include "platform/xml/XmlHandles.h"

#include <libxml/dict.h>

#include <QByteArray>
#include <QString>

namespace talvo::xml {

// Turns text into a document without reaching out of it: no network, no external DTD,
// no entity substitution, and a document that declares an external entity is refused.
// Failures raise a Failure with the parser's messages.
class SafeXmlParser {
public:
    // Text held in a QString is UTF-8 once converted, whatever its declaration says.
    static DocumentPtr parseText(const QString& text);
    // The document keeps the file's URL, against which its relative references resolve.
    // A dictionary, when given, is shared with the document (libxslt wants that for the
    // style sheets it includes).
    static DocumentPtr parseFile(const QString& path, xmlDictPtr dictionary = nullptr);

    static QByteArray fileUrl(const QString& path);
    // The local file a URL names; empty when it names none.
    static QString localPath(const xmlChar* url);
};

} // namespace talvo::xml
