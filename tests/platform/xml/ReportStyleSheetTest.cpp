/*
 * Checks the report style sheets from end to end. Sample reports are loaded from fixture files
 * and, when needed, copied under a shared root. Each is transformed with a sheet loaded from the
 * source tree, and the HTML is searched for expected texts in order. The fixture constructor loads
 * each sample twice and renames the second copy's object, so the two entries in a combined report
 * can be told apart. Single, combined, near-empty and hostile-value cases all go through the same
 * transform and expectInOrder helpers.
 */
#include "platform/xml/XmlDocument.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace talvo::xml {
namespace {

// Builds an absolute path from the compile-time source directory, so the sheets are found whatever
// the test's working directory is.
QString styleSheetPath(const QString& name)
{
    return QStringLiteral(TALVO_SOURCE_DIR "/resources/stylesheets/") + name;
}

// Same scheme as styleSheetPath, pointed at the fixture reports.
QString samplePath(const QString& name)
{
    return QStringLiteral(TALVO_SOURCE_DIR "/tests/fixtures/reports/") + name;
}

// The combined document of a run over several objects: the objects' roots, in order.
void combine(XmlDocument& combined, const QString& rootName, const QList<const XmlDocument*>& reports)
{
    // createRoot gives the combined document this single root, and each report's root element is
    // then copied below it in list order. The source reports stay untouched, so a fixture can also
    // be transformed on its own.
    XmlNode root = combined.createRoot(rootName);
    for (const XmlDocument* report : reports)
        root.appendCopy(report->documentElement());
}

// Loads the sheet again on every call and returns the transformation result as text. A load or
// transform failure is thrown rather than returned, so it ends the calling test.
QString transform(const XmlDocument& report, const QString& styleSheetName)
{
    XmlDocument styleSheet;
    styleSheet.load(styleSheetPath(styleSheetName));
    return report.transformNode(styleSheet);
}

// Expects each text in the HTML, after the one before it.
void expectInOrder(const QString& html, const QStringList& texts)
{
    // from moves past each match, so a text that appears only before the previous one counts as
    // missing. For example, texts A then B checked against "B A" find A at 2, set from to 3, and
    // then miss B.
    qsizetype from = 0;
    for (const QString& text : texts) {
        const qsizetype at = html.indexOf(text, from);
        EXPECT_GE(at, 0) << "missing or out of order: " << text.toStdString();
        // After a miss from is left where it was, so one missing text does not make every later
        // text fail as well.
        if (at >= 0)
            from = at + text.size();
    }
}

class ReportStyleSheetTest : public ::testing::Test {
protected:
    ReportStyleSheetTest()
    {
        // Each report is loaded from its own file read, so renaming the second copy below cannot
        // change the first.
        deleteReport.load(samplePath(QStringLiteral("deleteObject.xml")));
        moveReport.load(samplePath(QStringLiteral("moveObject.xml")));
        secondDeleteReport.load(samplePath(QStringLiteral("deleteObject.xml")));
        // Only the first Object element is renamed, giving the combined tests a distinct name to
        // look for in the second section.
        secondDeleteReport.selectSingleNode(QStringLiteral("/DeleteObject/Object"))
            .setAttribute(QStringLiteral("Name"), QStringLiteral("Second Deleted"));
        secondMoveReport.load(samplePath(QStringLiteral("moveObject.xml")));
        secondMoveReport.selectSingleNode(QStringLiteral("/MoveObject/Object"))
            .setAttribute(QStringLiteral("Name"), QStringLiteral("Second Moved"));
    }

    XmlDocument deleteReport;
    XmlDocument moveReport;
    XmlDocument secondDeleteReport;
    XmlDocument secondMoveReport;
};

// Texts the single delete sheet must emit, in this order. The combined test drops the first entry,
// the title, because the combined page carries its own title.
const QStringList deleteReportTexts{
    QStringLiteral("<title>Delete Object Report</title>"),
    QStringLiteral("Oskar Lindqvist"),
    QStringLiteral("Subscriber"),
    QStringLiteral("olindqvist"),
    QStringLiteral("4711"),
    QStringLiteral("{9F8E7D6C-5B4A-4392-8170-6F5E4D3C2B1A}"),
    QStringLiteral("{6A1B2C3D-4E5F-4061-8273-9A0B1C2D3E4F}"),
    QStringLiteral("<a href=\"http://TALVO1/Web/SA/\">TALVO1</a>"),
    QStringLiteral("3/14/2024 10:02:11 AM"),
    QStringLiteral("3/14/2024 10:02:19 AM"),
    QStringLiteral("New Owner"),
    QStringLiteral("Helena Marsh"),
    QStringLiteral("Send Caller To"),
    QStringLiteral("Operator"),
    QStringLiteral("Call Handler"),
    QStringLiteral("The following objects had their owner changed to <a"),
    QStringLiteral("Sales Team"),
    QStringLiteral("{2D3E4F50-6172-4839-A4B5-C6D7E8F90A1B}"),
    QStringLiteral("The following objects had their caller input key destinations changed to <a"),
    QStringLiteral("Main Menu"),
    QStringLiteral("Support Line"),
    QStringLiteral("The following objects had their after message action changed to Hangup"),
    QStringLiteral("Front Desk"),
};

// Texts the single move sheet must emit, in this order, from the title down to the last listed
// field. As with the delete list, the combined test reuses all but the title.
const QStringList moveReportTexts{
    QStringLiteral("<title>Moved Object Report</title>"),
    QStringLiteral("Jane Okafor"),
    QStringLiteral("WARNING: This subscriber was moved to a server setup with dual phone system integration."),
    QStringLiteral("jokafor"),
    QStringLiteral("2205"),
    QStringLiteral("{3C4D5E6F-7081-4293-A4B5-C6D7E8F9A0B1}"),
    QStringLiteral("<a href=\"http://TALVO1/Web/SA/\">TALVO1</a>"),
    QStringLiteral("<a href=\"http://TALVO3/Web/SA/\">TALVO3</a>"),
    QStringLiteral("GreetingsAdministrator"),
    QStringLiteral("Take Message"),
    QStringLiteral("Use Existing COS"),
    QStringLiteral("Sales Staff"),
    QStringLiteral("Use Existing Schedule"),
    QStringLiteral("Weekdays"),
    QStringLiteral("The following objects had their caller input key destinations changed to GreetingsAdministrator"),
    QStringLiteral("Reception"),
    QStringLiteral("Field: PagerNumber (Table: Subscriber)"),
    QStringLiteral("Field: BridgeMode (Table: Subscriber)"),
};

// Each single sheet must show every listed value in document order. The delete sheet must also
// leave out the two phrases checked below.
TEST_F(ReportStyleSheetTest, SingleReportsShowEverythingTheDocumentHolds)
{
    // Each sample is paired with its own single-report sheet; the combined sheets are covered in
    // the next test.
    const QString deleted = transform(deleteReport, QStringLiteral("generateDeletedObjectReport.xsl"));
    expectInOrder(deleted, deleteReportTexts);
    EXPECT_FALSE(deleted.contains(QStringLiteral("Destination server")));
    EXPECT_FALSE(deleted.contains(QStringLiteral("not copied")));

    const QString moved = transform(moveReport, QStringLiteral("generateMoveObjectReport.xsl"));
    expectInOrder(moved, moveReportTexts);
    // The new subscriber's page on the destination, its ampersand escaped once.
    EXPECT_TRUE(moved.contains(QStringLiteral("<a href=\"http://TALVO3/Web/SA/FrameASP/SubsFrame.asp?id=%01%0701%3A"
                                              "%7BD1E2F3A4%2DB5C6%2D4D7E%2D8F90%2DA1B2C3D4E5F6%7D&amp;NavWidth=205\">"
                                              "Jane Okafor</a>")))
        << moved.toStdString();
    // A conversation has no page to link to.
    EXPECT_FALSE(moved.contains(QStringLiteral("<a href=\"\">")));
}

// Both combined reports hold two objects copied from the fixtures. The title and the object count
// come from the Multiple sheets, not from the copied reports.
TEST_F(ReportStyleSheetTest, CombinedReportsListEveryObjectInOrder)
{
    XmlDocument deletes;
    combine(deletes, QStringLiteral("DeleteObjects"), {&deleteReport, &secondDeleteReport});
    const QString deleted = transform(deletes, QStringLiteral("generateDeletedObjectReportMultiple.xsl"));
    EXPECT_TRUE(deleted.contains(QStringLiteral("<title>Deleted Objects Report</title>")));
    // Two reports were combined, so the count must read 2.
    EXPECT_TRUE(deleted.contains(QStringLiteral("Objects processed: 2")));
    // The list first, then one section per object with all its content.
    expectInOrder(deleted, {QStringLiteral("Oskar Lindqvist"), QStringLiteral("Second Deleted")});
    // Dropping the title and appending the second name and then the last delete text shows that
    // the second object's section starts only after the whole first section, and carries that
    // content itself.
    expectInOrder(deleted,
                  deleteReportTexts.mid(1) + QStringList{QStringLiteral("Second Deleted"), QStringLiteral("Front Desk")});

    XmlDocument moves;
    combine(moves, QStringLiteral("MoveObjects"), {&moveReport, &secondMoveReport});
    const QString moved = transform(moves, QStringLiteral("generateMoveObjectReportMultiple.xsl"));
    EXPECT_TRUE(moved.contains(QStringLiteral("<title>Moved Objects Report</title>")));
    expectInOrder(moved, {QStringLiteral("Jane Okafor"), QStringLiteral("Second Moved")});
    // The same ordering check for moves, ending with a field text that must appear in the second
    // object's section too.
    expectInOrder(moved,
                  moveReportTexts.mid(1) + QStringList{QStringLiteral("Second Moved"), QStringLiteral("BridgeMode")});

    // The list links to each object's section.
    const QRegularExpression listLink(QStringLiteral("<a href=\"#([^\"]+)\">Second Moved</a>"));
    // The captured anchor target must reappear as an id attribute, which ties the list entry to
    // the section it jumps to.
    const QRegularExpressionMatch link = listLink.match(moved);
    ASSERT_TRUE(link.hasMatch());
    EXPECT_TRUE(moved.contains(QStringLiteral("id=\"%1\"").arg(link.captured(1))));
}

// A handler object with an empty HREF, no extension or directory ID, and an empty Changes element
// must produce the placeholder sentences, in order after its name and type. The labels for the
// absent values must not appear either.
TEST_F(ReportStyleSheetTest, ReportsWithLittleInThemSaySo)
{
    XmlDocument handler;
    // Built inline rather than from a fixture, so the report holds nothing beyond what these
    // assertions look for.
    handler.loadXml(QStringLiteral(
        "<DeleteObject Title=\"Delete Object Report\" StartTime=\"s\" EndTime=\"e\">"
        "<WizardData><SourceSystem Name=\"TALVO2\" HREF=\"http://TALVO2/Web/SA/\"/></WizardData>"
        "<Object Name=\"Night Menu\" ObjectIdType=\"Interview Handler\" ObjectID=\"{1}\" Alias=\"night\" HREF=\"\"/>"
        "<Changes/></DeleteObject>"));
    const QString deleted = transform(handler, QStringLiteral("generateDeletedObjectReport.xsl"));
    expectInOrder(deleted, {QStringLiteral("Night Menu"), QStringLiteral("Interview Handler"),
                            QStringLiteral("No decisions were needed."),
                            QStringLiteral("No other objects were changed.")});
    EXPECT_FALSE(deleted.contains(QStringLiteral("Extension")));
    EXPECT_FALSE(deleted.contains(QStringLiteral("Directory ID")));

    XmlDocument nothing;
    // A combined root with no children at all must produce the sheet's "no objects" sentence
    // instead of an empty list.
    nothing.createRoot(QStringLiteral("MoveObjects"));
    EXPECT_TRUE(transform(nothing, QStringLiteral("generateMoveObjectReportMultiple.xsl"))
                    .contains(QStringLiteral("The report holds no objects.")));
}

// Every Name and HREF on objects, data and changed entries, and every Field Text, is replaced with
// a script element or a javascript: URL. The test then requires all four sheets to emit none of
// them as live markup.
TEST_F(ReportStyleSheetTest, ValuesFromTheServersCannotInjectMarkup)
{
    const QString script = QStringLiteral("<script>alert('x')</script>");
    for (XmlDocument* report : {&deleteReport, &moveReport}) {
        for (XmlNode node : report->selectNodes(QStringLiteral("//Object | //Data | //ObjectChanged"))) {
            node.setAttribute(QStringLiteral("Name"), script);
            node.setAttribute(QStringLiteral("HREF"), QStringLiteral("javascript:alert('x')"));
        }
        for (XmlNode field : report->selectNodes(QStringLiteral("//Field")))
            field.setAttribute(QStringLiteral("Text"), script);
    }
    // The combined documents are built after the edits, so their copies carry the replaced values
    // as well.
    XmlDocument deletes;
    combine(deletes, QStringLiteral("DeleteObjects"), {&deleteReport});
    XmlDocument moves;
    combine(moves, QStringLiteral("MoveObjects"), {&moveReport});

    struct Case {
        const XmlDocument* report;
        QString styleSheet;
    };
    const QList<Case> cases{
        {&deleteReport, QStringLiteral("generateDeletedObjectReport.xsl")},
        {&moveReport, QStringLiteral("generateMoveObjectReport.xsl")},
        {&deletes, QStringLiteral("generateDeletedObjectReportMultiple.xsl")},
        {&moves, QStringLiteral("generateMoveObjectReportMultiple.xsl")},
    };
    // SCOPED_TRACE labels any failure with the sheet that caused it, because all four cases share
    // the same assertions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.styleSheet.toStdString());
        const QString html = transform(*c.report, c.styleSheet);
        // The checks ignore case, so variants such as upper-case tags are caught too.
        EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        EXPECT_FALSE(html.contains(QStringLiteral("javascript:"), Qt::CaseInsensitive));
        // The positive check shows the value was escaped and still shown, not merely dropped.
        EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;alert('x')&lt;/script&gt;")));
    }
}

} // namespace
} // namespace talvo::xml
