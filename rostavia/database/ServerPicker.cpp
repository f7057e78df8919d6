/*
 * Keeps the one installed server picker in a function-local static; setServerPicker replaces it
 * and serverPicker returns a reference to it.
 */
#include "rostavia/database/ServerPicker.h"

namespace talvo::rostavia {
namespace {

ServerPicker& installedPicker()
{
    static ServerPicker picker;
    return picker;
}

} // namespace

void setServerPicker(ServerPicker picker)
{
    installedPicker() = std::move(picker);
}

const ServerPicker& serverPicker()
{
    return installedPicker();
}

} // namespace talvo::rostavia
