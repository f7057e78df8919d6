/*
 * Switches the running program to another language and applies it everywhere. switchLanguage sets
 * the id, reloads the language, rebuilds the global tables, recaptions every top-level window and
 * then calls the grid's column-heading loader if one was installed. The loader lives in a
 * function-local static, so setColumnHeadingsLoader can install it before or after any switch.
 */
#include "rostavia/mainwindow/AboutLanguageSwitch.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/CaptionLoader.h"
#include "common/localize/Localize.h"
#include "rostavia/database/mdlTalvoDatabase.h"
#include "rostavia/startup/GlobalVariables.h"
#include "rostavia/startup/ProgramState.h"

#include <QApplication>
#include <QWidget>

namespace talvo::rostavia {
namespace {

// A function-local static exists from first use, whatever the order of static initialization; it
// stays empty until a loader is set.
std::function<void()>& columnHeadingsLoader()
{
    static std::function<void()> loader;
    return loader;
}

} // namespace

void switchLanguage(int languageId)
{
    ProgramState& state = programState();
    Routine routine(QStringLiteral("[frmAbout]mnuLanguageList_Click"), ErrorForm::Unbounded);
    routine.run([&] {
        routine.step([&] { setLanguageId(languageId); });
        routine.step([] { InitalizeLanguages(); });
        // The tables are rebuilt, but the program stays on the server it is connected to,
        // whatever server the registry remembers.
        const QString connectedServer = state.strCurrentServer;
        routine.step([] { initGlobalVariables(); });
        if (!connectedServer.isEmpty())
            state.strCurrentServer = connectedServer;
        routine.step([&] { state.fViewsSupported = determineViewsSupport(state.connTalvo); });
        routine.step([] { recaptionLoadedWindows(); });
        routine.step([] {
            // Checked first, because calling an empty std::function throws std::bad_function_call.
            if (columnHeadingsLoader())
                columnHeadingsLoader()();
        });
    });
}

void recaptionLoadedWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        setFormFonts(window);
        runCaptionLoader(*window, QStringLiteral("_ControlInit"));
        // Each child gets a repaint scheduled, so the new fonts and captions are drawn.
        const QList<QWidget*> controls = window->findChildren<QWidget*>();
        for (QWidget* control : controls)
            control->update();
    }
}

void setColumnHeadingsLoader(std::function<void()> loader)
{
    columnHeadingsLoader() = std::move(loader);
}

} // namespace talvo::rostavia
