/*
 * Handles the Import User command. It builds a support question for the selected server and loads
 * the import window lazily through the injected loader. It then asks the window's import control
 * whether the server is supported, records the answer on the tree node and shows the window only
 * on yes. Every early exit takes the splash down and explains why in a message box.
 */
#include "rostavia/mainwindow/ImportUserCommand.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/splash/frmSplash.h"
#include "platform/MessageBoxService.h"
#include "rostavia/database/mdlTalvo.h"
#include "rostavia/startup/ProgramState.h"

namespace talvo::rostavia {
namespace {

constexpr int checkingSupportText = 1126;
constexpr int notAllowedText = 1132;
constexpr int notSupportedTitle = 1133;
constexpr int controlNotLoadedText = 1370;
constexpr qint16 splashSeconds = 2;

void tell(int text, int title)
{
    platform::MessageBoxRequest request;
    request.text = myLoadString(text);
    request.title = myLoadString(title);
    request.icon = platform::MessageIcon::Information;
    platform::MessageBoxService::ask(request);
}

} // namespace

TalvoDirImport::tSupportInformation importSupportQuestion(const QString& serverName)
{
    ProgramState& state = programState();
    TalvoDirImport::tSupportInformation question;
    question.strTalvoServer = serverName;
    // Only this computer's version and on-box flag are known here; for any other server these
    // fields keep whatever the struct starts with.
    if (serverName == state.oWSInfo().ComputerName()) {
        question.fOnBox = state.fOnBoxServer;
        question.TalvoVer = getTalvoVersion();
    }
    question.nMailstoreType = getMailstoreType(serverName);
    return question;
}

ImportUserCommand::ImportUserCommand(WindowLoader loadWindow) : m_loadWindow(std::move(loadWindow)) {}

frmImport* ImportUserCommand::loadedWindow()
{
    // m_window is a QPointer, so it reads null again once the window is destroyed, and the next
    // call loads a fresh one.
    if (!m_window)
        m_window = m_loadWindow();
    return m_window;
}

void ImportUserCommand::mnuImportUser_Click(const QString& serverName, classRSV& node)
{
    Routine routine(QStringLiteral("[frmMain]mnuImportUser_Click"), ErrorForm::Bounded);
    routine.run([&] {
        splash().splashOn(myLoadString(checkingSupportText), splashSeconds);
        TalvoDirImport::tSupportInformation question;
        routine.step([&] { question = importSupportQuestion(serverName); });
        frmImport* window = nullptr;
        // A failed load leaves window null; stopping here keeps the support check from
        // dereferencing it.
        if (!routine.step([&] { window = loadedWindow(); })) {
            splash().splashOff();
            tell(controlNotLoadedText, notSupportedTitle);
            return;
        }
        bool supported = false;
        routine.step([&] { supported = window->adImport1().isSupported(question); });
        // Stored even when false, so a later checkMenus disables Import User for this node.
        node.setFImportAllowed(supported);
        if (!supported) {
            splash().splashOff();
            tell(notAllowedText, notSupportedTitle);
            return;
        }
        window->show();
        window->raise();
        window->startImportControl(serverName);
    });
}

} // namespace talvo::rostavia
