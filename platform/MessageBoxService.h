#pragma once

#include "platform/PlatformExport.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace talvo::platform {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageIcon { None, Critical, Question, Exclamation, Information };
// Numbered as the answers of a classic message box, which callers may log.
enum class MessageAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
    QString text;
    QString title;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    // The button Enter presses; none leaves it to the box.
    std::optional<MessageAnswer> defaultAnswer = std::nullopt;
    QWidget* parent = nullptr;
};

// Every message box of the suite goes through here. A test scripts the answers: from
// then on nothing is shown, each box is recorded and answered from the script (or
// with its first button once the script runs out).
class TALVO_PLATFORM_EXPORT MessageBoxService {
public:
    static MessageAnswer ask(const MessageBoxRequest& request);

    static void script(const QList<MessageAnswer>& answers);
    static void stopScripting();
    // The boxes asked for since scripting started, oldest first; clears the record.
    static QList<MessageBoxRequest> takeShown();
};

} // namespace talvo::platform
