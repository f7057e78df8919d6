/*
 * Picks the help HTML file for a language and opens it in a HelpWindow, remembering the last
 * window opened so hwndHelp and closeHelp can reach it. chooseHelpFile tries the language's file,
 * then the English one, then the file without a code; getHelpFileName feeds it the module folder
 * and the user's own language. showCHMHelp runs as Routine steps: it opens the window when the
 * file can be read, logs the window's number, and tells the user when there is no window. The
 * shared pointer is a QPointer, so it turns null once HelpWindow deletes itself on close.
 */
#include "common/help/HelpFile.h"

#include "common/error/ErrorHandler.h"
#include "common/help/HelpWindow.h"
#include "common/localize/Localize.h"
#include "common/module/Module.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"

#include <QDir>
#include <QFile>
#include <QPointer>

namespace talvo {
namespace {

const QString helpBaseName = QStringLiteral("Rostavia");
constexpr int closingWaitMilliseconds = 500;

// A function-local static, created on first use; QPointer resets itself to null when the window it
// watches is destroyed.
QPointer<HelpWindow>& lastHelpWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

// Readability is tested by opening the file; the QFile closes it again when it goes out of scope.
bool canBeRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

void tellHelpFileCannotBeOpened(const QString& path, QWidget* owner)
{
    platform::MessageBoxRequest request;
    request.text = QStringLiteral("The help file could not be opened:\n") + path;
    request.title = Module::name();
    request.icon = platform::MessageIcon::Exclamation;
    request.parent = owner;
    platform::MessageBoxService::ask(request);
}

// The number the log gives the window: its address, or 0 when there is none.
QString windowNumber(const HelpWindow* window)
{
    return QString::number(reinterpret_cast<quintptr>(window));
}

} // namespace

QString chooseHelpFile(const QString& folder, const QString& languageCode)
{
    const QDir helpFolder(folder);
    // For folder "C:/x" and code "DEU" the tries are "C:/x/Rostavia_DEU.html", then
    // "C:/x/Rostavia_ENU.html", then "C:/x/Rostavia.html".
    const auto helpFile = [&](const QString& suffix) { return helpFolder.filePath(helpBaseName + suffix + QStringLiteral(".html")); };
    const QString inLanguage = helpFile(QLatin1Char('_') + languageCode);
    if (QFile::exists(inLanguage))
        return inLanguage;
    const QString inEnglish = helpFile(QStringLiteral("_ENU"));
    if (QFile::exists(inEnglish))
        return inEnglish;
    // Returned whether or not it exists; showCHMHelp then finds it unreadable and tells the user.
    return helpFile(QString());
}

QString getHelpFileName()
{
    QString fileName;
    Routine routine(QStringLiteral("[mdlHTMLHelp]getHelpFileName"), ErrorForm::BoundedWithStep);
    routine.run([&] { routine.step([&] { fileName = chooseHelpFile(Module::folder(), getUsersCurrentLanguage()); }); });
    return fileName;
}

void showCHMHelp(const QString& strHelpFile, QWidget* hwndParent, std::optional<int> vTopic)
{
    Routine routine(QStringLiteral("[mdlHTMLHelp]showCHMHelp"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        routine.step(
            [&] {
                HelpWindow* window = nullptr;
                if (canBeRead(strHelpFile)) {
                    window = new HelpWindow(strHelpFile, vTopic, hwndParent);
                    window->show();
                }
                // Assigned even when null, so a failed call forgets the earlier window; that
                // window is not closed here.
                lastHelpWindow() = window;
            },
            vTopic ? 2 : 1);
        routine.step(
            [&] {
                routine.log().log(QStringLiteral("hwndHelp returned = ") + windowNumber(lastHelpWindow()),
                                  LogLevel::VerInfo, routine.tag());
            });
        // Checked after the log step, so a failed open is logged with number 0 before the user is
        // told.
        if (lastHelpWindow().isNull())
            routine.step([&] { tellHelpFileCannotBeOpened(strHelpFile, hwndParent); });
    });
}

HelpWindow* hwndHelp()
{
    return lastHelpWindow().data();
}

void closeHelp()
{
    if (HelpWindow* window = lastHelpWindow())
        window->close();
    // The 500 ms wait is taken whether or not a window was open.
    platform::Clock::instance().sleep(closingWaitMilliseconds);
}

} // namespace talvo
