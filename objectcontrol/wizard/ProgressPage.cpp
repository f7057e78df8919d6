/*
 * Shows the pending decisions when activated and, on Next, runs the engine that carries out the
 * operation, which reports its progress back through updateStatus. onActivate on a
 * destination-serving state sets the texts, builds the action lines through RunSummary and logs
 * every context item; onNext adjusts the buttons, marks the operation started, runs the engine,
 * records any failure and moves on. Cancel and the close box act by phase: before the engine
 * starts they cancel the wizard, while it runs they only set flags read afterwards, and after it
 * the close box finishes the run.
 */
#include "objectcontrol/wizard/ProgressPage.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "objectcontrol/interface/ControlGlobals.h"
#include "objectcontrol/wizard/ActionTexts.h"
#include "objectcontrol/wizard/ReportDocument.h"
#include "objectcontrol/wizard/RunSummary.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

// The wording handed to RunSummary for decisions still to be carried out.
constexpr SummaryWording pendingWording{
    1087, 1048, 1262, 1263, {1022, 1023, 1020, 1019, 1018, 1025, 1021}, {1020, 1017, 1024, 1019, 1018, 1025}};

struct PageTexts {
    int caption;
    int title;
    int description;
};
constexpr PageTexts moveTexts{1084, 1152, 1038};
constexpr PageTexts deleteTexts{1045, 1151, 1037};

const QString dumpTag = QStringLiteral("[frmTVCProgress]dumpActionData");
// The failure text used when the engine stops before its end without giving a reason.
const QString stoppedUnexplained = QStringLiteral("The operation failed; the log says why.");

// A field of the decision log: padded with blanks to its width, then four blanks.
QString field(const QString& text, int width, bool rightAligned)
{
    // The widths only pad: a longer text is not cut, and it pushes the later fields to the right.
    return (rightAligned ? text.rightJustified(width) : text.leftJustified(width)) + QStringLiteral("    ");
}

QString decisionLogLine(const QString& key, const classTVC& decision)
{
    // The key right-aligned in 44 columns, then the name of the custom action in 34.
    QString line = field(key, 44, true) + field(objGlobals().getCustomAction(decision.nCustomAction), 34, false);
    // Actions below actionSendCallerTo log only the key and the action; from that value on, object
    // type, object id, conversation and name follow.
    if (decision.nCustomAction < MarroTVC::actionSendCallerTo)
        return line;
    return line + field(objectTypeName(decision.nObjectType), 29, true) + field(decision.strObjectId, 42, true)
           + field(decision.strConversation, 42, true) + decision.strName;
}

QString itemLogText(const QVariant& item)
{
    // contextItemText formats the item when it can; otherwise QVariant::toString gives the text.
    return contextItemText(item).value_or(item.toString());
}

} // namespace

ProgressPage::ProgressPage(WizardRun& run, std::shared_ptr<WizardEngine> engine)
    : WizardPage(run, QStringLiteral("frmTVCProgress")), m_engine(std::move(engine))
{
}

void ProgressPage::onLoad()
{
    m_status.clear();
    // The progress starts again at 0 of 100 on each load.
    m_value = 0;
    m_maximum = 100;
    m_closeRequested = false;
    setButtons({});
}

void ProgressPage::onActivate()
{
    // A state serving the source side leaves the page as it is.
    if (run().pages().servedSide() == WizardSide::Source)
        return;
    if (const PageTexts* texts = run().byAction(moveTexts, deleteTexts)) {
        setCaption(myLoadString(texts->caption));
        m_title = myLoadString(texts->title);
        m_description = myLoadString(texts->description);
    }
    step([this] { addActions(); });
    step([this] { dumpActionData(); });
    emit changed();
}

void ProgressPage::addActions()
{
    const RunSummary summary(run(), pendingWording);
    m_actions.clear();
    // The header counts every object record of the run, as none has yet been processed.
    const QString header = summary.header(static_cast<int>(run().objectRecords.size()));
    if (!header.isEmpty())
        m_actions.append(header);
    // Delete runs pass false and all others true, the flag FinishedPage derives from isMove.
    m_actions += summary.changes(!run().isDelete());
}

void ProgressPage::dumpActionData() const
{
    Routine routine(dumpTag, ErrorForm::BoundedWithStep);
    routine.run([&] {
        const QString banner(83, QLatin1Char('*'));
        for (const QString& line : {banner, QStringLiteral("Wizard Data"), banner})
            routine.log().log(line, LogLevel::Info, dumpTag);
        for (const auto& [key, item] : run().context.items().entries()) {
            routine.step([&] {
                // Items holding a classTVC are logged as decision lines, all others as key and
                // text.
                const bool decision = item.metaType() == QMetaType::fromType<classTVC>();
                routine.log().log(decision ? decisionLogLine(key, item.value<classTVC>())
                                           : field(key, 44, true) + itemLogText(item),
                                  LogLevel::Info, dumpTag);
            });
        }
    });
}

void ProgressPage::onNext()
{
    // Only a run over several objects has an object left to stop before.
    const bool several = run().multipleObjects();
    // While the engine runs, Cancel is offered only with several objects, and Help only with one.
    setButtons({.back = false, .next = false, .cancel = several, .help = !several});
    // Set before the engine runs, so that from now on Cancel marks the run cancelled and the close
    // box finishes it, rather than either cancelling the wizard.
    run().operationStarted = true;

    const EngineResult result = runEngine();
    // An engine stop without a failure text gets stoppedUnexplained, so FinishedPage then sees a
    // non-empty operationFailure.
    if (!result.reachedEnd)
        run().operationFailure = result.failure.isEmpty() ? stoppedUnexplained : result.failure;
    // A close box pressed while the engine ran ends the run as Finish does.
    if (m_closeRequested)
        run().pages().finishWizard();
    else
        run().pages().nextState();
}

EngineResult ProgressPage::runEngine()
{
    // The result starts as stoppedBy with no text and stays so when step fails, as it does without
    // an engine.
    EngineResult result = EngineResult::stoppedBy({});
    // m_engineRunning tells onCloseWindow that the engine is still working.
    m_engineRunning = true;
    step([&] {
        if (!m_engine)
            raiseFailure(unspecifiedFailureNumber, QStringLiteral("No engine performs this wizard's operation."));
        result = run().multipleObjects() ? m_engine->processObjects(run(), *this)
                                         : m_engine->processObject(run(), *this);
    });
    m_engineRunning = false;
    return result;
}

void ProgressPage::onCancel()
{
    if (run().operationStarted)
        run().cancelled = true;
    else
        run().pages().cancelWizard();
}

void ProgressPage::onCloseWindow()
{
    if (m_engineRunning)
        m_closeRequested = true;
    else if (run().operationStarted)
        run().pages().finishWizard();
    else if (!run().cancelled)
        onCancel();
}

void ProgressPage::updateStatus(const QString& strStatus, bool fIncrementProgress, std::optional<int> vMaxProgress)
{
    m_status = strStatus;
    // A given vMaxProgress replaces the maximum before the increment is tested.
    if (vMaxProgress)
        m_maximum = *vMaxProgress;
    // The value never passes the maximum: at 100 of 100 a further increment is ignored, and a new
    // maximum below the value leaves the value as it is.
    if (fIncrementProgress && m_maximum >= m_value + 1)
        ++m_value;
    emit progressed();
}

} // namespace talvo::objectcontrol
