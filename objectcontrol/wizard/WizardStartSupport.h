#pragma once

#include "objectcontrol/wizard/SourceObjectReader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace talvo::objectcontrol {

class WizardRun;

// Logs why a wizard could not start and tells the administrator.
void tellStartFailure(const QString& text, const QString& routineTag);

// What sets one wizard's start routines apart from the other's.
struct WizardStartPlan {
    // The log tags of the start for one object, for several and of the page list's build.
    QString singleTag;
    QString multipleTag;
    QString setupTag;
    // The end of the single start's first log line, after the object's id.
    QString startLineEnd;
    // The text that ends the message of a source server that cannot be reached.
    int nothingDoneText = 0;
    // The reader also takes the keys a move needs.
    bool withMoveKeys = false;
    // Builds the run's page list from the objects read; a failure is raised.
    std::function<void(WizardRun& run)> setupStates;
    // A subscriber is not on the server: one of several (several) or the run's one.
    std::function<void(const RequestedObject& object, const QString& server, const QString& routineTag,
                       bool several)>
        objectNotFound;
};

// A wizard's start for one object: opens the source server's database, reads the object
// into the run's context, builds the page list and shows it; returns when the wizard has
// ended. A start that cannot go on (the database cannot be opened, the subscriber is not
// on the server, the page list cannot be built) leaves the run cancelled, without a page
// shown.
void startWizardForObject(WizardRun& run, const WizardStartPlan& plan, const QString& server,
                          const RequestedObject& object);
// The same for several objects, read into run.objectRecords in the host's order under
// the progress splash; one subscriber that is not on the server cancels the whole run.
void startWizardForObjects(WizardRun& run, const WizardStartPlan& plan, const QString& server,
                           const QStringList& objectIds, const QList<qint32>& objectTypes,
                           const std::optional<QStringList>& directoryIds);

} // namespace talvo::objectcontrol
