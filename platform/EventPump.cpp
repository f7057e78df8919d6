/*
 * pump processes pending events only when an application object exists, then calls the installed
 * hook; setHook replaces the hook, and an empty one turns it off.
 */
#include "platform/EventPump.h"

#include <QCoreApplication>

namespace talvo::platform {
namespace {

EventPump::Hook& installedHook()
{
    static EventPump::Hook hook;
    return hook;
}

} // namespace

void EventPump::pump()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
    if (installedHook())
        installedHook()();
}

void EventPump::setHook(Hook hook)
{
    installedHook() = std::move(hook);
}

} // namespace talvo::platform
