/*
 * Builds each object-choosing page through its window class and gives the two destination list
 * pages their fixed list settings.
 */
#include "objectcontrol/pages/ObjectChoicePages.h"

#include "objectcontrol/pages/frmDestinationList.h"
#include "objectcontrol/pages/frmOwnersRecipients.h"

namespace talvo::objectcontrol {

std::shared_ptr<OwnersRecipientsPage> makeOwnersRecipientsPage(WizardRun& run)
{
    return makePage<frmOwnersRecipients>(run);
}

std::shared_ptr<DestinationListPage> makeClassOfServicePage(WizardRun& run)
{
    // Both list pages share DestinationListPage; only the window class and the list settings
    // differ.
    return makePage<frmCOS>(run, DestinationList::classesOfService);
}

std::shared_ptr<DestinationListPage> makeSchedulePage(WizardRun& run)
{
    return makePage<frmSchedules>(run, DestinationList::schedules);
}

} // namespace talvo::objectcontrol
