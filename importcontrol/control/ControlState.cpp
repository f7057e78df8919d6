/*
 * Hands out the single process-wide state, made at its first use.
 */
#include "importcontrol/control/ControlState.h"

namespace talvo::importcontrol {

ControlState& controlState()
{
    static ControlState state;
    return state;
}

} // namespace talvo::importcontrol
