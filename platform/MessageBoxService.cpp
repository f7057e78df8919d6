/*
 * Routes every message box through ask, which either shows a modal QMessageBox or, while a script
 * is active, records the request and answers it from a process-wide queue. script installs a fresh
 * queue with an empty record, stopScripting drops both, and takeShown hands the record over. The
 * remaining helpers map the suite's enums onto Qt's buttons and icons and back.
 */
#include "platform/MessageBoxService.h"

#include <QMessageBox>

#include <optional>

namespace talvo::platform {
namespace {

struct Script {
    QList<MessageAnswer> answers;
    QList<MessageBoxRequest> shown;
};

// Created on first use and shared by the whole process. An empty optional means no script is
// active.
std::optional<Script>& activeScript()
{
    static std::optional<Script> script;
    return script;
}

// The answer a scripted box gets once the queue is empty: for example, YesNoCancel gives Yes and
// AbortRetryIgnore gives Abort.
MessageAnswer firstButton(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel: return MessageAnswer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
    case MessageButtons::RetryCancel: return MessageAnswer::Retry;
    case MessageButtons::AbortRetryIgnore: return MessageAnswer::Abort;
    }
    // Reached only by a value outside the enum.
    return MessageAnswer::Ok;
}

QMessageBox::StandardButtons standardButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    // The suite's Exclamation is Qt's Warning icon.
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton buttonOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Abort: return QMessageBox::Abort;
    case MessageAnswer::Retry: return QMessageBox::Retry;
    case MessageAnswer::Ignore: return QMessageBox::Ignore;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

MessageAnswer answerOf(int button)
{
    // Ok, and any button not listed here, come back as Ok.
    switch (button) {
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Abort: return MessageAnswer::Abort;
    case QMessageBox::Retry: return MessageAnswer::Retry;
    case QMessageBox::Ignore: return MessageAnswer::Ignore;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: return MessageAnswer::Ok;
    }
}

} // namespace

MessageAnswer MessageBoxService::ask(const MessageBoxRequest& request)
{
    if (auto& script = activeScript()) {
        script->shown.append(request);
        // Answers are taken oldest first. With script({No}) and two YesNo boxes, the first box
        // gets No and the second gets Yes.
        return script->answers.isEmpty() ? firstButton(request.buttons) : script->answers.takeFirst();
    }
    QMessageBox box(boxIcon(request.icon), request.title, request.text, standardButtons(request.buttons),
                    request.parent);
    // Without a default answer, QMessageBox picks the default button itself.
    if (request.defaultAnswer)
        box.setDefaultButton(buttonOf(*request.defaultAnswer));
    return answerOf(box.exec());
}

void MessageBoxService::script(const QList<MessageAnswer>& answers)
{
    // Replaces any earlier script, and the record it had not yet handed over is dropped with it.
    activeScript() = Script{answers, {}};
}

void MessageBoxService::stopScripting()
{
    activeScript().reset();
}

QList<MessageBoxRequest> MessageBoxService::takeShown()
{
    auto& script = activeScript();
    if (!script)
        return {};
    // The record is handed over and left empty, so no box is returned twice.
    return std::exchange(script->shown, {});
}

} // namespace talvo::platform
