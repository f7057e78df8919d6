#pragma once

#include "common/util/Dictionary.h"
#include "objectcontrol/interface/MarroTVC.h"
#include "platform/database/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace talvo::xml {
class XmlDocument;
}

namespace talvo::objectcontrol {

// The state the whole control shares: one set per process, used by the control, the
// wizard pages and the move and delete engines on the host's thread.
struct ControlGlobals {
    // Name tables and defaults, set afresh by initGlobalVariables.

    // English type name -> subscriber type code, in a fixed order.
    Dictionary subscriberTypes;
    // By enumWizardActions.
    QStringList actionNames;
    // By enumObjectType, 0 to 100; types without a name have an empty text.
    QStringList objectTypeNames;
    // The name of each server's recorded-file share.
    QString strStreamFilesShare;
    qint16 nFailedCount = 0;
    bool fCancelled = false;

    // The run in progress, or the last one.
    bool fWizardRunning = false;
    bool fOperationStarted = false;
    bool fMultipleObjects = false;
    MarroTVC::enumWizardActions currentAction = MarroTVC::actionmove;
    // One dictionary per object of a run over several objects.
    QList<Dictionary> objectRecords;
    // The wizard context of the run.
    Dictionary wizardValues;
    qint16 nProcessedObjects = 0;
    std::shared_ptr<xml::XmlDocument> reportDocument;

    // The databases of the run's source and destination servers.
    db::Connection cnSourceSystem;
    db::Connection cnDestinationSystem;
};

ControlGlobals& controlGlobals();

// Builds the name tables and defaults of controlGlobals(); each control instance calls it
// when it is made, so a second instance finds the same values. The run state is left alone.
void initGlobalVariables();

} // namespace talvo::objectcontrol
