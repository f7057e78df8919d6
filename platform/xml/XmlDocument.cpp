/*
 * Wraps a libxml2 document in XmlDocument and exposes its elements through XmlNode handles, which
 * hold a raw node pointer and own nothing. load and loadXml go through SafeXmlParser, and
 * createRoot builds a new document; each of them replaces the document that was held. Every node
 * operation first passes its pointer through element(), which turns a null handle into a Failure,
 * and new element and attribute names are checked with xmlValidateName. XPath goes through select,
 * which accepts only node sets made up of elements.
 */
#include "platform/xml/XmlDocument.h"

#include "platform/Failure.h"
#include "platform/xml/SafeXmlParser.h"
#include "platform/xml/XmlErrorCapture.h"
#include "platform/xml/XmlHandles.h"
#include "platform/xml/XslTransformation.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <QSaveFile>

#include <memory>

namespace talvo::xml {
namespace {

struct XPathContextDeleter {
    void operator()(xmlXPathContextPtr context) const { xmlXPathFreeContext(context); }
};

struct XPathResultDeleter {
    void operator()(xmlXPathObjectPtr result) const { xmlXPathFreeObject(result); }
};

// Every Failure raised here carries unspecifiedFailureNumber; only the description differs.
[[noreturn]] void fail(const QString& description)
{
    throw Failure(unspecifiedFailureNumber, description);
}

// Each XmlNode accessor passes its pointer through here, so calling one on a null node throws
// instead of dereferencing null.
xmlNodePtr element(void* node)
{
    if (!node)
        fail(QStringLiteral("There is no such element (the node is null)."));
    return static_cast<xmlNodePtr>(node);
}

QByteArray validName(const QString& name)
{
    QByteArray utf8 = name.toUtf8();
    // With space set to 0, names with blanks around them are refused, so "item" passes while
    // "1item" and "a b" fail.
    if (xmlValidateName(xmlText(utf8), 0) != 0)
        fail(QStringLiteral("\"%1\" is not a valid XML name.").arg(name));
    return utf8;
}

xmlNodePtr newElement(xmlDocPtr document, const QString& name)
{
    // The element is created in the document with no namespace and is not yet linked anywhere.
    return xmlNewDocNode(document, nullptr, xmlText(validName(name)), nullptr);
}

} // namespace

bool XmlNode::isNull() const
{
    return m_node == nullptr;
}

QString XmlNode::name() const
{
    return toQString(element(m_node)->name);
}

QString XmlNode::text() const
{
    return takeQString(xmlNodeGetContent(element(m_node)));
}

void XmlNode::setText(const QString& text)
{
    xmlNodePtr node = element(m_node);
    // xmlNodeSetContent would read entity references in the text; a text node takes it as it is.
    xmlNodeSetContent(node, nullptr);
    // A text node's content is escaped when written, so "R&D" is stored as it is and serialised as
    // "R&amp;D".
    xmlAddChild(node, xmlNewDocText(node->doc, xmlText(text.toUtf8())));
}

QString XmlNode::attribute(const QString& name) const
{
    // Only attributes without a namespace are matched.
    return takeQString(xmlGetNoNsProp(element(m_node), xmlText(name.toUtf8())));
}

void XmlNode::setAttribute(const QString& name, const QString& value)
{
    // xmlSetProp replaces the value of an attribute that already has this name.
    xmlSetProp(element(m_node), xmlText(validName(name)), xmlText(value.toUtf8()));
}

XmlNode XmlNode::appendChild(const QString& name)
{
    xmlNodePtr parent = element(m_node);
    // The element is created in the parent's document and then linked as the parent's last child.
    return XmlNode(xmlAddChild(parent, newElement(parent->doc, name)));
}

XmlNode XmlNode::appendCopy(const XmlNode& source)
{
    xmlNodePtr parent = element(m_node);
    // A deep copy (1) into the parent's document, so an element taken from another document
    // belongs to this one.
    xmlNodePtr copy = xmlDocCopyNode(element(source.m_node), parent->doc, 1);
    if (!copy)
        fail(QStringLiteral("Cannot copy the element %1.").arg(source.name()));
    return XmlNode(xmlAddChild(parent, copy));
}

QList<XmlNode> XmlNode::children() const
{
    QList<XmlNode> found;
    // Text, comment and other non-element children are skipped.
    for (xmlNodePtr child = element(m_node)->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            found.append(XmlNode(child));
    }
    return found;
}

QList<XmlNode> XmlNode::selectNodes(const QString& xpath) const
{
    return select(element(m_node), xpath);
}

XmlNode XmlNode::selectSingleNode(const QString& xpath) const
{
    const QList<XmlNode> found = selectNodes(xpath);
    // No match gives a null node rather than a Failure; several matches give the first one
    // selected.
    return found.isEmpty() ? XmlNode() : found.first();
}

QList<XmlNode> XmlNode::select(void* contextNode, const QString& xpath)
{
    // contextNode may be an xmlDoc, whose doc field points to itself, so context->doc works for
    // both a document and an element.
    auto* context = static_cast<xmlNodePtr>(contextNode);
    const XmlErrorCapture capture;
    const QString what = QStringLiteral("Cannot evaluate the XPath expression \"%1\"").arg(xpath);
    const std::unique_ptr<xmlXPathContext, XPathContextDeleter> evaluation(xmlXPathNewContext(context->doc));
    if (!evaluation)
        capture.fail(what);
    // Relative expressions are evaluated from this node rather than from the document root.
    evaluation->node = context;
    const std::unique_ptr<xmlXPathObject, XPathResultDeleter> result(
        xmlXPathEvalExpression(xmlText(xpath.toUtf8()), evaluation.get()));
    if (!result)
        capture.fail(what);
    // An expression such as count(//a) yields a number and is refused.
    if (result->type != XPATH_NODESET)
        fail(what + QStringLiteral(": it gives a value, not elements."));

    QList<XmlNode> found;
    const xmlNodeSetPtr nodes = result->nodesetval;
    // nodesetval can be null for an empty result, so the count is read only when it is set.
    for (int i = 0; nodes && i < nodes->nodeNr; ++i) {
        // Attributes or text nodes, as //@id would select, make the whole call fail rather than
        // being skipped.
        if (nodes->nodeTab[i]->type != XML_ELEMENT_NODE)
            fail(what + QStringLiteral(": it selects nodes that are not elements."));
        found.append(XmlNode(nodes->nodeTab[i]));
    }
    return found;
}

struct XmlDocument::State {
    DocumentPtr document;
};

XmlDocument::XmlDocument() : m_state(std::make_unique<State>())
{
    // libxml2 sets up its global parser state here, before any document is parsed.
    xmlInitParser();
}

XmlDocument::~XmlDocument() = default;

void XmlDocument::load(const QString& path)
{
    m_state->document = SafeXmlParser::parseFile(path);
}

void XmlDocument::loadXml(const QString& text)
{
    m_state->document = SafeXmlParser::parseText(text);
}

XmlNode XmlDocument::createRoot(const QString& name)
{
    // The version "1.0" is the one that xml() writes in the declaration.
    DocumentPtr document(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNodePtr root = newElement(document.get(), name);
    xmlDocSetRootElement(document.get(), root);
    m_state->document = std::move(document);
    return XmlNode(root);
}

bool XmlDocument::isEmpty() const
{
    return documentElement().isNull();
}

XmlNode XmlDocument::documentElement() const
{
    // With no document held, the result is a null node, so isEmpty is true before any load.
    return XmlNode(m_state->document ? xmlDocGetRootElement(m_state->document.get()) : nullptr);
}

QList<XmlNode> XmlDocument::selectNodes(const QString& xpath) const
{
    // Without a document there is nothing to select, so the result is empty rather than a Failure.
    if (!m_state->document)
        return {};
    // The document itself is the context, so relative expressions start at the root node.
    return XmlNode::select(m_state->document.get(), xpath);
}

XmlNode XmlDocument::selectSingleNode(const QString& xpath) const
{
    const QList<XmlNode> found = selectNodes(xpath);
    return found.isEmpty() ? XmlNode() : found.first();
}

QString XmlDocument::xml() const
{
    if (!m_state->document)
        return {};
    xmlChar* text = nullptr;
    int length = 0;
    // The document is serialised as UTF-8 with a declaration saying so; owner frees the library's
    // buffer once the QString has been built.
    xmlDocDumpMemoryEnc(m_state->document.get(), &text, &length, "UTF-8");
    const std::unique_ptr<xmlChar, XmlMemoryDeleter> owner(text);
    return QString::fromUtf8(reinterpret_cast<const char*>(text), length);
}

void XmlDocument::save(const QString& path) const
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the earlier file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml().toUtf8()) < 0 || !file.commit())
        fail(QStringLiteral("Cannot save the XML file %1: %2.").arg(path, file.errorString()));
}

QString XmlDocument::transformNode(const XmlDocument& styleSheet) const
{
    // Both documents need a root element before XslTransformation::apply is called.
    if (isEmpty())
        fail(QStringLiteral("There is no document to transform."));
    if (styleSheet.isEmpty())
        fail(QStringLiteral("The style sheet is empty."));
    return XslTransformation::apply(*m_state->document, *styleSheet.m_state->document);
}

} // namespace talvo::xml
