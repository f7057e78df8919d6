#pragma once

#include "objectcontrol/interface/MarroTVC.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace talvo::objectcontrol {

// The start routines of the move and delete wizards. Each fills the wizard context,
// shows the wizard's pages and returns when the wizard has ended; a wizard that ends
// without doing its work sets fCancelled.
struct WizardStarts {
    using One = std::function<void(const QString& SourceSystem, const QString& ObjectId,
                                   MarroTVC::enumObjectType ObjectType, const QString& DirectoryId)>;
    using Several = std::function<void(const QString& SourceSystem, const QStringList& ObjectId,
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
