/*
 * Makes the control's syncer with the shared log and a callback that looks up the status window's
 * progress bar each time the syncer calls it.
 */
#include "importcontrol/control/ControlSyncer.h"

#include "common/log/classLog.h"
#include "importcontrol/control/frmStatus.h"

namespace talvo::importcontrol {

std::unique_ptr<sync::Syncer> newControlSyncer(const sync::SyncComponentFactory& createComponent)
{
    return std::make_unique<sync::Syncer>(oLog(), createComponent, [] { return frmStatus::instance().progressBar; });
}

} // namespace talvo::importcontrol
