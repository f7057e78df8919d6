#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace talvo::objectcontrol {

class WizardEngine;
class WizardPage;
class WizardRun;

// The pages that decide what becomes of what refers to the object on the source; the
// owners page stands in a list only when the object (the first of several) is a
// subscriber.
struct SourceDecisionPages {
    std::shared_ptr<WizardPage> callerInput;
    std::shared_ptr<WizardPage> afterMessage;
    std::shared_ptr<WizardPage> greetings;
    std::shared_ptr<WizardPage> subscriberExit;
    std::shared_ptr<WizardPage> directoryHandler;
    std::shared_ptr<WizardPage> ownersRecipients;
};

// The pages of the move wizard. Its first four decision pages stand again on the
// destination side.
struct MoveWizardPages {
    std::shared_ptr<WizardPage> welcome;
    std::shared_ptr<WizardPage> destination;
    SourceDecisionPages decisions;
    std::shared_ptr<WizardPage> transition;
    std::shared_ptr<WizardPage> classOfService;
    std::shared_ptr<WizardPage> schedules;
    std::shared_ptr<WizardPage> progress;
    std::shared_ptr<WizardPage> finished;
};

// The pages of the delete wizard; its finished page is the boundary.
struct DeleteWizardPages {
    std::shared_ptr<WizardPage> welcome;
    SourceDecisionPages decisions;
    std::shared_ptr<WizardPage> progress;
    std::shared_ptr<WizardPage> finished;
};

// Build the run's page list: 17 states for a subscriber's move (16 without the owners
// page) with the transition page as boundary; 9 for a subscriber's delete (8 without).
void buildMovePageList(WizardRun& run, const MoveWizardPages& pages);
void buildDeletePageList(WizardRun& run, const DeleteWizardPages& pages);

// Makes the pages on which the administrator decides what becomes of what refers to
// the object; tests put pages of their own in place of the real ones.
using DecisionPagesMaker = std::function<SourceDecisionPages(WizardRun& run)>;
void setDecisionPagesMaker(std::optional<DecisionPagesMaker> maker);

// The page lists of this build's pages, each with its window, the progress page
// running the engine: what a start routine builds once it has filled the run.
void setupMoveStates(WizardRun& run, std::shared_ptr<WizardEngine> engine);
void setupDeleteStates(WizardRun& run, std::shared_ptr<WizardEngine> engine);

} // namespace talvo::objectcontrol
