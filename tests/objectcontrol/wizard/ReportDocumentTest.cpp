/*
 * Checks the XML reports built for delete and move runs, and the HTML the control makes from
 * several of them. The fixture fixes the default locale to US English for the test's lifetime,
 * initialises the control's globals and opens the source and destination connections of a
 * single-object delete run; the destructor restores the system locale. Helpers make object ids on
 * the demo servers, fill change records, load expected XML from fixture files with the blanks
 * between elements removed, and strip the declaration from generated documents so both sides
 * compare as plain element text. Tests compare a whole subscriber delete with a fixture, check
 * what a handler delete leaves out, check a move's destination decisions and uncopied fields, and
 * pass two delete reports through the control's style sheets.
 */
#include "objectcontrol/interface/ControlGlobals.h"
#include "objectcontrol/interface/TalvoObjectControl.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/ReportDocument.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "objectcontrol/wizard/WizardStarts.h"
#include "server/demo/DemoIds.h"
#include "tests/objectcontrol/ObjectControlFixture.h"
#include "tests/objectcontrol/wizard/TestPages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using K = WizardKeys;
using server::demo::ObjectKind;
using server::demo::objectId;

// Wraps objectId so tests can pass the alias as a C string.
QString idOn(const QString& server, ObjectKind kind, const char* alias)
{
    return objectId(server, kind, QLatin1String(alias));
}

// The fixture's elements and attributes, without the blanks between elements.
QString fixture(const char* name)
{
    // Fixtures are read from the source tree; a failed open is reported with the fixture's name.
    QFile file(QStringLiteral(TALVO_SOURCE_DIR "/tests/fixtures/reports/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    // Only whitespace that lies between one tag's ">" and the next "<" is removed, so text content
    // keeps its blanks; for example "<a>\n  <b/>\n</a>\n" becomes "<a><b/></a>".
    return QString::fromUtf8(file.readAll()).replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><")).trimmed();
}

QString elementsOf(const xml::XmlDocument& document)
{
    // Keeps what follows the declaration's closing "?>", so the comparison ignores the
    // declaration.
    return document.xml().section(QStringLiteral("?>"), 1).trimmed();
}

// Arguments follow the record's fields in order: operation, table, object type, id, name and URL.
classChangedObjects changed(qint32 operation, qint32 table, qint32 type, const QString& id, const char* name,
                            const QString& url)
{
    classChangedObjects record;
    record.nOperation = operation;
    record.nTable = table;
    record.nObjectType = type;
    record.strObjectId = id;
    record.strName = QLatin1String(name);
    record.strURL = url;
    return record;
}

class ReportDocumentTest : public ObjectControlFixture {
protected:
    ReportDocumentTest()
    {
        // Fixed so that dates and other locale-formatted values in the reports match the fixtures
        // on any machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        initGlobalVariables();
        // Both connections belong to the fixture's run; the move test copies them into its own
        // run.
        EXPECT_TRUE(openTalvoDB(run.sourceConnection, talvo1));
        EXPECT_TRUE(openTalvoDB(run.destinationConnection, talvo2));
    }
    ~ReportDocumentTest() override { QLocale::setDefault(QLocale::system()); }

    // Alice Smith's object keys, deleted on 14 March 2024.
    void aliceIsTheObject(WizardContext& context) const
    {
        context.set(K::SourceSystem, talvo1);
        context.set(K::ObjectId, alice);
        context.set(K::ObjectIdType, objecttypeSubscriber);
        context.set(K::ObjectName, QStringLiteral("Alice Smith"));
        context.set(K::Alias, QStringLiteral("asmith"));
        // A null string value rather than a missing key, so the report gets the key with no value.
        context.set(K::DTMFAccessID, QVariant(QMetaType::fromType<QString>()));
        context.set(K::SubscriberDirectoryId, QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F90"));
        // Start and end times eight seconds apart on the same day.
        context.set(K::ActionStartTime, QDateTime(QDate(2024, 3, 14), QTime(10, 2, 11)));
        context.set(K::ActionEndTime, QDateTime(QDate(2024, 3, 14), QTime(10, 2, 19)));
    }

    // The default run is a single-object delete, which is the kind generateDeleteObjectReport is
    // given in these tests.
    WizardRun run{actionDelete, false};
    const QString alice = idOn(talvo1, ObjectKind::Subscriber, "asmith");
    const QString bob = idOn(talvo1, ObjectKind::Subscriber, "bjones");
    const QString sales = idOn(talvo1, ObjectKind::CallHandler, "salesch");
    const QString support = idOn(talvo1, ObjectKind::CallHandler, "supportch");
};

TEST_F(ReportDocumentTest, ASubscribersDeleteReportsEveryDecisionAndTheChangesGroupedByOperation)
{
    aliceIsTheObject(run.context);
    run.context.set(K::SourceSystem_Owner, decisionOf(actionNoAction, QStringLiteral("Bob Jones"), 1, bob));
    run.context.set(K::SourceSystem_Recipient,
                    decisionOf(actionNoAction, QStringLiteral("Sales Team"), 2,
                               idOn(talvo1, ObjectKind::PublicList, "salesteam")));
    // Bob picked as a subscriber: filed as his primary call handler.
    run.context.set(K::SourceSystem_CallerInput,
                    decisionOf(actionSendCallerTo, QStringLiteral("Bob Jones"), 3,
                               idOn(talvo1, ObjectKind::PrimaryCallHandler, "bjones"), QStringLiteral("PHTransfer")));
    // Sends callers to a call handler with a named conversation, next to the primary-handler case
    // above.
    run.context.set(K::SourceSystem_AfterMessage, decisionOf(actionSendCallerTo, QStringLiteral("Sales"), 3, sales,
                                                             QStringLiteral("PHGreeting")));
    run.context.set(K::SourceSystem_AfterGreeting, decisionOf(actionTakeMessage));
    // A decision with no target name or id, only a conversation.
    run.context.set(K::SourceSystem_SubscriberExit,
                    decisionOf(actionSendCallerTo, {}, 0, {}, QStringLiteral("GreetingsAdministrator")));
    run.context.set(K::SourceSystem_DirectoryHandler, decisionOf(actionHangup));
    ChangedItems items;
    // Added out of operation order, with operation 2, then 0, then 2; the fixture holds them
    // grouped by operation.
    items.add(changed(2, 3, 3, support, "Support", QStringLiteral("http://TALVO1/support")));
    items.add(changed(0, 1, 3, sales, "Sales", QStringLiteral("http://TALVO1/sales")));
    items.add(changed(2, 3, 1, bob, "Bob Jones", QStringLiteral("http://TALVO1/bob")));
    run.context.set(K::Changed_Items, items);

    // Both sides are compared as std::string so that a mismatch prints the two texts.
    EXPECT_EQ(elementsOf(*generateDeleteObjectReport(run)).toStdString(), fixture("deleteSubscriber.xml").toStdString());
}

TEST_F(ReportDocumentTest, AHandlersDeleteHasNoHandOverNoExtensionAndNoDestination)
{
    run.context.set(K::SourceSystem, talvo1);
    // A call handler instead of a subscriber, with no destination, alias or directory id set.
    run.context.set(K::ObjectId, sales);
    run.context.set(K::ObjectIdType, objecttypeCallHandler);
    run.context.set(K::ObjectName, QStringLiteral("Sales"));
    run.context.set(K::SourceSystem_Owner, decisionOf(actionNoAction, QStringLiteral("Bob Jones"), 1, bob));
    run.context.set(K::SourceSystem_AfterMessage, decisionOf(actionTakeMessage));

    std::shared_ptr<xml::XmlDocument> report = generateDeleteObjectReport(run);
    // Two decisions are filed, yet only one Data element is expected for a handler.
    EXPECT_EQ(report->selectNodes(QStringLiteral("//Data")).size(), 1);
    const xml::XmlNode object = report->selectSingleNode(QStringLiteral("/DeleteObject/Object"));
    EXPECT_EQ(object.attribute(QStringLiteral("ObjectIdType")), QStringLiteral("Call Handler"));
    // The union query must find none of the subscriber-only attributes and no destination section.
    EXPECT_TRUE(report->selectNodes(QStringLiteral("//@DTMFAccessID | //@DirectoryID | //DestinationSystem")).isEmpty());
    // With no Changed_Items key set there is no Changes element at all.
    EXPECT_TRUE(report->selectNodes(QStringLiteral("//Changes")).isEmpty());

    // An empty change list still yields a Changes element, but with no children.
    run.context.set(K::Changed_Items, ChangedItems());
    report = generateDeleteObjectReport(run);
    EXPECT_TRUE(report->selectSingleNode(QStringLiteral("/DeleteObject/Changes")).children().isEmpty());
}

TEST_F(ReportDocumentTest, AMovesPartsShowTheDestinationsDecisionsOnItsServerAndWhatWasNotCopied)
{
    // A separate single-object move run that borrows the fixture's open connections.
    WizardRun move{actionmove, false};
    move.sourceConnection = run.sourceConnection;
    move.destinationConnection = run.destinationConnection;
    aliceIsTheObject(move.context);
    move.context.set(K::DestinationSystem, talvo2);
    const QString helpDesk = idOn(talvo2, ObjectKind::CallHandler, "helpdeskch");
    move.context.set(K::DestinationSystem_CallerInput, decisionOf(actionSendCallerTo, QStringLiteral("Help Desk"), 3,
                                                                  helpDesk, QStringLiteral("PHTransfer")));
    move.context.set(K::DestinationSystem_COS,
                     decisionOf(actionUseExistingCOS, QStringLiteral("Default Subscriber"), 93,
                                idOn(talvo2, ObjectKind::ClassOfService, "defaultsubscriber")));
    move.context.set(K::DestinationSystem_Schedule,
                     decisionOf(actionUseExistingSchedule, QStringLiteral("All Hours"), 94, QStringLiteral("{S}")));
    // Uncopied fields are separated by "|". The empty parts between "||" and after the last "|"
    // yield no Field, so two fields are expected.
    move.context.set(K::NotCopied, QStringLiteral("Field: Pager (Table: Subscriber)||Field: Fax (Table: Subscriber)|"));

    // Built directly with a root name and title instead of through generateDeleteObjectReport, so
    // only the two appended sections are present.
    ReportDocument report(move, QStringLiteral("MoveObject"), QStringLiteral("Moved Object Report"));
    report.appendWizardData();
    report.appendNotCopied();

    const xml::XmlDocument& document = *report.document();
    const QList<xml::XmlNode> data = document.selectNodes(QStringLiteral("/MoveObject/WizardData/DestinationSystem/Data"));
    ASSERT_EQ(data.size(), 3);
    // Only the prefix is compared because the id follows it; the link goes to the destination
    // server, TALVO2.
    EXPECT_EQ(data.at(0).attribute(QStringLiteral("HREF")).left(46),
              QStringLiteral("http://TALVO2/Web/SA/FrameASP/HandFrame.asp?id"));
    EXPECT_EQ(data.at(0).attribute(QStringLiteral("ObjectIdType")), QStringLiteral("Call Handler"));
    EXPECT_EQ(data.at(1).attribute(QStringLiteral("VarAction")), QStringLiteral("UseExistingCOS"));
    // A schedule links by its name, URL-encoded, with "All Hours" becoming "All%20Hours".
    EXPECT_EQ(data.at(2).attribute(QStringLiteral("HREF")),
              QStringLiteral("http://TALVO2/Web/SA/FrameASP/SchedFrame.asp?id=All%20Hours&NavWidth=205"));
    for (const xml::XmlNode& decision : data)
        EXPECT_EQ(decision.attribute(QStringLiteral("VarDescription")), QString());
    QStringList fields;
    for (const xml::XmlNode& field : document.selectNodes(QStringLiteral("/MoveObject/NotCopied/Field")))
        fields.append(field.attribute(QStringLiteral("Text")));
    EXPECT_EQ(fields, QStringList({"Field: Pager (Table: Subscriber)", "Field: Fax (Table: Subscriber)"}));
}

// The control joins the reports of several objects and turns them into HTML through
// the style sheets; what the servers hold is shown as text, never as markup or script.
TEST_F(ReportDocumentTest, ReportsOfSeveralObjectsBecomeOnePageThatShowsServerTextsAsText)
{
    // The control turns reports into HTML through these sheets, so each one is copied into the
    // fixture's folder first.
    for (const QString& sheet : QDir(QStringLiteral(TALVO_SOURCE_DIR "/resources/stylesheets"))
                                    .entryList({QStringLiteral("*.xsl")}))
        QFile::copy(QStringLiteral(TALVO_SOURCE_DIR "/resources/stylesheets/") + sheet, folder.filePath(sheet));
    WizardStarts starts;
    // Replaces the real delete wizard: it fills the run as a finished two-object delete without
    // showing any page.
    starts.startDeleteObjectWizardMultiple = [this](WizardRun& deleted, const QString&, const QStringList&,
                                                    const QList<qint32>&, const std::optional<QStringList>&) {
        deleted.sourceConnection = run.sourceConnection;
        // One record per object id passed at 362.
        deleted.objectRecords = {WizardContext(), WizardContext()};
        const QStringList names{QStringLiteral("Alice <script>alert(1)</script> & Co"), QStringLiteral("Bob Jones")};
        for (int i = 0; i < 2; ++i) {
            // The shared context is reset to Alice on each pass, then given that object's name.
            // The report made from it is stored in record i, so each record holds its own report.
            aliceIsTheObject(deleted.context);
            deleted.context.set(K::ObjectName, names.at(i));
            deleted.context.set(K::SourceSystem_AfterMessage,
                                decisionOf(actionSendCallerTo, QStringLiteral("<b>Sales</b>"), 3, sales));
            deleted.objectRecords[i].set(K::xmldocReport, generateDeleteObjectReport(deleted));
        }
        deleted.operationStarted = true;
        deleted.processedObjects = 2;
    };
    setWizardStarts(starts);
    TalvoObjectControl control;
    control.executeWizardMultiple(actionDelete, talvo1, {alice, bob}, {1, 1});
    // Reset right after the call so the replaced start does not reach other tests.
    setWizardStarts(std::nullopt);

    const QString html = control.getFormattedReportMultiple().toString();
    // Markup in an object's name must come out as escaped text; the HTML is printed when the check
    // fails.
    EXPECT_TRUE(html.contains(QStringLiteral("Alice &lt;script&gt;alert(1)&lt;/script&gt; &amp; Co"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Bob Jones")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Sales&lt;/b&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    // The raw report joins both records under one DeleteObjects root, with one DeleteObject each.
    EXPECT_EQ(control.getRawReport()->selectNodes(QStringLiteral("/DeleteObjects/DeleteObject")).size(), 2);
}

} // namespace
} // namespace talvo::objectcontrol::test
