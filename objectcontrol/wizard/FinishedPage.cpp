/*
 * Builds the closing texts of the move and delete wizards each time the page is activated.
 * initText picks the caption and the body by action and by outcome, and displayActionsTaken writes
 * the summary from the run's counts, failures, warnings and changes through RunSummary. Finish,
 * Cancel and the close box all call nextState.
 */
#include "objectcontrol/wizard/FinishedPage.h"

#include "common/localize/Localize.h"
#include "objectcontrol/wizard/RunSummary.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

constexpr int stoppedBefore = 1274;
constexpr int stoppedOnFailure = 1275;
constexpr int someNotProcessed = 1296;
constexpr int notProcessed = 1297;
constexpr int warningLabel = 1320;

// The wording handed to RunSummary for decisions carried out; ProgressPage hands it
// pendingWording, of the same shape, for decisions still to come.
constexpr SummaryWording doneWording{
    1086, 1047, 1256, 1258, {1030, 1031, 1029, 1028, 1027, 1025, 1021}, {1029, 1026, 1032, 1028, 1027, 1025}};

struct WizardTexts {
    int caption;
    int finished;
    int oneObject;
    int severalObjects;
};
// Text identifiers per wizard; byAction picks the move set or the delete set.
constexpr WizardTexts moveTexts{1085, 1165, 1150, 1253};
constexpr WizardTexts deleteTexts{1046, 1164, 1149, 1254};

} // namespace

FinishedPage::FinishedPage(WizardRun& run) : WizardPage(run, QStringLiteral("frmFinished")) {}

void FinishedPage::onLoad()
{
    setButtons({.back = false, .next = true, .cancel = false, .help = true});
}

void FinishedPage::onActivate()
{
    step([this] { initText(); });
    step([this] { displayActionsTaken(); });
    emit changed();
    emit nextFocusRequested();
}

void FinishedPage::initText()
{
    const WizardTexts* texts = run().byAction(moveTexts, deleteTexts);
    // When byAction yields none, the caption and the texts stay as they were.
    if (texts == nullptr)
        return;
    setCaption(myLoadString(texts->caption));
    m_finished = myLoadString(texts->finished);
    // An operation failure outranks failed objects, which in turn outrank the success text for one
    // or for several objects.
    if (!run().operationFailure.isEmpty())
        m_body = myLoadString(stoppedOnFailure);
    else if (!run().failedObjects.isEmpty())
        m_body = myLoadString(someNotProcessed);
    else
        m_body = myLoadString(run().multipleObjects() ? texts->severalObjects : texts->oneObject);
}

void FinishedPage::displayActionsTaken()
{
    const WizardRun& done = run();
    // A run cancelled while the engine worked counts the objects it processed.
    const int reached = done.cancelled && done.operationStarted ? done.processedObjects
                                                                : static_cast<int>(done.objectRecords.size());
    // A run cancelled after 3 of 10 objects, one of them failed, gives 3 - 1 = 2 processed;
    // without the cancel, all 10 records count, giving 9.
    const int processed = reached - static_cast<int>(done.failedObjects.size());
    QStringList failures;
    for (const QString& failure : done.failedObjects)
        failures.append(myLoadString(notProcessed) + failure);
    // When no object was processed, there is nothing carried out to sum up.
    if (processed <= 0 && !failures.isEmpty()) {
        m_summary = failures.join(QLatin1Char('\n')) + QLatin1Char('\n');
        return;
    }
    const RunSummary summary(done, doneWording);
    QStringList lines{summary.header(processed)};
    // The lines follow in this order: header, stop reason, objects not processed, warnings, then
    // the changes of the run.
    if (!done.operationFailure.isEmpty())
        lines.append(myLoadString(stoppedBefore) + done.operationFailure);
    lines += failures;
    for (const QString& warning : done.objectWarnings)
        lines.append(myLoadString(warningLabel) + warning);
    lines += summary.changes(done.isMove());
    m_summary = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void FinishedPage::onNext()
{
    run().pages().nextState();
}

void FinishedPage::onCancel()
{
    onNext();
}

void FinishedPage::onCloseWindow()
{
    onNext();
}

} // namespace talvo::objectcontrol
