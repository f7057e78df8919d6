#include "objectcontrol/move/MoveWizardStart.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/splash/frmSplash.h"
#include "objectcontrol/delete/DeleteEngine.h"
#include "objectcontrol/wizard/SourceObjectReader.h"
#include "objectcontrol/wizard/WizardPageLists.h"
#include "objectcontrol/wizard/WizardPresenter.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "objectcontrol/wizard/WizardStartSupport.h"

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

const QString startTag = QStringLiteral("[mdlMoveObject]startMoveObjectWizard");
const QString startMultipleTag = QStringLiteral("[mdlMoveObject]startMoveObjectWizardMultiple");

constexpr int gettingSubscriberDetails = 1264;
constexpr int nothingMoved = 1314;
constexpr int subscriberNotFound = 1316;

bool readObject(SourceObjectReader& reader, const RequestedObject& object, WizardContext& keys, QString& dialingDomain,
                const QString& server, const QString& routineTag)
{
    if (reader.read(object, keys, dialingDomain))
        return true;
    tellStartFailure(myLoadString(subscriberNotFound).arg(object.id, object.directoryId, server), routineTag);
    return false;
}

bool setupStates(WizardRun& run, const MoveWizardParts& parts)
{
    Routine routine(QStringLiteral("[mdlMoveObject]setupStates"), ErrorForm::Unbounded);
    bool built = false;
    routine.run([&] {
        built = routine.step([&] { parts.setupStates(run, std::make_shared<MoveEngine>(parts.removeFromSource)); });
    });
    return built;
}

} // namespace

const MoveWizardParts& moveWizardParts()
{
    static const MoveWizardParts parts{&setupMoveStates, [](WizardRun& run, ProgressReporter& progress) {
                                           std::shared_ptr<xml::XmlDocument> report;
                                           const DeleteOutcome outcome = deleteObject(run, &progress, false, report);
                                           return outcome.deleted ? QString() : outcome.failure;
                                       }};
    return parts;
}

void startMoveObjectWizard(WizardRun& run, const QString& SourceSystem, const QString& ObjectId,
                           MarroTVC::enumObjectType ObjectType, const QString& DirectoryId,
                           const MoveWizardParts& parts)
{
    Routine routine(startTag, ErrorForm::Bounded);
    routine.run([&] {
        routine.log().log(QStringLiteral("ObjectId: ") + ObjectId + QStringLiteral(" to be moved."), LogLevel::Info,
                          startTag);
        if (!openSourceServer(run, SourceSystem, nothingMoved, startTag))
            return;
        run.context.clear();
        SourceObjectReader reader(routine, run.sourceConnection, SourceSystem, true);
        QString dialingDomain;
        if (!readObject(reader, {ObjectId, ObjectType, DirectoryId}, run.context, dialingDomain, SourceSystem,
                        startTag))
            return;
        oLog().dumpDictionary(run.context.items(), startTag);
        if (setupStates(run, parts))
            presentWizard(run);
    });
    // A start that gave up has shown no page: the run ends as cancelled.
    if (!run.pages().hasStarted())
        run.cancelled = true;
}

void startMoveObjectWizardMultiple(WizardRun& run, const QString& SourceSystem, const QStringList& ObjectId,
                                   const QList<qint32>& ObjectType, const std::optional<QStringList>& DirectoryId,
                                   const MoveWizardParts& parts)
{
    Routine routine(startMultipleTag, ErrorForm::BoundedWithStep);
    frmSplash& progress = splash();
    routine.run([&] {
        if (ObjectId.isEmpty() || !openSourceServer(run, SourceSystem, nothingMoved, startMultipleTag))
            return;
        run.context.clear();
        run.context.set(K::MultipleSubscribers, QStringLiteral("1"));
        const qsizetype count = ObjectId.size();
        run.objectRecords = QList<WizardContext>(count);
        progress.splashOn(myLoadString(gettingSubscriberDetails));
        progress.setMaxProgress(static_cast<qint32>(count));
        SourceObjectReader reader(routine, run.sourceConnection, SourceSystem, true);
        QString dialingDomain;
        for (qsizetype i = 0; i < count; ++i) {
            progress.setCurrentProgress(static_cast<qint32>(i + 1));
            const RequestedObject object{ObjectId.at(i), ObjectType.value(i),
                                         DirectoryId ? DirectoryId->value(i) : QString()};
            if (!readObject(reader, object, run.objectRecords[i], dialingDomain, SourceSystem, startMultipleTag))
                return;
        }
        const bool built = setupStates(run, parts);
        progress.splashOff();
        if (built)
            presentWizard(run);
    });
    progress.splashOff();
    if (!run.pages().hasStarted())
        run.cancelled = true;
}

} // namespace talvo::objectcontrol
