#pragma once

#include "common/log/RoutineLog.h"
#include "common/sync/SyncComponent.h"
#include "common/sync/Syncer.h"
#include "common/util/Dictionary.h"

#include <QString>

#include <functional>
#include <memory>

namespace talvo::tidemark {

class frmMain;

// Tidemark's run (mdlMain): with the switch "hidden" one synchronisation runs at once and
// no window is made; otherwise the window shows and its first timer tick runs it, after
// which the program ends at once. The switch "lists" asks for distribution lists only,
// else every object type is synchronised.
class TidemarkProgram {
public:
    // Ends the process at once, without returning.
    using EndProgram = std::function<void()>;

    TidemarkProgram(RoutineLog& log, sync::SyncComponentFactory createComponent, EndProgram endProgram);
    ~TidemarkProgram();

    // The run, given the argument text of the command line (main). Returns after a
    // hidden run; a windowed run ends the program from its timer tick.
    void main(const QString& argumentText);

private:
    void Timer1_Timer(frmMain& window);
    void synchronise();

    RoutineLog& m_log;
    sync::SyncComponentFactory m_createComponent;
    EndProgram m_endProgram;
    std::unique_ptr<sync::Syncer> m_oSyncer;
    Dictionary m_dictCommandLine;
};

} // namespace talvo::tidemark
