#include "rostavia/startup/mdlMain.h"

#include "common/error/ErrorHandler.h"
#include "common/help/HelpFile.h"
#include "common/localize/Localize.h"
#include "common/log/classLog.h"
#include "common/module/Module.h"
#include "common/splash/frmSplash.h"
#include "common/util/Priority.h"
#include "common/util/Utilities.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxService.h"
#include "platform/SingleInstance.h"
#include "platform/database/DataTypes.h"
#include "rostavia/database/ProcessEnd.h"
#include "rostavia/database/ServerPicker.h"
#include "rostavia/database/mdlTalvo.h"
#include "rostavia/database/mdlTalvoDatabase.h"
#include "rostavia/mainwindow/frmAbout.h"
#include "rostavia/startup/ControlReregistration.h"
#include "rostavia/startup/GlobalVariables.h"
#include "rostavia/startup/MainWindowHost.h"
#include "rostavia/startup/ProgramState.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <optional>

namespace talvo::rostavia {
namespace {

const QString mainTag = QStringLiteral("[mdlMain]Main");
constexpr int criticalError = 1030;

// The numbers the error lines of Main carry for the step that failed.
enum Step : int {
    Languages = 10,
    OneInstance = 20,
    CommandLine = 30,
    Priority = 40,
    StartupSplash = 50,
    VersionGate = 60,
    Tables = 100,
    ControlRegistration = 200, // one number per run, 10 apart
    Connect = 300,
    ViewsProbe = 400,
    BridgeProbe = 410,
    TypeTenProbe = 420,
    AgencyProbe = 430,
    ShowMainWindow = 710,
};

QString programTitle()
{
    return QGuiApplication::applicationDisplayName();
}

// Stands in for the main window until the program has one: start-up is shown with the
// about box as splash and ends, once the server is open and probed, the orderly way.
class NoMainWindow final : public MainWindowHost {
public:
    void showStartupSplash() override { showAboutBoxAsSplash(); }
    void loadAndShow() override
    {
        oLog().log(QStringLiteral("No main window in this build; start-up ends here."), LogLevel::Info, mainTag);
        endAboutBoxSplash();
        exitApplication();
    }
    void bringToFront() override {}
};

MainWindowHost& host()
{
    static NoMainWindow standIn;
    MainWindowHost* installed = mainWindowHost();
    return installed ? *installed : standIn;
}

// The channel of this instance lives as long as the program (or until the next start-up
// of a test replaces it).
std::unique_ptr<platform::SingleInstance>& thisInstance()
{
    static std::unique_ptr<platform::SingleInstance> instance;
    return instance;
}

// An earlier instance is asked to come to the front, which ends this process when it
// answers. The first instance takes the channel; it answers once its window is shown.
void keepToOneInstance(const QString& instanceName)
{
    thisInstance() = std::make_unique<platform::SingleInstance>(instanceName);
    if (thisInstance()->earlierInstanceRuns())
        activatePrevInstance(*thisInstance());
    else
        thisInstance()->listen();
}

[[noreturn]] void refuseOldServer(const tTalvoVersion& installed)
{
    platform::MessageBoxRequest request;
    request.text = programTitle() + myLoadString(1006) + QStringLiteral("\r\n") + myLoadString(1104) +
                   installed.sVersion;
    request.title = programTitle() + myLoadString(1000);
    request.buttons = platform::MessageButtons::Ok;
    request.icon = platform::MessageIcon::Critical;
    platform::MessageBoxService::ask(request);
    ProcessEnd::now();
}

// A locally installed server older than 3.1(2.0) stops the start unless "ignore" waives it.
void passVersionGate(const Dictionary& switches)
{
    ProgramState& state = programState();
    const tTalvoVersion installed = getTalvoVersion();
    if (installed.nMajor == 0) {
        state.fOnBoxServer = false;
        return;
    }
    if (!isVersionAtLeast(3, 1, 2, 0) && !switches.exists(QStringLiteral("ignore")))
        refuseOldServer(installed);
    state.fOnBoxServer = true;
}

// Opens the last used server's database. When even the server picked in the open's own
// picker cannot be reached, the picker is offered again until a server opens, the
// administrator cancels, or the error bound ends start-up.
bool connectToLastServer(Routine& routine)
{
    ProgramState& state = programState();
    bool pickedAnother = false;
    routine.setSpecialHandler([&](const Failure& failure) {
        if (failure.number() != db::ErrorNumber::Fail || !serverPicker())
            return false;
        const std::optional<QString> picked = serverPicker()();
        if (!picked)
            endForWantOfServer();
        state.strCurrentServer = *picked;
        if (state.connTalvo.state() == db::ObjectState::Open)
            state.connTalvo.close();
        pickedAnother = true;
        return true;
    });

    bool opened = false;
    bool stepFailed = false;
    do {
        pickedAnother = false;
        stepFailed = !routine.step([&] { opened = openTalvoDB(state.connTalvo, state.strCurrentServer); }, Connect);
    } while (stepFailed && pickedAnother);
    routine.setSpecialHandler({});
    return opened && !stepFailed;
}

void probeCapabilities(Routine& routine, bool agencyRequested)
{
    ProgramState& state = programState();
    const db::Connection& conn = state.connTalvo;
    routine.step([&] { state.fViewsSupported = determineViewsSupport(conn); }, ViewsProbe);
    routine.step([&] { state.fBridgeNetworking = determineBridgeNetworking(conn); }, BridgeProbe);
    routine.step([&] { state.fTypeTenLocations = determineTypeTenLocations(conn); }, TypeTenProbe);
    state.fAgencySupport = false;
    if (!agencyRequested)
        return;
    routine.step([&] { state.fAgencySupport = determineAgencySupport(conn); }, AgencyProbe);
    if (state.fAgencySupport)
        state.nViewMode = ViewMode::Agency;
}

void reregisterControls(Routine& routine)
{
    const ControlReregistration registration(Module::folder());
    int stepNumber = ControlRegistration;
    for (const ControlReregistration::Run& run : registration.runs()) {
        routine.step([&] { registration.perform(run); }, stepNumber);
        stepNumber += 10;
    }
}

// Without this the splash would be left as the program's only window.
[[noreturn]] void endAfterTooManyErrors()
{
    platform::MessageBoxRequest request;
    request.text = programTitle() + QStringLiteral(" could not start: too many errors. See the log file ") +
                   oLog().strLogFile();
    request.title = myLoadString(criticalError);
    request.buttons = platform::MessageButtons::Ok;
    request.icon = platform::MessageIcon::Critical;
    platform::MessageBoxService::ask(request);
    exitApplication();
}

// Runs one part of the shut-down; it may fail, and the next part runs all the same.
void quietly(void (*part)())
{
    try {
        part();
    } catch (const std::exception&) {
        // Shut-down neither shows nor logs: the process ends next whatever failed here.
    }
}

} // namespace

StartupOptions StartupOptions::ofThisProcess()
{
    return {commandLineOf(typedArguments()), QCoreApplication::applicationName()};
}

void Main()
{
    Main(StartupOptions::ofThisProcess());
}

void Main(const StartupOptions& options)
{
    ProgramState& state = programState();
    Routine routine(mainTag, ErrorForm::BoundedWithStep);
    routine.run([&] {
        routine.step([] { InitalizeLanguages(); }, Languages);
        routine.step([&] { keepToOneInstance(options.instanceName); }, OneInstance);
        Dictionary switches;
        routine.step([&] { switches = GetCommandLine(options.commandLine); }, CommandLine);
        routine.step([] { ChangePriority(BELOW_NORMAL_PRIORITY_CLASS); }, Priority);
        routine.step(
            [] {
                host().showStartupSplash();
                platform::EventPump::pump();
            },
            StartupSplash);
        routine.step([&] { passVersionGate(switches); }, VersionGate);
        routine.step([] { initGlobalVariables(); }, Tables);
        reregisterControls(routine);

        if (state.connTalvo.state() != db::ObjectState::Open) {
            if (!connectToLastServer(routine))
                ProcessEnd::now();
            probeCapabilities(routine, switches.exists(QStringLiteral("agency")));
        }

        routine.step(
            [] {
                host().loadAndShow();
                if (thisInstance())
                    thisInstance()->setActivationHandler([] { host().bringToFront(); });
            },
            ShowMainWindow);
    });
    if (routine.leftThroughBound())
        endAfterTooManyErrors();
}

void exitApplication()
{
    quietly(closeHelp);
    quietly(closeTalvoDB);
    quietly(unloadSplash);
    ProcessEnd::now(EXIT_SUCCESS);
}

} // namespace talvo::rostavia
