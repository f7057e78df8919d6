/*
 * Holds the start logic shared by the move and delete wizards. Each start wraps its work in a
 * Routine tagged from the plan, which handles failures raised inside. The steps run in a fixed
 * order: open the source database, clear the context, read the object or objects, build the page
 * list through the plan, then present it. Any return before presentWizard leaves the page list
 * unstarted, and that is what marks the run cancelled afterwards. The plan's callbacks supply what
 * differs between the two wizards: the page list build and the report of an object that was not
 * found.
 */
#include "objectcontrol/wizard/WizardStartSupport.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/module/Module.h"
#include "common/splash/frmSplash.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/WizardPresenter.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "platform/MessageBoxService.h"

namespace talvo::objectcontrol {

namespace {

using K = WizardKeys;

constexpr int errorConnectingTo = 1058;
constexpr int gettingSubscriberDetails = 1264;

// The build runs in its own routine with the Unbounded form. built takes what step returns and
// stays false if the routine never runs the lambda.
bool setupStates(WizardRun& run, const WizardStartPlan& plan)
{
    Routine routine(plan.setupTag, ErrorForm::Unbounded);
    bool built = false;
    routine.run([&] { built = routine.step([&] { plan.setupStates(run); }); });
    return built;
}

// Opens the source server's database for the run; when it cannot be opened the
// administrator is told, ending with the text numbered nothingDoneText.
bool openSourceServer(WizardRun& run, const QString& server, int nothingDoneText, const QString& routineTag)
{
    // On failure the message is the connecting text, the server name and the closing text, joined
    // with nothing added between them.
    if (openTalvoDB(run.sourceConnection, server))
        return true;
    tellStartFailure(myLoadString(errorConnectingTo) + server + myLoadString(nothingDoneText), routineTag);
    return false;
}

} // namespace

// The text is logged at Error level under the tag before the exclamation box, titled with the
// module name, is requested.
void tellStartFailure(const QString& text, const QString& routineTag)
{
    oLog().log(text, LogLevel::Error, routineTag);
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = Module::name();
    request.icon = platform::MessageIcon::Exclamation;
    platform::MessageBoxService::ask(request);
}


void startWizardForObject(WizardRun& run, const WizardStartPlan& plan, const QString& server,
                          const RequestedObject& object)
{
    Routine routine(plan.singleTag, ErrorForm::Bounded);
    routine.run([&] {
        routine.log().log(QStringLiteral("ObjectId: ") + object.id + plan.startLineEnd, LogLevel::Info,
                          plan.singleTag);
        if (!openSourceServer(run, server, plan.nothingDoneText, plan.singleTag))
            return;
        // The reader fills a cleared context, so no earlier keys remain beside the object's.
        run.context.clear();
        SourceObjectReader reader(routine, run.sourceConnection, server, plan.withMoveKeys);
        QString dialingDomain;
        if (!reader.read(object, run.context, dialingDomain)) {
            // Passing false tells the callback that the run's only object is missing.
            plan.objectNotFound(object, server, plan.singleTag, false);
            return;
        }
        oLog().dumpDictionary(run.context.items(), plan.singleTag);
        // The page list is presented only when it was built, and the call returns when the wizard
        // has ended.
        if (setupStates(run, plan))
            presentWizard(run);
    });
    // A start that gave up has shown no page: the run ends as cancelled.
    if (!run.pages().hasStarted())
        run.cancelled = true;
}

void startWizardForObjects(WizardRun& run, const WizardStartPlan& plan, const QString& server,
                           const QStringList& objectIds, const QList<qint32>& objectTypes,
                           const std::optional<QStringList>& directoryIds)
{
    Routine routine(plan.multipleTag, ErrorForm::BoundedWithStep);
    // The splash is taken outside the routine so it can be switched off after the routine,
    // whichever way it exits.
    frmSplash& progress = splash();
    routine.run([&] {
        // An empty id list returns before the database is opened, leaving the run cancelled.
        if (objectIds.isEmpty() || !openSourceServer(run, server, plan.nothingDoneText, plan.multipleTag))
            return;
        run.context.clear();
        // Keys shared by all objects go in the context, while each object's own keys go in its
        // record.
        run.context.set(K::MultipleSubscribers, QStringLiteral("1"));
        run.context.set(K::SourceSystem, server);
        const qsizetype count = objectIds.size();
        // One fresh record per id replaces the single default record.
        run.objectRecords = QList<WizardContext>(count);

        progress.splashOn(myLoadString(gettingSubscriberDetails));
        progress.setMaxProgress(static_cast<qint32>(count));
        SourceObjectReader reader(routine, run.sourceConnection, server, plan.withMoveKeys);
        QString dialingDomain;
        for (qsizetype i = 0; i < count; ++i) {
            progress.setCurrentProgress(static_cast<qint32>(i + 1));
            // QList::value yields 0 for a missing type and an empty string for a missing directory
            // id, so shorter lists are tolerated.
            const RequestedObject object{objectIds.at(i), objectTypes.value(i),
                                         directoryIds ? directoryIds->value(i) : QString()};
            // Reading stops at the first object that is not found. The records already read stay
            // in place, but the run ends cancelled.
            if (!reader.read(object, run.objectRecords[i], dialingDomain)) {
                plan.objectNotFound(object, server, plan.multipleTag, true);
                return;
            }
        }
        // The splash is switched off before presenting, so it is gone before the first page
        // appears.
        const bool built = setupStates(run, plan);
        progress.splashOff();
        if (built)
            presentWizard(run);
    });
    // This covers every return inside the routine that came before the earlier splashOff.
    progress.splashOff();
    if (!run.pages().hasStarted())
        run.cancelled = true;
}

} // namespace talvo::objectcontrol
