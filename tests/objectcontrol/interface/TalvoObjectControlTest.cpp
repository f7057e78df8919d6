#include "objectcontrol/interface/ControlGlobals.h"
#include "objectcontrol/interface/TalvoObjectControl.h"
#include "objectcontrol/wizard/WizardStarts.h"
#include "platform/Failure.h"
#include "platform/xml/XmlDocument.h"
#include "tests/objectcontrol/ObjectControlFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;

const QString objectId = QStringLiteral("{0A1B2C3D-0000-1111-2222-333344445555}");
const QStringList fiveIds = {
    QStringLiteral("{00000000-0000-0000-0000-000000000001}"), QStringLiteral("{00000000-0000-0000-0000-000000000002}"),
    QStringLiteral("{00000000-0000-0000-0000-000000000003}"), QStringLiteral("{00000000-0000-0000-0000-000000000004}"),
    QStringLiteral("{00000000-0000-0000-0000-000000000005}")};

class TalvoObjectControlTest : public ObjectControlFixture {
protected:
    ~TalvoObjectControlTest() override { setWizardStarts(std::nullopt); }

    // Start routines that record their calls and end as the test says.
    void startWith(std::function<void()> wizard)
    {
        WizardStarts starts;
        starts.startMoveObjectWizard = [this, wizard](const QString& server, const QString& id, enumObjectType,
                                                      const QString&) {
            started.append(QStringLiteral("move ") + server + QLatin1Char(' ') + id);
            wizard();
        };
        starts.startDeleteObjectWizard = [this, wizard](const QString& server, const QString& id, enumObjectType,
                                                        const QString&) {
            started.append(QStringLiteral("delete ") + server + QLatin1Char(' ') + id);
            wizard();
        };
        starts.startMoveObjectWizardMultiple = starts.startDeleteObjectWizardMultiple =
            [this, wizard](const QString& server, const QStringList& ids, const QList<qint32>&,
                           const std::optional<QStringList>&) {
                started.append(QStringLiteral("several ") + server + QLatin1Char(' ') + QString::number(ids.size()));
                wizard();
            };
        setWizardStarts(starts);
    }

    TalvoObjectControl control;
    QStringList started;
};

TEST_F(TalvoObjectControlTest, SingleRunHandsOverToItsWizardAndReportsCancel)
{
    QSignalSpy completed(&control, &TalvoObjectControl::Complete);
    startWith([] {});
    EXPECT_EQ(control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber), QVariant());
    EXPECT_EQ(started, QStringList{QStringLiteral("delete TALVO1 ") + objectId});

    startWith([] { controlGlobals().fCancelled = true; });
    EXPECT_EQ(control.executeWizard(actionmove, talvo1, objectId, objecttypeSubscriber).toString(),
              _TalvoObjectControl::canceled);
    EXPECT_EQ(completed.count(), 2);
    EXPECT_FALSE(controlGlobals().fWizardRunning);
}

TEST_F(TalvoObjectControlTest, WizardsOfThisBuildSayTheyAreMissingAndChangeNothing)
{
    EXPECT_EQ(control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber).toString(),
              _TalvoObjectControl::canceled);
    EXPECT_EQ(control.executeWizardMultiple(actionmove, talvo1, fiveIds, {1, 1, 1, 1, 1}).toString(),
              _TalvoObjectControl::canceled);
    EXPECT_EQ(control.objectsProcessed(), 0);
    EXPECT_EQ(platform::MessageBoxService::takeShown().size(), 2);
}

TEST_F(TalvoObjectControlTest, SecondCallDuringARunIsRefused)
{
    QVariant inner = QStringLiteral("not called");
    startWith([&] { inner = control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber); });
    QSignalSpy completed(&control, &TalvoObjectControl::Complete);
    control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber);
    EXPECT_EQ(inner, QVariant());
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(completed.count(), 1);
}

TEST_F(TalvoObjectControlTest, FailedWizardEndsAsCancelledAndLeavesTheControlReady)
{
    startWith([] { throw Failure(unspecifiedFailureNumber, QStringLiteral("source database is down")); });
    EXPECT_EQ(control.executeWizard(actionmove, talvo1, objectId, objecttypeSubscriber).toString(),
              _TalvoObjectControl::canceled);
    EXPECT_EQ(control.executeWizardMultiple(actionmove, talvo1, fiveIds, {1, 1, 1, 1, 1}).toString(),
              _TalvoObjectControl::canceled);
    EXPECT_FALSE(controlGlobals().fWizardRunning);
}

TEST_F(TalvoObjectControlTest, IdsThatAreNoIdsAreRefused)
{
    startWith([] {});
    EXPECT_EQ(control.executeWizard(actionDelete, talvo1, QStringLiteral("x' OR 1=1 --"), objecttypeSubscriber)
                  .toString(),
              _TalvoObjectControl::canceled);
    EXPECT_EQ(control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber, QStringLiteral("../x"))
                  .toString(),
              _TalvoObjectControl::canceled);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber,
                                    QStringLiteral("0123456789abcdef0123456789ABCDEF")),
              QVariant());
}

TEST_F(TalvoObjectControlTest, InputNotOfTheExpectedFormIsRefusedBeforeAnyServerIsTouched)
{
    startWith([] {});
    QSignalSpy completed(&control, &TalvoObjectControl::Complete);
    const QString forged = QStringLiteral("TALVO1\r\n06:23:35   ERROR:( forged");
    const QList<qint32> fiveTypes = {1, 1, 1, 1, 1};
    const struct {
        const char* name;
        std::function<QVariant()> call;
    } cases[] = {
        {"a server name with a line break",
         [&] { return control.executeWizard(actionDelete, forged, objectId, objecttypeSubscriber); }},
        {"no server name", [&] { return control.executeWizardMultiple(actionmove, QString(), fiveIds, fiveTypes); }},
        {"an action the control does not know",
         [&] { return control.executeWizard(enumWizardActions(7), talvo1, objectId, objecttypeSubscriber); }},
        {"fewer types than ids", [&] { return control.executeWizardMultiple(actionDelete, talvo1, fiveIds, {1, 1}); }},
        {"more directory ids than ids",
         [&] { return control.executeWizardMultiple(actionDelete, talvo1, fiveIds.mid(0, 2), {1, 1}, fiveIds); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call().toString(), _TalvoObjectControl::canceled);
    }
    tSupportInformation support;
    support.strTalvoServer = forged;
    EXPECT_EQ(control.isSupported(support), errorCantConnect);

    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(completed.count(), 0);
    const QString log = newLogText();
    EXPECT_FALSE(log.contains(QStringLiteral("sp_PreDeleteObject"))) << "no server was patched";
    EXPECT_EQ(log.count(QStringLiteral("Refused: ")), std::size(cases) + 1);
    EXPECT_FALSE(log.contains(QStringLiteral("\n06:23:35   ERROR:( forged"))) << log.toStdString();
}

TEST_F(TalvoObjectControlTest, MultipleRunPublishesHowManyObjectsWereProcessed)
{
    const struct {
        const char* name;
        std::function<void()> wizard;
        QVariant result;
        qint16 processed;
    } cases[] = {
        {"cancelled on its first page", [] { controlGlobals().fCancelled = true; },
         QVariant(_TalvoObjectControl::canceled), 0},
        {"cancelled after three",
         [] {
             controlGlobals().fOperationStarted = true;
             controlGlobals().nProcessedObjects = 3;
             controlGlobals().fCancelled = true;
         },
         QVariant(), 3},
        {"ran to the end",
         [] {
             controlGlobals().fOperationStarted = true;
             controlGlobals().nProcessedObjects = 5;
         },
         QVariant(), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(c.wizard);
        EXPECT_EQ(control.executeWizardMultiple(actionDelete, talvo1, fiveIds, {1, 1, 1, 1, 1}), c.result);
        EXPECT_EQ(control.objectsProcessed(), c.processed);
    }
}

TEST_F(TalvoObjectControlTest, ReportsRoundTripToHtmlThroughTheStyleSheets)
{
    EXPECT_TRUE(control.getRawReport()->isEmpty());
    for (const QString& sheet : QDir(QStringLiteral(TALVO_SOURCE_DIR "/resources/stylesheets"))
                                    .entryList({QStringLiteral("*.xsl")}))
        QFile::copy(QStringLiteral(TALVO_SOURCE_DIR "/resources/stylesheets/") + sheet, folder.filePath(sheet));

    auto report = std::make_shared<xml::XmlDocument>();
    report->load(QStringLiteral(TALVO_SOURCE_DIR "/tests/fixtures/reports/deleteObject.xml"));
    const QString alias = report->selectSingleNode(QStringLiteral("//Object")).attribute(QStringLiteral("Alias"));

    startWith([&report] {
        ControlGlobals& globals = controlGlobals();
        globals.reportDocument = report;
        globals.objectRecords = {Dictionary(), Dictionary()};
        for (Dictionary& record : globals.objectRecords)
            record.add(QStringLiteral("xmldocReport"), QVariant::fromValue(report));
        globals.fOperationStarted = true;
        globals.nProcessedObjects = 2;
    });
    control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber);
    const QString single = control.getFormattedReport().toString();
    EXPECT_TRUE(single.contains(QStringLiteral("<html"), Qt::CaseInsensitive));
    EXPECT_TRUE(single.contains(alias)) << single.toStdString();

    control.executeWizardMultiple(actionDelete, talvo1, fiveIds.mid(0, 2), {1, 1});
    const QString several = control.getFormattedReportMultiple().toString();
    EXPECT_TRUE(several.contains(alias)) << several.toStdString();
    const xml::XmlNode combined = control.getRawReport()->documentElement();
    EXPECT_EQ(combined.name(), QStringLiteral("DeleteObjects"));
    EXPECT_EQ(combined.children().size(), 2);

    control.executeWizard(actionCopy, talvo1, objectId, objecttypeSubscriber);
    EXPECT_EQ(control.getFormattedReport(), QVariant());
}

} // namespace
} // namespace talvo::objectcontrol::test
