#pragma once

#include "common/sync/Syncer.h"

#include <memory>

namespace talvo::importcontrol {

// The control's wrapper of the Talvo server's synchronisation component (classSyncer),
// which nothing in the control makes: it drives the component of the server on this
// computer, and each synchronisation shows its progress on the bar of the status window,
// which it makes without showing it.
std::unique_ptr<sync::Syncer> newControlSyncer(
    const sync::SyncComponentFactory& createComponent = sync::createInstalledFerrosync);

} // namespace talvo::importcontrol
