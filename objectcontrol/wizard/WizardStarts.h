#pragma once

#include "objectcontrol/interface/MarroTVC.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace talvo::objectcontrol {

class WizardRun;

// The start routines of the move and delete wizards. Each is given the control's new
// run, fills its context, builds its page list, shows it (presentWizard) and returns
// when the wizard has ended; a wizard that ends without doing its work sets the run's
// cancelled flag.
struct WizardStarts {
    using One = std::function<void(WizardRun& run, const QString& SourceSystem, const QString& ObjectId,
                                   MarroTVC::enumObjectType ObjectType, const QString& DirectoryId)>;
    using Several =
        std::function<void(WizardRun& run, const QString& SourceSystem, const QStringList& ObjectId,
                           const QList<qint32>& ObjectType, const std::optional<QStringList>& DirectoryId)>;

    One startMoveObjectWizard;
    Several startMoveObjectWizardMultiple;
    One startDeleteObjectWizard;
    Several startDeleteObjectWizardMultiple;
};

// The start routines in use: this build's own unless a test has put others in place.
const WizardStarts& wizardStarts();
// Nullopt puts this build's own back.
void setWizardStarts(std::optional<WizardStarts> starts);

} // namespace talvo::objectcontrol
