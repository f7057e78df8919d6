#include "objectcontrol/delete/DeleteWizardStart.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/splash/frmSplash.h"
#include "objectcontrol/delete/DeleteEngine.h"
#include "objectcontrol/wizard/SourceObjectReader.h"
#include "objectcontrol/wizard/WizardPresenter.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "objectcontrol/wizard/WizardStartSupport.h"

namespace talvo::objectcontrol {
namespace {

using namespace MarroTVC;
using K = WizardKeys;

const QString startTag = QStringLiteral("[mdlDeleteObject]startDeleteObjectWizard");
const QString startMultipleTag = QStringLiteral("[mdlDeleteObject]startDeleteObjectWizardMultiple");

constexpr int gettingSubscriberDetails = 1264;
constexpr int nothingDeleted = 1294;

// Builds the delete page list: the welcome page, the decision pages (the owners page
// for a subscriber), the progress page running the delete engine and the finished page
// as the boundary. False, and the run cancelled, when it could not be built.
bool setupStates(WizardRun& run)
{
    Routine routine(QStringLiteral("[mdlDeleteObject]setupStates"), ErrorForm::Unbounded);
    bool built = false;
    routine.run([&] {
        built = routine.step([&] { setupDeleteStates(run, std::make_shared<DeleteEngine>()); });
        if (!built)
            run.cancelled = true;
    });
    return built;
}

} // namespace

void startDeleteObjectWizard(WizardRun& run, const QString& SourceSystem, const QString& ObjectId,
                             enumObjectType ObjectType, const QString& DirectoryId)
{
    Routine routine(startTag, ErrorForm::Bounded);
    routine.run([&] {
        routine.log().log(QStringLiteral("ObjectId: ") + ObjectId + QStringLiteral(" to be deleted."), LogLevel::Info,
                          startTag);
        if (!openSourceServer(run, SourceSystem, nothingDeleted, startTag))
            return;
        run.context.clear();
        SourceObjectReader reader(routine, run.sourceConnection, SourceSystem, false);
        QString dialingDomain;
        if (!reader.read({ObjectId, ObjectType, DirectoryId}, run.context, dialingDomain)) {
            run.cancelled = true;
            return;
        }
        if (setupStates(run))
            presentWizard(run);
    });
    // A start that gave up shows no page: the run ends as cancelled.
    if (!run.pages().hasStarted())
        run.cancelled = true;
}

void startDeleteObjectWizardMultiple(WizardRun& run, const QString& SourceSystem, const QStringList& ObjectId,
                                     const QList<qint32>& ObjectType, const std::optional<QStringList>& DirectoryId)
{
    Routine routine(startMultipleTag, ErrorForm::BoundedWithStep);
    frmSplash& progress = splash();
    routine.run([&] {
        if (ObjectId.isEmpty() || !openSourceServer(run, SourceSystem, nothingDeleted, startMultipleTag))
            return;
        run.context.clear();
        run.context.set(K::MultipleSubscribers, QStringLiteral("1"));
        run.context.set(K::SourceSystem, SourceSystem);
        const qsizetype count = ObjectId.size();
        run.objectRecords = QList<WizardContext>(count);

        progress.splashOn(myLoadString(gettingSubscriberDetails));
        progress.setMaxProgress(static_cast<qint32>(count));
        SourceObjectReader reader(routine, run.sourceConnection, SourceSystem, false);
        QString dialingDomain;
        for (qsizetype i = 0; i < count; ++i) {
            progress.setCurrentProgress(static_cast<qint32>(i + 1));
            const RequestedObject object{ObjectId.at(i), ObjectType.value(i),
                                         DirectoryId ? DirectoryId->value(i) : QString()};
            if (!reader.read(object, run.objectRecords[i], dialingDomain)) {
                routine.log().log(QStringLiteral("Subscriber %1 with the directory id %2 was not found on %3; the "
                                                 "delete of the selection is cancelled.")
                                      .arg(object.id, object.directoryId, SourceSystem),
                                  LogLevel::Error, startMultipleTag);
                run.cancelled = true;
                return;
            }
        }
        const bool built = setupStates(run);
        progress.splashOff();
        if (built)
            presentWizard(run);
    });
    progress.splashOff();
    if (!run.pages().hasStarted())
        run.cancelled = true;
}

} // namespace talvo::objectcontrol
