#pragma once

#include "platform/MessageBoxService.h"

#include <QString>

namespace talvo::rostavia {

// What parts the paragraphs of an agency message.
inline const QString paragraphBreak = QStringLiteral("\r\n\r\n");

// A refusal because of a number of subscribers: its start, the text after the number and
// the advice, once for one subscriber and once for several, and the title, which the
// name of what was refused follows.
struct SubscriberCountRefusal {
    int single, singleTail, singleAdvice;
    int several, severalTail, severalAdvice;
    int title;
};

// Shows a message box of the agency work; returns the administrator's answer.
platform::MessageAnswer tellAdministrator(const QString& text, const QString& title, platform::MessageIcon icon,
                                          platform::MessageButtons buttons = platform::MessageButtons::Ok);

// Tells the administrator, as a critical message, that the subscribers stand in the way
// of what is named.
void tellSubscriberCountRefusal(int subscribers, const SubscriberCountRefusal& refusal, const QString& named);

} // namespace talvo::rostavia
