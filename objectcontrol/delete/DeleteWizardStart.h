#pragma once

#include "objectcontrol/interface/MarroTVC.h"
#include "objectcontrol/wizard/WizardPageLists.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace talvo::objectcontrol {

class WizardRun;

// The delete wizard's start for one object: opens the source server's database, reads
// the object into the run's context, builds the delete page list and shows it; returns
// when the wizard has ended. A subscriber is found by its directory id. The run is
// cancelled, without a page shown, when the subscriber is not on the server, when the
// database cannot be opened (the administrator is told) or when this build has no
// decision pages.
void startDeleteObjectWizard(WizardRun& run, const QString& SourceSystem, const QString& ObjectId,
                             MarroTVC::enumObjectType ObjectType, const QString& DirectoryId);
// The same for several objects, read into run.objectRecords in the host's order under
// the progress splash; one subscriber that is not on the server cancels the whole run.
void startDeleteObjectWizardMultiple(WizardRun& run, const QString& SourceSystem, const QStringList& ObjectId,
                                     const QList<qint32>& ObjectType, const std::optional<QStringList>& DirectoryId);

// Makes the pages on which the administrator decides what becomes of what refers to
// the object.
using DecisionPagesMaker = std::function<SourceDecisionPages(WizardRun& run)>;
// The maker the delete wizard takes its decision pages from; without one the wizard
// says that they are not part of this build. Nullopt takes it away.
void setDecisionPagesMaker(std::optional<DecisionPagesMaker> maker);

} // namespace talvo::objectcontrol
