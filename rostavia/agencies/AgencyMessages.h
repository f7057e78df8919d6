#pragma once

#include "platform/MessageBoxService.h"

#include <QString>

namespace talvo::rostavia {

// Shows a message box of the agency work; returns the administrator's answer.
platform::MessageAnswer tellAdministrator(const QString& text, const QString& title, platform::MessageIcon icon,
                                          platform::MessageButtons buttons = platform::MessageButtons::Ok);

} // namespace talvo::rostavia
