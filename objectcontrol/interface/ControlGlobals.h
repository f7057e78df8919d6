#pragma once

#include "common/util/Dictionary.h"

#include <QString>
#include <QStringList>

namespace talvo::objectcontrol {

// The state the whole control shares: one set per process, on the host's thread.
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

    // A wizard of the control runs; a second start is refused meanwhile. Everything
    // else of a run is the run's own (WizardRun).
    bool fWizardRunning = false;
};

ControlGlobals& controlGlobals();

// Builds the name tables and defaults of controlGlobals(); each control instance calls it
// when it is made, so a second instance finds the same values. A running wizard is left alone.
void initGlobalVariables();

} // namespace talvo::objectcontrol
