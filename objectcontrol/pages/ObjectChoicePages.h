#pragma once

#include "objectcontrol/pages/DestinationListPage.h"
#include "objectcontrol/pages/OwnersRecipientsPage.h"

#include <memory>

namespace talvo::objectcontrol {

class WizardRun;

// The pages of a run's page list that choose objects, each with its window: the new
// owner and recipient on the source server (both wizards, for a subscriber), and the
// class of service and schedule on the destination server (the move).
std::shared_ptr<OwnersRecipientsPage> makeOwnersRecipientsPage(WizardRun& run);
std::shared_ptr<DestinationListPage> makeClassOfServicePage(WizardRun& run);
std::shared_ptr<DestinationListPage> makeSchedulePage(WizardRun& run);

} // namespace talvo::objectcontrol
