/*
 * Exercises XmlDocument and XmlNode directly: building, saving and reloading, text and encoding
 * handling, XPath selection, copying between documents, and the Failure values raised for misuse,
 * bad input and unwritable paths. Each test writes its files into its own TestFolder. Failures are
 * captured with failureOf, which returns a Failure numbered 0 when nothing is thrown. An expected
 * failure that never happens therefore shows up as a mismatch against unspecifiedFailureNumber.
 */
#include "platform/xml/XmlDocument.h"

#include "tests/platform/xml/XmlFailure.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace talvo::xml {
namespace {

using test::failureOf;

// Renders each node as its name, a colon and its Name attribute. A missing attribute reads as
// empty, so a Note without a Name becomes "Note:".
QStringList namesOf(const QList<XmlNode>& nodes)
{
    QStringList names;
    for (const XmlNode& node : nodes)
        names.append(node.name() + QLatin1Char(':') + node.attribute(QStringLiteral("Name")));
    return names;
}

class XmlDocumentTest : public ::testing::Test {
protected:
    talvo::test::TestFolder folder;
};

TEST_F(XmlDocumentTest, BuiltDocumentSurvivesSaveAndLoadWithAwkwardValues)
{
    // Mixes markup characters, both kinds of quote and non-ASCII letters, so one round trip checks
    // escaping and encoding together.
    const QString awkward = QStringLiteral("<b> & \"q\" 'a' \u00C5sa \u20AC");
    XmlDocument built;
    XmlNode root = built.createRoot(QStringLiteral("MoveObject"));
    root.setAttribute(QStringLiteral("Title"), awkward);
    XmlNode object = root.appendChild(QStringLiteral("Object"));
    object.setAttribute(QStringLiteral("Name"), QStringLiteral("first"));
    // Setting Name twice must leave one attribute holding the last value, as the "Object:second"
    // expectation below shows.
    object.setAttribute(QStringLiteral("Name"), QStringLiteral("second"));
    // setText stores the string literally. The "&amp;" is text, not an escape, and must come back
    // unchanged rather than decoded to a lone ampersand.
    root.appendChild(QStringLiteral("Note")).setText(QStringLiteral("x &amp; y < z"));
    const QString path = folder.filePath(QStringLiteral("report.xml"));
    built.save(path);

    XmlDocument loaded;
    loaded.load(path);
    const XmlNode loadedRoot = loaded.documentElement();
    EXPECT_EQ(loadedRoot.name(), QStringLiteral("MoveObject"));
    EXPECT_EQ(loadedRoot.attribute(QStringLiteral("Title")), awkward);
    EXPECT_EQ(namesOf(loadedRoot.children()), (QStringList{QStringLiteral("Object:second"), QStringLiteral("Note:")}));
    EXPECT_EQ(loadedRoot.selectSingleNode(QStringLiteral("Note")).text(), QStringLiteral("x &amp; y < z"));
    EXPECT_TRUE(loadedRoot.attribute(QStringLiteral("Missing")).isEmpty());
    // The reloaded serialisation must equal the built one exactly, so the escaping is stable
    // across save and load.
    EXPECT_EQ(loaded.xml(), built.xml());
    EXPECT_TRUE(built.xml().startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));

    // Reads the raw bytes, because only the file on disk shows which encoding save used; the
    // decoded QString could not.
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("\xC3\x85sa")) << "saved as UTF-8";
}

TEST_F(XmlDocumentTest, SetTextReplacesTheWholeContent)
{
    XmlDocument document;
    document.loadXml(QStringLiteral("<a><b>old</b>tail</a>"));
    XmlNode root = document.documentElement();
    // The root holds a child element and tail text before this call; setText must replace both.
    root.setText(QStringLiteral("new"));
    EXPECT_EQ(document.documentElement().text(), QStringLiteral("new"));
    EXPECT_TRUE(root.children().isEmpty());
}

TEST_F(XmlDocumentTest, TextIsReadAsUnicodeWhateverItsDeclarationSays)
{
    // Each declared encoding disagrees with the QString the text already is, so the declaration
    // must be ignored rather than used to reinterpret the characters.
    for (const QString& encoding :
         {QStringLiteral("ISO-8859-1"), QStringLiteral("UTF-16"), QStringLiteral("windows-1252")}) {
        SCOPED_TRACE(encoding.toStdString());
        XmlDocument document;
        document.loadXml(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><a Name=\"\u00C5sa \u20AC\"/>").arg(encoding));
        EXPECT_EQ(document.documentElement().attribute(QStringLiteral("Name")), QStringLiteral("\u00C5sa \u20AC"));
    }
}

TEST_F(XmlDocumentTest, NewRootReplacesTheFormerContent)
{
    XmlDocument document;
    // A default-constructed document is empty: it has a null root, empty xml() and no XPath
    // matches, and none of these calls fails.
    EXPECT_TRUE(document.isEmpty());
    EXPECT_TRUE(document.documentElement().isNull());
    EXPECT_TRUE(document.xml().isEmpty());
    EXPECT_TRUE(document.selectNodes(QStringLiteral("//*")).isEmpty());

    document.loadXml(QStringLiteral("<Old><Child/></Old>"));
    // createRoot throws away the loaded root and its child, as the single match below shows.
    document.createRoot(QStringLiteral("New"));
    EXPECT_FALSE(document.isEmpty());
    EXPECT_EQ(namesOf(document.selectNodes(QStringLiteral("//*"))), QStringList{QStringLiteral("New:")});
}

TEST_F(XmlDocumentTest, XPathSelectsElementsFromTheDocumentOrAnElement)
{
    XmlDocument document;
    document.loadXml(QStringLiteral(
        "<DeleteObject><WizardData><SourceSystem Name=\"TALVO1\">"
        "<Data VarName=\"SourceSystem_Owner\" Name=\"owner\"/>"
        "<Data VarName=\"SourceSystem_AfterMessage\" Name=\"after\"/>"
        "</SourceSystem></WizardData><Object Name=\"obj\"/></DeleteObject>"));
    // The context node for the relative and upward cases below.
    const XmlNode source = document.selectSingleNode(QStringLiteral("/DeleteObject/WizardData/SourceSystem"));

    struct Case {
        const char* name;
        QList<XmlNode> selected;
        QStringList expected;
    };
    const QList<Case> cases{
        {"absolute path with a predicate",
         document.selectNodes(QStringLiteral(
             "/DeleteObject/WizardData/SourceSystem/Data[@VarName='SourceSystem_AfterMessage']")),
         {QStringLiteral("Data:after")}},
        {"relative to the document", document.selectNodes(QStringLiteral("DeleteObject/Object")),
         {QStringLiteral("Object:obj")}},
        {"relative to an element", source.selectNodes(QStringLiteral("Data")),
         {QStringLiteral("Data:owner"), QStringLiteral("Data:after")}},
        {"upwards from an element", source.selectNodes(QStringLiteral("../../Object")), {QStringLiteral("Object:obj")}},
        {"nothing matches", document.selectNodes(QStringLiteral("//Changes")), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // namesOf keeps document order, so each case also checks the order of the matches.
        EXPECT_EQ(namesOf(c.selected), c.expected);
    }

    EXPECT_EQ(source.selectSingleNode(QStringLiteral("Data")).attribute(QStringLiteral("Name")),
              QStringLiteral("owner"));
    // selectSingleNode gives a null node, not a failure, when nothing matches.
    EXPECT_TRUE(document.selectSingleNode(QStringLiteral("//Changes")).isNull());
}

// selectNodes accepts only expressions that yield elements. Malformed syntax, a number, an
// attribute, a text node and the document root all fail, and each description quotes the
// expression.
TEST_F(XmlDocumentTest, XPathThatSelectsNoElementsFails)
{
    XmlDocument document;
    document.loadXml(QStringLiteral("<a n=\"1\">text</a>"));
    for (const QString& xpath : {QStringLiteral("/a["), QStringLiteral("count(/a)"), QStringLiteral("/a/@n"),
                                 QStringLiteral("/a/text()"), QStringLiteral("/")}) {
        SCOPED_TRACE(xpath.toStdString());
        const Failure failure = failureOf([&] { document.selectNodes(xpath); });
        EXPECT_EQ(failure.number(), unspecifiedFailureNumber);
        EXPECT_TRUE(failure.description().contains(xpath)) << failure.description().toStdString();
    }
}

// Each source document is changed after copying and destroyed at the end of its loop pass. The
// assertions below therefore show that appendCopy makes a deep copy that is independent of its
// source.
TEST_F(XmlDocumentTest, CopiedElementsOutliveTheirSourceDocument)
{
    XmlDocument combined;
    XmlNode root = combined.createRoot(QStringLiteral("DeleteObjects"));
    for (const QString& name : {QStringLiteral("first"), QStringLiteral("second")}) {
        XmlDocument single;
        single.loadXml(QStringLiteral("<DeleteObject><Object Name=\"%1\"><Tag/></Object></DeleteObject>").arg(name));
        root.appendCopy(single.documentElement());
        single.documentElement().setAttribute(QStringLiteral("Changed"), QStringLiteral("afterwards"));
    }

    EXPECT_EQ(namesOf(combined.selectNodes(QStringLiteral("/DeleteObjects/DeleteObject/Object"))),
              (QStringList{QStringLiteral("Object:first"), QStringLiteral("Object:second")}));
    EXPECT_EQ(combined.selectNodes(QStringLiteral("//Tag")).size(), 2);
    // No copy may carry the attribute set on a source after it was copied.
    EXPECT_TRUE(combined.selectNodes(QStringLiteral("//*[@Changed]")).isEmpty());

    // An element copied below itself is a copy, not a cycle.
    XmlNode object = combined.selectSingleNode(QStringLiteral("//Object"));
    // root contains object, so this copies the whole tree under one of its own descendants. The
    // two Object elements become four because the copied tree brings its own two.
    object.appendCopy(root);
    EXPECT_EQ(combined.selectNodes(QStringLiteral("//Object")).size(), 4);
}

// Each call must throw a Failure. The final xml() comparison then shows that none of them left a
// partial change behind, such as a new root or an added child.
TEST_F(XmlDocumentTest, MisuseFailsWithoutChangingTheDocument)
{
    XmlDocument document;
    document.loadXml(QStringLiteral("<a/>"));
    XmlNode root = document.documentElement();
    const XmlNode null;
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // XmlNode(null) makes a non-const copy of the null node, so appendChild can be called on it.
    const QList<Case> cases{
        {"name of a null node", [&] { null.name(); }},
        {"child of a null node", [&] { XmlNode(null).appendChild(QStringLiteral("b")); }},
        {"copy of a null node", [&] { root.appendCopy(null); }},
        {"element name with a blank", [&] { root.appendChild(QStringLiteral("a b")); }},
        {"element name starting with a digit", [&] { document.createRoot(QStringLiteral("1a")); }},
        {"empty attribute name", [&] { root.setAttribute(QString(), QStringLiteral("v")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf(c.call).number(), unspecifiedFailureNumber);
    }
    EXPECT_TRUE(null.isNull());
    // The exact text, with its declaration and trailing newline, shows the document still holds
    // only the original empty element.
    EXPECT_EQ(document.xml(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>\n"));
}

// Each case starts from a loaded "<kept/>" document and requires a failed load to leave it in
// place. The description must name the cause but never include the text of the file the entities
// point to.
TEST_F(XmlDocumentTest, LoadFailuresSayWhyAndKeepTheFormerContent)
{
    // The file the external entities refer to. Its content must not reach any failure description.
    const QString secret = folder.write(QStringLiteral("secret.txt"), "top secret");
    const QString secretUrl = QUrl::fromLocalFile(secret).toString();
    struct Case {
        const char* name;
        std::function<void(XmlDocument&)> load;
        QString expectedInDescription;
    };
    const QList<Case> cases{
        {"malformed text",
         [](XmlDocument& d) { d.loadXml(QStringLiteral("<a>\n<b>\n</a>")); }, QStringLiteral("line 3")},
        {"malformed file",
         [&](XmlDocument& d) { d.load(folder.write(QStringLiteral("bad.xml"), "<a>\n\n<b></a>")); },
         QStringLiteral("line 3")},
        {"missing file",
         [&](XmlDocument& d) { d.load(folder.filePath(QStringLiteral("missing.xml"))); },
         QStringLiteral("missing.xml")},
        {"empty text", [](XmlDocument& d) { d.loadXml(QString()); }, QStringLiteral("XML text")},
        {"external general entity",
         [&](XmlDocument& d) {
             // An external general entity must be refused by name, not resolved.
             d.loadXml(QStringLiteral("<!DOCTYPE a [<!ENTITY s SYSTEM \"%1\">]><a>&s;</a>").arg(secretUrl));
         },
         QStringLiteral("external entity \"s\"")},
        {"external parameter entity",
         [&](XmlDocument& d) {
             // A parameter entity is expanded inside the DTD itself, so it is covered separately
             // from the general entity.
             d.loadXml(QStringLiteral("<!DOCTYPE a [<!ENTITY % p SYSTEM \"%1\"> %p;]><a/>").arg(secretUrl));
         },
         QStringLiteral("external entity \"p\"")},
        {"external entity in a file",
         [&](XmlDocument& d) {
             // Loaded from a file next to secret.txt, the relative name has a folder to resolve
             // against, so the refusal must hold there too.
             d.load(folder.write(QStringLiteral("entity.xml"),
                                 "<!DOCTYPE a [<!ENTITY s SYSTEM \"secret.txt\">]><a>&s;</a>"));
         },
         QStringLiteral("external entity \"s\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlDocument document;
        document.loadXml(QStringLiteral("<kept/>"));
        const Failure failure = failureOf([&] { c.load(document); });
        EXPECT_EQ(failure.number(), unspecifiedFailureNumber);
        EXPECT_TRUE(failure.description().contains(c.expectedInDescription)) << failure.description().toStdString();
        EXPECT_FALSE(failure.description().contains(QStringLiteral("top secret")));
        EXPECT_EQ(document.documentElement().name(), QStringLiteral("kept"));
    }
}

// Internal entities are still expanded, so the refusals above apply only to external ones.
TEST_F(XmlDocumentTest, InternalEntitiesAreRead)
{
    XmlDocument document;
    document.loadXml(QStringLiteral("<!DOCTYPE a [<!ENTITY e \"inside\">]><a>&e;</a>"));
    EXPECT_EQ(document.documentElement().text(), QStringLiteral("inside"));
}

TEST_F(XmlDocumentTest, SaveToAnUnwritablePlaceFails)
{
    XmlDocument document;
    document.createRoot(QStringLiteral("a"));
    // The parent folders do not exist, so the save must fail, and its description must name the
    // path.
    const QString path = folder.filePath(QStringLiteral("no/such/folder/a.xml"));
    const Failure failure = failureOf([&] { document.save(path); });
    EXPECT_EQ(failure.number(), unspecifiedFailureNumber);
    EXPECT_TRUE(failure.description().contains(path));
}

} // namespace
} // namespace talvo::xml
