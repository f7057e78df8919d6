/*
 * Drives one Tidemark run. main builds the Syncer and reads the switches into m_dictCommandLine,
 * each as a routine step. It then either synchronises at once or opens frmMain, whose timer tick
 * synchronises and ends the program. synchronise reads the same dictionary, so the switches must
 * be read before either path.
 */
#include "tools/tidemark/TidemarkProgram.h"

#include "common/error/ErrorHandler.h"
#include "tools/tidemark/Switches.h"
#include "tools/tidemark/frmMain.h"

namespace talvo::tidemark {
namespace {

const QString hiddenSwitch = QStringLiteral("hidden");
const QString listsSwitch = QStringLiteral("lists");

} // namespace

TidemarkProgram::TidemarkProgram(RoutineLog& log, sync::SyncComponentFactory createComponent, EndProgram endProgram)
    : m_log(log), m_createComponent(std::move(createComponent)), m_endProgram(std::move(endProgram))
{
}

TidemarkProgram::~TidemarkProgram() = default;

void TidemarkProgram::main(const QString& argumentText)
{
    Routine routine(QStringLiteral("main"), ErrorForm::Unbounded, Tracing::Traced, m_log);
    routine.run([&] {
        routine.step([&] { m_oSyncer = std::make_unique<sync::Syncer>(m_log, m_createComponent); });
        routine.step([&] {
            Routine reading(QStringLiteral("GetCommandLine"), ErrorForm::Unbounded, Tracing::Untraced, m_log);
            reading.run([&] { reading.step([&] { m_dictCommandLine = readSwitches(argumentText); }); });
        });
        if (m_dictCommandLine.exists(hiddenSwitch)) {
            routine.step([&] { synchronise(); });
            return;
        }
        routine.step([&] {
            // The window is local to this step, and the tick captures it by reference; this holds
            // because exec blocks while ticks arrive.
            frmMain window([&] { Timer1_Timer(window); });
            window.exec();
        });
    });
}

void TidemarkProgram::Timer1_Timer(frmMain& window)
{
    {
        Routine routine(QStringLiteral("Timer1_Timer"), ErrorForm::Unbounded, Tracing::Traced, m_log);
        routine.run([&] {
            // The timer repeats, so it is stopped first to keep a later tick from starting a
            // second synchronisation.
            routine.step([&] { window.Timer1.stop(); });
            // The progress bar is handed over only here, so a hidden run synchronises without one.
            routine.step([&] { m_oSyncer->setProgressBar(window.ProgressBar1); });
            routine.step([&] { synchronise(); });
        });
    }
    // This is called after the Routine's block closes, so its destructor runs before the program
    // ends.
    m_endProgram();
}

void TidemarkProgram::synchronise()
{
    if (m_dictCommandLine.exists(listsSwitch))
        m_oSyncer->sqlsyncDistributionLists();
    else
        m_oSyncer->sqlsyncAllTypes();
}

} // namespace talvo::tidemark
