/*
 * Tests XmlDocument::transformNode with small style sheets written into a temporary folder and
 * applied to a fixed two-item list. The cases cover sorting without changing the source, reading
 * results in the sheet's output encoding, limits on what sheets may include, write or read, and
 * failures. Failures must arrive as Failure values while nothing is printed to standard error.
 * StandardErrorRedirection captures that stream at the descriptor level for the last check.
 */
#include "platform/xml/XmlDocument.h"

#include "tests/platform/xml/XmlFailure.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace talvo::xml {
namespace {

using test::failureOf;

// Wraps content in an xsl:stylesheet element. The version defaults to 1.0; 1.1 is passed only to
// reach xsl:document.
QByteArray styleSheet(const QByteArray& content, const QByteArray& version = "1.0")
{
    return "<xsl:stylesheet version=\"" + version + "\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        + content + "</xsl:stylesheet>";
}

// The text output method writes no declaration or markup, so results can be compared exactly.
const QByteArray textOutput = "<xsl:output method=\"text\"/>";

// Sends what is written to stderr (the file descriptor, as C libraries write it) into a file.
class StandardErrorRedirection {
public:
    // m_saved holds a duplicate of the original descriptor so the destructor can restore it.
    // Flushing first sends anything already buffered to the old target instead of the file.
    explicit StandardErrorRedirection(const QString& path) : m_saved(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        const int file = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDERR_FILENO);
        // dup2 keeps its own reference to the file, so the descriptor returned by open is closed
        // here.
        close(file);
    }
    ~StandardErrorRedirection()
    {
        // Flushes again so output written during the redirection lands in the file before
        // descriptor 2 goes back to its original target.
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    // Copying is deleted so only one object restores and closes the saved descriptor.
    StandardErrorRedirection(const StandardErrorRedirection&) = delete;
    StandardErrorRedirection& operator=(const StandardErrorRedirection&) = delete;

private:
    int m_saved;
};

class XslTransformationTest : public ::testing::Test {
protected:
    // The items are out of sorted order and separated by whitespace text, which the sort test
    // strips.
    XslTransformationTest() { source.loadXml(QStringLiteral("<list>\n  <item n=\"b\"/>\n  <item n=\"a\"/>\n</list>")); }

    // Loads the style sheet from a file in the test's folder, as the control loads its sheets.
    QString transformWithFile(const QString& name, const QByteArray& content) const
    {
        XmlDocument sheet;
        // folder.write returns the written path, so the sheet has a file location that include
        // references resolve against.
        sheet.load(folder.write(name, content));
        return source.transformNode(sheet);
    }

    talvo::test::TestFolder folder;
    XmlDocument source;
};

TEST_F(XslTransformationTest, TransformsWithoutChangingTheSource)
{
    const QString before = source.xml();
    const QString result = transformWithFile(
        QStringLiteral("sort.xsl"),
        styleSheet(textOutput + "<xsl:strip-space elements=\"*\"/>"
                   "<xsl:template match=\"/\"><xsl:for-each select=\"list/item\"><xsl:sort select=\"@n\"/>"
                   "<xsl:value-of select=\"@n\"/>,</xsl:for-each></xsl:template>"));
    // strip-space drops the whitespace text between items, so only the sorted values and commas
    // remain: "a,b,".
    EXPECT_EQ(result, QStringLiteral("a,b,"));
    // The sort must leave the source's serialisation exactly as it was.
    EXPECT_EQ(source.xml(), before);
}

TEST_F(XslTransformationTest, ResultIsReadInTheEncodingTheStyleSheetWrites)
{
    // The sheet declares Latin-1 output while the file itself holds UTF-8. The result must still
    // read as the same character, so the output bytes were decoded with the declared encoding.
    const QString result = transformWithFile(
        QStringLiteral("latin1.xsl"),
        styleSheet("<xsl:output method=\"html\" encoding=\"ISO-8859-1\"/>"
                   "<xsl:template match=\"/\"><p>\xC3\x85sa</p></xsl:template>"));
    EXPECT_TRUE(result.contains(QStringLiteral("<p>\u00C5sa</p>"))) << result.toStdString();
}

// Include and import may reach only files in the sheet's own folder. A relative path that leaves
// it fails, and so does an absolute path. An external entity inside an included sheet is refused
// just as in a loaded document.
TEST_F(XslTransformationTest, StyleSheetsIncludeOnlyFromTheirOwnFolder)
{
    const QByteArray shared = styleSheet("<xsl:template name=\"shared\">shared text</xsl:template>");
    folder.write(QStringLiteral("sheets/common.xsl"), shared);
    folder.write(QStringLiteral("elsewhere/common.xsl"), shared);
    folder.write(QStringLiteral("sheets/entity.xsl"),
                 "<!DOCTYPE x [<!ENTITY e SYSTEM \"common.xsl\">]>"
                     + styleSheet("<xsl:template name=\"shared\">&e;</xsl:template>"));
    const QByteArray callShared =
        textOutput + "<xsl:template match=\"/\"><xsl:call-template name=\"shared\"/></xsl:template>";
    // Points to a sheet identical to the allowed one, so any failure can come only from its
    // location.
    const QString elsewhere = QFileInfo(folder.filePath(QStringLiteral("elsewhere/common.xsl"))).absoluteFilePath();

    struct Case {
        const char* name;
        QByteArray reference;
        QString expectedInFailure; // empty: succeeds
    };
    const QList<Case> cases{
        {"include beside it", "<xsl:include href=\"common.xsl\"/>", {}},
        {"import beside it", "<xsl:import href=\"common.xsl\"/>", {}},
        {"include from a sibling folder", "<xsl:include href=\"../elsewhere/common.xsl\"/>",
         QStringLiteral("own folder")},
        {"include by absolute path", "<xsl:include href=\"" + elsewhere.toUtf8() + "\"/>",
         QStringLiteral("own folder")},
        {"include of a missing file", "<xsl:include href=\"missing.xsl\"/>",
         QStringLiteral("missing.xsl: No such file")},
        {"include with an external entity", "<xsl:include href=\"entity.xsl\"/>",
         QStringLiteral("external entity \"e\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("sheets/main.xsl");
        // An empty expectedInFailure marks a case that must succeed and print the shared text.
        if (c.expectedInFailure.isEmpty()) {
            EXPECT_EQ(transformWithFile(name, styleSheet(c.reference + callShared)), QStringLiteral("shared text"));
        } else {
            const Failure failure = failureOf([&] { transformWithFile(name, styleSheet(c.reference + callShared)); });
            EXPECT_EQ(failure.number(), unspecifiedFailureNumber);
            EXPECT_TRUE(failure.description().contains(c.expectedInFailure)) << failure.description().toStdString();
        }
    }

    // A style sheet given as text has no folder to include from.
    XmlDocument fromText;
    const QByteArray commonPath = folder.filePath(QStringLiteral("sheets/common.xsl")).toUtf8();
    // A sheet loaded with loadXml has no folder, so even an include of a file inside the test
    // folder must fail.
    fromText.loadXml(QString::fromUtf8(styleSheet("<xsl:include href=\"" + commonPath + "\"/>" + callShared)));
    EXPECT_EQ(failureOf([&] { source.transformNode(fromText); }).number(), unspecifiedFailureNumber);
}

// Sheets may neither write output with xsl:document nor read input with document(). The read case
// must fail without leaking data.xml's content, and no file may appear at the written path.
TEST_F(XslTransformationTest, StyleSheetsNeitherWriteNorReadFiles)
{
    const QString written = folder.filePath(QStringLiteral("written.html"));
    folder.write(QStringLiteral("data.xml"), "<data>beside the sheet</data>");
    struct Case {
        const char* name;
        QByteArray sheet;
    };
    const QList<Case> cases{
        {"xsl:document", styleSheet("<xsl:template match=\"/\"><xsl:document href=\"" + written.toUtf8()
                                        + "\"><p>x</p></xsl:document></xsl:template>",
                                    "1.1")},
        {"document()", styleSheet(textOutput + "<xsl:template match=\"/\">"
                                               "<xsl:value-of select=\"document('data.xml')\"/></xsl:template>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Failure failure = failureOf([&] { transformWithFile(QStringLiteral("sheet.xsl"), c.sheet); });
        EXPECT_EQ(failure.number(), unspecifiedFailureNumber);
        EXPECT_FALSE(failure.description().contains(QStringLiteral("beside the sheet")));
    }
    // Checked after all cases, because a sheet could write the file and still fail afterwards.
    EXPECT_FALSE(QFile::exists(written));
}

// Runs every failing case while descriptor 2 goes to a file. That file must stay empty, so
// failures are reported only through Failure.
TEST_F(XslTransformationTest, FailuresSayWhatWentWrongAndPrintNothing)
{
    const QString errorOutput = folder.filePath(QStringLiteral("stderr.txt"));
    struct Case {
        const char* name;
        QByteArray sheet;
        QString expectedInFailure;
    };
    const QList<Case> cases{
        {"not a style sheet", "<html/>", QStringLiteral("not a stylesheet")},
        {"bad expression", styleSheet("<xsl:template match=\"/\"><xsl:value-of select=\"list[\"/></xsl:template>"),
         QStringLiteral("list[")},
        {"terminating message", styleSheet("<xsl:template match=\"/\"><xsl:message terminate=\"yes\">stopped here"
                                           "</xsl:message></xsl:template>"),
         QStringLiteral("stopped here")},
        {"include of a malformed sheet", styleSheet("<xsl:include href=\"broken.xsl\"/>"), QStringLiteral("line 2")},
    };
    // Malformed on its second line, which the include case expects its description to name.
    folder.write(QStringLiteral("broken.xsl"), "<xsl:stylesheet>\n<oops></xsl:stylesheet>");
    {
        // Scoped so the destructor restores stderr before the file is read below.
        const StandardErrorRedirection redirection(errorOutput);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Failure failure = failureOf([&] { transformWithFile(QStringLiteral("sheet.xsl"), c.sheet); });
            EXPECT_EQ(failure.number(), unspecifiedFailureNumber);
            EXPECT_TRUE(failure.description().contains(c.expectedInFailure)) << failure.description().toStdString();
        }
        // Load and XPath failures must also stay silent, not only transformations.
        EXPECT_EQ(failureOf([] { XmlDocument().loadXml(QStringLiteral("<a>")); }).number(), unspecifiedFailureNumber);
        EXPECT_EQ(failureOf([&] { source.selectNodes(QStringLiteral("))")); }).number(), unspecifiedFailureNumber);
    }
    QFile printed(errorOutput);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed.readAll(), QByteArray());
}

// An empty document fails both as the sheet and as the source.
TEST_F(XslTransformationTest, EmptyDocumentsCannotTakePartInATransformation)
{
    XmlDocument sheet;
    sheet.loadXml(QString::fromUtf8(styleSheet("<xsl:template match=\"/\">x</xsl:template>")));
    const XmlDocument empty;
    EXPECT_EQ(failureOf([&] { source.transformNode(empty); }).number(), unspecifiedFailureNumber);
    EXPECT_EQ(failureOf([&] { empty.transformNode(sheet); }).number(), unspecifiedFailureNumber);
}

} // namespace
} // namespace talvo::xml
