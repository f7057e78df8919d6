#pragma once

#include <memory>

namespace talvo::objectcontrol {

class WizardPage;
class WizardRun;

// The pages of the move wizard. The decision pages stand on both sides but the
// directory handler's; the owners page only when the object (the first of several) is
// a subscriber.
struct MoveWizardPages {
    std::shared_ptr<WizardPage> welcome;
    std::shared_ptr<WizardPage> destination;
    std::shared_ptr<WizardPage> callerInput;
    std::shared_ptr<WizardPage> afterMessage;
    std::shared_ptr<WizardPage> greetings;
    std::shared_ptr<WizardPage> subscriberExit;
    std::shared_ptr<WizardPage> directoryHandler;
    std::shared_ptr<WizardPage> ownersRecipients;
    std::shared_ptr<WizardPage> transition;
    std::shared_ptr<WizardPage> classOfService;
    std::shared_ptr<WizardPage> schedules;
    std::shared_ptr<WizardPage> progress;
    std::shared_ptr<WizardPage> finished;
};

// The pages of the delete wizard, on the source side up to the progress page; the
// finished page is its boundary.
struct DeleteWizardPages {
    std::shared_ptr<WizardPage> welcome;
    std::shared_ptr<WizardPage> callerInput;
    std::shared_ptr<WizardPage> afterMessage;
    std::shared_ptr<WizardPage> greetings;
    std::shared_ptr<WizardPage> subscriberExit;
    std::shared_ptr<WizardPage> directoryHandler;
    std::shared_ptr<WizardPage> ownersRecipients;
    std::shared_ptr<WizardPage> progress;
    std::shared_ptr<WizardPage> finished;
};

// Build the run's page list: 17 states for a subscriber's move (16 without the owners
// page) with the transition page as boundary; 9 for a subscriber's delete (8 without).
void buildMovePageList(WizardRun& run, const MoveWizardPages& pages);
void buildDeletePageList(WizardRun& run, const DeleteWizardPages& pages);

} // namespace talvo::objectcontrol
