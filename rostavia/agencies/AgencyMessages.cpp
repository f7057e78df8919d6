/*
 * Builds agency message boxes, passes them to MessageBoxService::ask and returns the answer.
 */
#include "rostavia/agencies/AgencyMessages.h"

#include "common/localize/Localize.h"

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

void tellSubscriberCountRefusal(int subscribers, const SubscriberCountRefusal& refusal, const QString& named)
{
    // Only a count of exactly 1 picks the single texts, and any other count, 0 included, picks the
    // several texts. For example, 3 gives several + "3" + severalTail, a paragraph break, then
    // severalAdvice, under the title text followed by named.
    const bool one = subscribers == 1;
    tellAdministrator(myLoadString(one ? refusal.single : refusal.several) + QString::number(subscribers)
                          + myLoadString(one ? refusal.singleTail : refusal.severalTail) + paragraphBreak
                          + myLoadString(one ? refusal.singleAdvice : refusal.severalAdvice),
                      myLoadString(refusal.title) + named, platform::MessageIcon::Critical);
}

} // namespace talvo::rostavia
