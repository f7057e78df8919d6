/*
 * Tests how TalvoObjectControl starts its move and delete wizards, what it returns and signals,
 * which input it refuses, and how it keeps and formats run reports. startWith installs start
 * routines through setWizardStarts. Each routine records the start in started and then hands the
 * WizardRun to a lambda of the test. That lambda sets cancelled, operationStarted,
 * processedObjects or a report to steer how the run ends. Outcomes are read from the returned
 * QVariant, the Complete signal, controlGlobals().fWizardRunning, objectsProcessed, the raw and
 * formatted reports and newLogText.
 */
#include "common/localize/CaptionLoader.h"
#include "common/localize/Localize.h"
#include "common/splash/frmSplash.h"
#include "objectcontrol/interface/ControlGlobals.h"
#include "objectcontrol/interface/TalvoObjectControl.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "objectcontrol/wizard/WizardStarts.h"
#include "platform/Failure.h"
#include "platform/xml/XmlDocument.h"
#include "tests/objectcontrol/ObjectControlFixture.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;

// A braced id of the expected form, which the refusal tests contrast with text of other forms.
const QString objectId = QStringLiteral("{0A1B2C3D-0000-1111-2222-333344445555}");
// Five ids for the multiple calls, passed with five types or trimmed with mid to match a shorter
// type list.
const QStringList fiveIds = {
    QStringLiteral("{00000000-0000-0000-0000-000000000001}"), QStringLiteral("{00000000-0000-0000-0000-000000000002}"),
    QStringLiteral("{00000000-0000-0000-0000-000000000003}"), QStringLiteral("{00000000-0000-0000-0000-000000000004}"),
    QStringLiteral("{00000000-0000-0000-0000-000000000005}")};

class TalvoObjectControlTest : public ObjectControlFixture {
protected:
    // The installed routines capture this and the test's lambda, so they are removed before the
    // fixture is destroyed; left in place, they would refer to a dead test during the next one.
    ~TalvoObjectControlTest() override { setWizardStarts(std::nullopt); }

    // Start routines that record their calls and end their run as the test says.
    void startWith(std::function<void(WizardRun&)> wizard)
    {
        // Each call replaces all four routines at once, so a test may call startWith again between
        // runs to change how later runs end.
        WizardStarts starts;
        starts.startMoveObjectWizard = [this, wizard](WizardRun& run, const QString& server, const QString& id,
                                                      enumObjectType, const QString&) {
            // Records kind, server and id in call order before the test's lambda runs, so a
            // refused call leaves no entry.
            started.append(QStringLiteral("move ") + server + QLatin1Char(' ') + id);
            wizard(run);
        };
        starts.startDeleteObjectWizard = [this, wizard](WizardRun& run, const QString& server, const QString& id,
                                                        enumObjectType, const QString&) {
            started.append(QStringLiteral("delete ") + server + QLatin1Char(' ') + id);
            wizard(run);
        };
        // Both multiple routines share one lambda and record only the id count, e.g. "several
        // TALVO1 5" for fiveIds.
        starts.startMoveObjectWizardMultiple = starts.startDeleteObjectWizardMultiple =
            [this, wizard](WizardRun& run, const QString& server, const QStringList& ids, const QList<qint32>&,
                           const std::optional<QStringList>&) {
                started.append(QStringLiteral("several ") + server + QLatin1Char(' ') + QString::number(ids.size()));
                wizard(run);
            };
        setWizardStarts(starts);
    }

    TalvoObjectControl control;
    QStringList started;
};

TEST_F(TalvoObjectControlTest, SingleRunHandsOverToItsWizardAndReportsCancel)
{
    QSignalSpy completed(&control, &TalvoObjectControl::Complete);
    // A lambda that changes nothing leaves the run neither cancelled nor started, and the result
    // is an empty QVariant.
    startWith([](WizardRun&) {});
    EXPECT_EQ(control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber), QVariant());
    EXPECT_EQ(started, QStringList{QStringLiteral("delete TALVO1 ") + objectId});

    startWith([](WizardRun& run) { run.cancelled = true; });
    EXPECT_EQ(control.executeWizard(actionmove, talvo1, objectId, objecttypeSubscriber).toString(),
              _TalvoObjectControl::canceled);
    // Complete fires once per run, cancelled or not: two runs give two signals.
    EXPECT_EQ(completed.count(), 2);
    EXPECT_FALSE(controlGlobals().fWizardRunning);
}

TEST_F(TalvoObjectControlTest, TheMoveWizardOfThisBuildSaysItIsMissingAndChangesNothing)
{
    // No routines are installed here, so each move call shows one message box, returns canceled
    // and processes no object.
    EXPECT_EQ(control.executeWizard(actionmove, talvo1, objectId, objecttypeSubscriber).toString(),
              _TalvoObjectControl::canceled);
    EXPECT_EQ(control.executeWizardMultiple(actionmove, talvo1, fiveIds, {1, 1, 1, 1, 1}).toString(),
              _TalvoObjectControl::canceled);
    EXPECT_EQ(control.objectsProcessed(), 0);
    EXPECT_EQ(platform::MessageBoxService::takeShown().size(), 2);
}

TEST_F(TalvoObjectControlTest, SecondCallDuringARunIsRefused)
{
    // Set to a marker so the check below proves the nested call really ran and returned.
    QVariant inner = QStringLiteral("not called");
    startWith([&](WizardRun&) { inner = control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber); });
    QSignalSpy completed(&control, &TalvoObjectControl::Complete);
    control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber);
    // The nested call is refused with an empty QVariant, starts no second wizard and emits no
    // second Complete.
    EXPECT_EQ(inner, QVariant());
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(completed.count(), 1);
}

TEST_F(TalvoObjectControlTest, FailedWizardEndsAsCancelledAndLeavesTheControlReady)
{
    // Every start throws, as a wizard whose work fails would.
    startWith([](WizardRun&) { throw Failure(unspecifiedFailureNumber, QStringLiteral("source database is down")); });
    EXPECT_EQ(control.executeWizard(actionmove, talvo1, objectId, objecttypeSubscriber).toString(),
              _TalvoObjectControl::canceled);
    // Had the failure left the control marked as running, this call would be refused as nested
    // with an empty QVariant instead of also ending as canceled.
    EXPECT_EQ(control.executeWizardMultiple(actionmove, talvo1, fiveIds, {1, 1, 1, 1, 1}).toString(),
              _TalvoObjectControl::canceled);
    EXPECT_FALSE(controlGlobals().fWizardRunning);
}

TEST_F(TalvoObjectControlTest, IdsThatAreNoIdsAreRefused)
{
    startWith([](WizardRun&) {});
    // An object id not of the braced form is refused before any start.
    EXPECT_EQ(control.executeWizard(actionDelete, talvo1, QStringLiteral("x' OR 1=1 --"), objecttypeSubscriber)
                  .toString(),
              _TalvoObjectControl::canceled);
    // An optional fifth argument not of the expected form is refused the same way.
    EXPECT_EQ(control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber, QStringLiteral("../x"))
                  .toString(),
              _TalvoObjectControl::canceled);
    EXPECT_TRUE(started.isEmpty());
    // Thirty-two hex digits in mixed case pass, and the run ends with an empty QVariant.
    EXPECT_EQ(control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber,
                                    QStringLiteral("0123456789abcdef0123456789ABCDEF")),
              QVariant());
}

TEST_F(TalvoObjectControlTest, InputNotOfTheExpectedFormIsRefusedBeforeAnyServerIsTouched)
{
    startWith([](WizardRun&) {});
    QSignalSpy completed(&control, &TalvoObjectControl::Complete);
    // A server name whose line break is followed by text shaped like a log line.
    const QString forged = QStringLiteral("TALVO1\r\n06:23:35   ERROR:( forged");
    const QList<qint32> fiveTypes = {1, 1, 1, 1, 1};
    // Each case breaks one rule; the two last cases pair list lengths that do not match.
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
    // isSupported refuses the same name too, answering errorCantConnect.
    EXPECT_EQ(control.isSupported(support), errorCantConnect);

    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(completed.count(), 0);
    const QString log = newLogText();
    // Refusal comes before the procedure name sp_PreDeleteObject ever reaches the log.
    EXPECT_FALSE(log.contains(QStringLiteral("sp_PreDeleteObject"))) << "no server was patched";
    // One "Refused: " entry per case plus one for isSupported: 5 + 1 = 6.
    EXPECT_EQ(log.count(QStringLiteral("Refused: ")), std::size(cases) + 1);
    // The line break is not written as is, so the forged text never opens a log line of its own.
    EXPECT_FALSE(log.contains(QStringLiteral("\n06:23:35   ERROR:( forged"))) << log.toStdString();
}

TEST_F(TalvoObjectControlTest, MultipleRunPublishesHowManyObjectsWereProcessed)
{
    const struct {
        const char* name;
        std::function<void(WizardRun&)> wizard;
        QVariant result;
        qint16 processed;
    } cases[] = {
        {"cancelled on its first page", [](WizardRun& run) { run.cancelled = true; },
         QVariant(_TalvoObjectControl::canceled), 0},
        {"cancelled after three",
         [](WizardRun& run) {
             // Once the operation has started, a cancel no longer gives canceled: the result is
             // empty and the three processed objects are published.
             run.operationStarted = true;
             run.processedObjects = 3;
             run.cancelled = true;
         },
         QVariant(), 3},
        {"ran to the end",
         [](WizardRun& run) {
             run.operationStarted = true;
             run.processedObjects = 5;
         },
         QVariant(), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(c.wizard);
        // Each case installs its own wizard first, so objectsProcessed reflects only that run.
        EXPECT_EQ(control.executeWizardMultiple(actionDelete, talvo1, fiveIds, {1, 1, 1, 1, 1}), c.result);
        EXPECT_EQ(control.objectsProcessed(), c.processed);
    }
}

TEST_F(TalvoObjectControlTest, ReportsRoundTripToHtmlThroughTheStyleSheets)
{
    // Before any run, the raw report exists but is empty.
    EXPECT_TRUE(control.getRawReport()->isEmpty());
    // Copies every .xsl sheet of the source tree into the fixture's folder before any report is
    // formatted.
    for (const QString& sheet : QDir(QStringLiteral(TALVO_SOURCE_DIR "/resources/stylesheets"))
                                    .entryList({QStringLiteral("*.xsl")}))
        QFile::copy(QStringLiteral(TALVO_SOURCE_DIR "/resources/stylesheets/") + sheet, folder.filePath(sheet));

    auto report = std::make_shared<xml::XmlDocument>();
    report->load(QStringLiteral(TALVO_SOURCE_DIR "/tests/fixtures/reports/deleteObject.xml"));
    // The alias of the report's first Object node, which each formatted report must carry.
    const QString alias = report->selectSingleNode(QStringLiteral("//Object")).attribute(QStringLiteral("Alias"));

    startWith([&report](WizardRun& run) {
        run.reportDocument = report;
        // Two records, each holding the same report under xmldocReport, for the multiple run to
        // combine.
        run.objectRecords = {WizardContext(), WizardContext()};
        for (WizardContext& record : run.objectRecords)
            record.set(WizardKeys::xmldocReport, report);
        run.operationStarted = true;
        run.processedObjects = 2;
    });
    control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber);
    const QString single = control.getFormattedReport().toString();
    EXPECT_TRUE(single.contains(QStringLiteral("<html"), Qt::CaseInsensitive));
    EXPECT_TRUE(single.contains(alias)) << single.toStdString();

    control.executeWizardMultiple(actionDelete, talvo1, fiveIds.mid(0, 2), {1, 1});
    const QString several = control.getFormattedReportMultiple().toString();
    EXPECT_TRUE(several.contains(alias)) << several.toStdString();
    const xml::XmlNode combined = control.getRawReport()->documentElement();
    // The multiple run's raw report has a DeleteObjects root with one child per record, here two.
    EXPECT_EQ(combined.name(), QStringLiteral("DeleteObjects"));
    EXPECT_EQ(combined.children().size(), 2);

    // After a copy action, the control gives an empty QVariant instead of a formatted report.
    control.executeWizard(actionCopy, talvo1, objectId, objecttypeSubscriber);
    EXPECT_EQ(control.getFormattedReport(), QVariant());
}

TEST_F(TalvoObjectControlTest, EachRunStartsAfreshAndTheReportStaysUntilARunProcessesAnObject)
{
    // Gives the run a fresh report whose root names the operation, so the reports of different
    // runs can be told apart.
    const auto reportOf = [](WizardRun& run, const char* root) {
        run.reportDocument = std::make_shared<xml::XmlDocument>();
        run.reportDocument->createRoot(QLatin1String(root));
    };
    // Kept only to compare addresses with the next run's WizardRun; it is never dereferenced after
    // its run.
    WizardRun* first = nullptr;
    startWith([&](WizardRun& run) {
        first = &run;
        run.context.set(WizardKeys::DestinationSystem, QStringLiteral("TALVO2"));
        reportOf(run, "DeleteObject");
    });
    control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber);
    const std::shared_ptr<xml::XmlDocument> firstReport = control.getRawReport();
    EXPECT_EQ(firstReport->documentElement().name(), QStringLiteral("DeleteObject"));

    // A cancelled run processes nothing: the last report is still the one handed out.
    startWith([&first](WizardRun& run) {
        // Each run gets a new WizardRun whose context is empty, so the destination set above does
        // not carry over.
        EXPECT_NE(&run, first);
        EXPECT_TRUE(run.context.isEmpty());
        run.cancelled = true;
    });
    EXPECT_EQ(control.executeWizard(actionDelete, talvo1, objectId, objecttypeSubscriber), QVariant("canceled"));
    // The same shared document, not merely an equal one, is still handed out after the cancel.
    EXPECT_EQ(control.getRawReport(), firstReport);

    startWith([&](WizardRun& run) { reportOf(run, "MoveObject"); });
    control.executeWizard(actionmove, talvo1, objectId, objecttypeSubscriber);
    // A run that supplies its own report replaces the kept one.
    EXPECT_EQ(control.getRawReport()->documentElement().name(), QStringLiteral("MoveObject"));
}

TEST_F(TalvoObjectControlTest, SplashLoadsWithTheProgramNameOfTheControlsOwnTableAndNoStatus)
{
    // Loaded afresh, as at the control's first use of it; then a change of language, which
    // the host passes to the control and to every loaded window, the control's splash included.
    unloadSplash();
    // splash() loads the window afresh after the unload, as at the control's first use.
    frmSplash& window = splash();
    control.setLanguage(1033);
    // Runs the caption loader on the window for _ControlInit; the test stops here if that fails.
    ASSERT_TRUE(runCaptionLoader(window, QStringLiteral("_ControlInit")));

    // The frame's title is the program name from the control's own string table, pinned to its
    // text on the next line.
    EXPECT_EQ(window.findChild<QGroupBox*>(QStringLiteral("frame"))->title(), myLoadString(1250));
    EXPECT_EQ(myLoadString(1250), QStringLiteral("Rostavia"));
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("lblStatus"))->text().isEmpty());
    // The log must hold no entry for that error number.
    EXPECT_FALSE(newLogText().contains(QStringLiteral("Err.Number = 326"))) << newLogText().toStdString();
    // Unloaded again so later tests start without this window.
    unloadSplash();
}

} // namespace
} // namespace talvo::objectcontrol::test
