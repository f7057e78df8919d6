#pragma once

#include "objectcontrol/interface/MarroTVC.h"
#include "objectcontrol/move/MoveEngine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace talvo::objectcontrol {

class WizardRun;

// What the move wizard is put together from besides the frame.
struct MoveWizardParts {
    // Builds the run's move page list, its progress page running the engine.
    std::function<void(WizardRun& run, std::shared_ptr<WizardEngine> engine)> setupStates;
    // Takes a moved subscriber off the source server.
    SourceRemoval removeFromSource;
};

// This build's parts: the move page list of the real pages, and the delete engine taking
// the subscriber off the source without directory synchronisation.
const MoveWizardParts& moveWizardParts();

// The move wizard's start for one object: opens the source server's database, reads the
// object into the run's context (a subscriber by its directory id), builds the move page
// list and shows it; returns when the wizard has ended. A start that cannot go on (the
// database cannot be opened, the subscriber is not on the server) tells the
// administrator why and leaves the run cancelled, without a page shown.
void startMoveObjectWizard(WizardRun& run, const QString& SourceSystem, const QString& ObjectId,
                           MarroTVC::enumObjectType ObjectType, const QString& DirectoryId,
                           const MoveWizardParts& parts);
// The same for several subscribers, read into run.objectRecords in the host's order
// under the progress splash; one subscriber that is not on the server cancels the run.
void startMoveObjectWizardMultiple(WizardRun& run, const QString& SourceSystem, const QStringList& ObjectId,
                                   const QList<qint32>& ObjectType, const std::optional<QStringList>& DirectoryId,
                                   const MoveWizardParts& parts);

} // namespace talvo::objectcontrol
