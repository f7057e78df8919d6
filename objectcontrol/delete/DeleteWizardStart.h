#pragma once

#include "objectcontrol/interface/MarroTVC.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvo::objectcontrol {

class WizardRun;

// The delete wizard's start for one object: opens the source server's database, reads
// the object into the run's context, builds the delete page list and shows it; returns
// when the wizard has ended. A subscriber is found by its directory id. The run is
// cancelled, without a page shown, when the subscriber is not on the server or when the
// database cannot be opened (the administrator is told).
void startDeleteObjectWizard(WizardRun& run, const QString& SourceSystem, const QString& ObjectId,
                             MarroTVC::enumObjectType ObjectType, const QString& DirectoryId);
// The same for several objects, read into run.objectRecords in the host's order under
// the progress splash; one subscriber that is not on the server cancels the whole run.
void startDeleteObjectWizardMultiple(WizardRun& run, const QString& SourceSystem, const QStringList& ObjectId,
                                     const QList<qint32>& ObjectType, const std::optional<QStringList>& DirectoryId);

} // namespace talvo::objectcontrol
