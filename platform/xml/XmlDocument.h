#pragma once

#include "platform/xml/XmlExport.h"

#include <QList>
#include <QString>

#include <memory>

namespace talvo::xml {

class XmlDocument;

// An element of a document: a handle that is valid as long as its document holds the
// element. A null node stands for "no such element".
class TALVO_XML_EXPORT XmlNode {
public:
    XmlNode() = default;

    bool isNull() const;
    QString name() const;
    // The text of the element and its descendants.
    QString text() const;
    // Replaces the element's content by the text.
    void setText(const QString& text);
    // Empty when the element has no such attribute.
    QString attribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& value);

    // A new element at the end of this element's children.
    XmlNode appendChild(const QString& name);
    // A copy of the element (of this or another document) with its descendants, at the
    // end of this element's children.
    XmlNode appendCopy(const XmlNode& element);
    QList<XmlNode> children() const;

    // XPath, relative to this element.
    QList<XmlNode> selectNodes(const QString& xpath) const;
    XmlNode selectSingleNode(const QString& xpath) const;

private:
    friend class XmlDocument;
    explicit XmlNode(void* node) : m_node(node) {}
    // The elements that the expression selects from the context node (an element or a document).
    static QList<XmlNode> select(void* contextNode, const QString& xpath);

    void* m_node = nullptr;
};

// An XML document, empty until it is loaded or given a root. Failures raise a Failure
// (platform/Failure.h) that says what went wrong, with the parser's line where it has one.
class TALVO_XML_EXPORT XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replace the document's content.
    void load(const QString& path);
    void loadXml(const QString& text);
    // A new document element; the former content goes.
    XmlNode createRoot(const QString& name);

    bool isEmpty() const;
    XmlNode documentElement() const;
    QList<XmlNode> selectNodes(const QString& xpath) const;
    XmlNode selectSingleNode(const QString& xpath) const;

    // The document as text, UTF-8 with its declaration.
    QString xml() const;
    void save(const QString& path) const;

    // The result of transforming this document with the style sheet.
    QString transformNode(const XmlDocument& styleSheet) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace talvo::xml
