#pragma once

namespace talvo::objectcontrol {

class WizardRun;

// The moved subscriber on the source server as it stands now. Another administrator, or
// the server itself, may change or remove it between the wizard's reading and the move,
// or while the move runs: the move reads it again before it relies on it.
enum class SourceSubscriberState {
    // There, with the alias, names and primary extension that the wizard read.
    AsRead,
    // There, but one of those differs now.
    Changed,
    // Not on the source.
    Gone,
    // The source could not be asked; the failure is logged.
    Unreadable,
};

// Reads the row of the context's subscriber (ObjectId) on the source and compares it
// with the context.
SourceSubscriberState readSourceSubscriber(const WizardRun& run);

// The same inside a transaction on the source, holding the rows read until it ends, so
// that no change can land between this reading and what the transaction does next.
// Never Unreadable: a source that cannot be asked is raised.
SourceSubscriberState readSourceSubscriberHeld(const WizardRun& run);

inline bool sourceHoldsSubscriber(SourceSubscriberState state)
{
    return state == SourceSubscriberState::AsRead || state == SourceSubscriberState::Changed;
}

} // namespace talvo::objectcontrol
