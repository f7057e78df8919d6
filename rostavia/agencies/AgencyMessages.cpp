#include "rostavia/agencies/AgencyMessages.h"

namespace talvo::rostavia {

platform::MessageAnswer tellAdministrator(const QString& text, const QString& title, platform::MessageIcon icon,
                                          platform::MessageButtons buttons)
{
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = title;
    request.icon = icon;
    request.buttons = buttons;
    return platform::MessageBoxService::ask(request);
}

} // namespace talvo::rostavia
