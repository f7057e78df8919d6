#pragma once

#include <libxml/tree.h>
#include <libxml/xmlmemory.h>

#include <QByteArray>
#include <QString>

#include <memory>

// Ownership of libxml2 objects and the text conversions between Qt and libxml2 (UTF-8).
namespace talvo::xml {

struct DocumentDeleter {
    void operator()(xmlDocPtr document) const { xmlFreeDoc(document); }
};
using DocumentPtr = std::unique_ptr<xmlDoc, DocumentDeleter>;

struct XmlMemoryDeleter {
    void operator()(void* memory) const { xmlFree(memory); }
};

inline QString toQString(const xmlChar* text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// For the strings that libxml2 hands over to the caller.
inline QString takeQString(xmlChar* text)
{
    const std::unique_ptr<xmlChar, XmlMemoryDeleter> owner(text);
    return toQString(text);
}

inline const xmlChar* xmlText(const QByteArray& utf8)
{
    return reinterpret_cast<const xmlChar*>(utf8.constData());
}

} // namespace talvo::xml
