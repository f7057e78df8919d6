/*
 * Tests how ChangedObjectAnalysis turns change-report rows of operation, table, object type and
 * object id into classChangedObjects records naming the object an administrator would recognise,
 * on the demo TALVO1 database. recordOf maps a single row; analyzeChangedObjects reads a whole
 * recordset into the run's Changed_Items set, keyed by operation, table and resolved object;
 * readChangedRows yields nothing for a closed recordset. The fixture opens TALVO1 on the run's
 * source connection when it is built.
 */
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/ChangedObjectAnalysis.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "server/demo/DemoIds.h"
#include "tests/objectcontrol/ObjectControlFixture.h"

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using server::demo::ObjectKind;
using server::demo::objectId;
using server::demo::partId;

QString idOn1(ObjectKind kind, const char* alias)
{
    // Every id in these tests is a TALVO1 demo id.
    return objectId(QStringLiteral("TALVO1"), kind, QLatin1String(alias));
}

class ChangedObjectAnalysisTest : public ObjectControlFixture {
protected:
    // A failure to open is reported, and the test still runs against the unopened connection.
    ChangedObjectAnalysisTest() { EXPECT_TRUE(openTalvoDB(run.sourceConnection, talvo1)); }

    // Members are initialised before the constructor body, so the run's connection exists when it
    // is opened.
    WizardRun run{actionDelete, false};
    const QString alice = idOn1(ObjectKind::Subscriber, "asmith");
    const QString alicesHandler = idOn1(ObjectKind::PrimaryCallHandler, "asmith");
    const QString sales = idOn1(ObjectKind::CallHandler, "salesch");
    const QString support = idOn1(ObjectKind::CallHandler, "supportch");
};

TEST_F(ChangedObjectAnalysisTest, EachRowStandsForTheObjectAnAdministratorKnows)
{
    const QString templateHandler = idOn1(ObjectKind::TemplateCallHandler, "defaulttemplate");
    // The template's handler counts as primary here, so that its greeting's owner is the template.
    run.sourceConnection.execute(QStringLiteral("UPDATE CallHandler SET IsPrimary = 1 WHERE CallHandlerObjectId = ?"),
                                 {templateHandler});
    // The row is {operation, table, object type, id}. A primary handler's row, or a key of it,
    // reports its subscriber with type 1. A template handler's greeting reports the template,
    // because of the update above. A class of service has no name but a link, and a null type
    // keeps the id with no name or link. A key whose menu entry is gone gives type 3 with an empty
    // id, and an unknown operation 9 still yields a record, with type 0 and no id.
    const struct {
        const char* name;
        ChangedRow row;
        qint32 type;
        QString id;
        const char* objectName;
        const char* page; // of the link; empty for none
    } cases[] = {
        {"owner change of a call handler", {0, 1, 3, sales}, 3, sales, "Sales", "HandFrame"},
        {"after message of a primary handler",
         {1, 1, 3, alicesHandler}, 1, alice, "Alice Smith", "SubsFrame"},
        {"after message of another handler", {1, 1, 3, support}, 3, support, "Support", "HandFrame"},
        {"after message of an interview handler",
         {1, 2, 5, idOn1(ObjectKind::InterviewHandler, "surveyih")}, 5, idOn1(ObjectKind::InterviewHandler, "surveyih"),
         "Customer Survey", "IntHFrame"},
        {"caller input key of a subscriber", {2, 3, 90, partId(alicesHandler, QStringLiteral("key/1"))}, 1, alice,
         "Alice Smith", "SubsFrame"},
        {"caller input key of a call handler", {2, 3, 90, partId(support, QStringLiteral("key/1"))}, 3, support,
         "Support", "HandFrame"},
        {"greeting of a template's handler", {3, 4, 91, partId(templateHandler, QStringLiteral("greeting/Standard"))},
         92, idOn1(ObjectKind::Template, "defaulttemplate"), "Default Subscriber Template", "TempFrame"},
        {"recipient change of a public list",
         {4, 7, 2, idOn1(ObjectKind::PublicList, "salesteam")}, 2, idOn1(ObjectKind::PublicList, "salesteam"),
         "Sales Team", "DListFrame"},
        {"owner change of a class of service",
         {0, 1, 93, idOn1(ObjectKind::ClassOfService, "defaultsubscriber")}, 93,
         idOn1(ObjectKind::ClassOfService, "defaultsubscriber"), "", "COSFrame"},
        {"owner change of a null object", {0, 1, 0, sales}, 0, sales, "", ""},
        {"key of a menu entry that is gone", {2, 3, 90, QStringLiteral("{00000000-0000-0000-0000-00000000000F}")}, 3,
         "", "", ""},
        {"an operation the reports do not know", {9, 1, 3, sales}, 0, "", "", ""},
    };
    const ChangedObjectAnalysis analysis(run.sourceConnection, talvo1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<classChangedObjects> record = analysis.recordOf(c.row);
        ASSERT_TRUE(record);
        // Operation and table are optional in a row and are copied unchanged into the record.
        EXPECT_EQ(record->nOperation, *c.row.operation);
        EXPECT_EQ(record->nTable, *c.row.table);
        EXPECT_EQ(record->nObjectType, c.type);
        EXPECT_EQ(record->strObjectId, c.id);
        EXPECT_EQ(record->strName.toStdString(), c.objectName);
        // An empty page means the record must have no link at all.
        if (*c.page == '\0')
            EXPECT_EQ(record->strURL, QString());
        else
            EXPECT_TRUE(record->strURL.startsWith(QStringLiteral("http://TALVO1/Web/SA/FrameASP/") + QLatin1String(c.page)))
                << record->strURL.toStdString();
    }
    // Operation 5 and a missing operation produce no record, unlike operation 9 above.
    EXPECT_FALSE(analysis.recordOf({5, 1, 3, sales}));
    EXPECT_FALSE(analysis.recordOf({std::nullopt, 1, 3, sales}));
}

TEST_F(ChangedObjectAnalysisTest, RecordsAreKeptPerOperationTableAndObjectTheFirstRowWinning)
{
    run.context.set(WizardKeys::SourceSystem, talvo1);
    // Two keys of the same handler resolve to the same object and key, so only the first is kept;
    // the NULL and 5 operations are dropped, leaving two records.
    db::Recordset result = run.sourceConnection.execute(
        QStringLiteral("SELECT 2 AS nOperation, 3 AS nTableId, 90 AS nObjectType, ? AS ObjectID "
                       "UNION ALL SELECT 2, 3, 90, ? "
                       "UNION ALL SELECT 0, 1, 3, ? "
                       "UNION ALL SELECT NULL, 1, 3, ? "
                       "UNION ALL SELECT 5, 1, 3, ?"),
        {partId(support, QStringLiteral("key/1")), partId(support, QStringLiteral("key/2")), support, sales, sales});

    analyzeChangedObjects(run, result);

    // inKeyOrder sorts by the generated key, so "0_1_" comes before "2_3_".
    const QList<classChangedObjects> records = run.context.value(WizardKeys::Changed_Items).inKeyOrder();
    ASSERT_EQ(records.size(), 2);
    // The key joins operation, table and the resolved object id, which is the handler's, not the
    // key part's.
    EXPECT_EQ(records.at(0).generateKey(), QStringLiteral("0_1_") + support);
    EXPECT_EQ(records.at(1).generateKey(), QStringLiteral("2_3_") + support);
}

TEST_F(ChangedObjectAnalysisTest, AResultThatCannotBeReadHasNoRows)
{
    // A default-constructed Recordset is closed.
    db::Recordset closed;
    EXPECT_TRUE(readChangedRows(closed).isEmpty());

    analyzeChangedObjects(run, closed);
    // Even with no rows, Changed_Items is stored as an empty set rather than left unset.
    EXPECT_TRUE(run.context.holds(WizardKeys::Changed_Items));
    EXPECT_TRUE(run.context.value(WizardKeys::Changed_Items).isEmpty());
}

} // namespace
} // namespace talvo::objectcontrol::test
