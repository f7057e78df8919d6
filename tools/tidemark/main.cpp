// Tidemark [/hidden] [/lists]
//
// Has the synchronisation component of the Talvo server on this computer run one
// directory synchronisation: of distribution lists with /lists, else of every object
// type. With /hidden it makes no window (and needs no display); otherwise it shows a
// progress window while the synchronisation runs. Switches may also start with "-".
// Tidemark shows no message and sets no exit status of its own: its log in LOGS beside
// the program is the record of the run.
#include "common/sync/SyncComponent.h"
#include "tools/tidemark/Switches.h"
#include "tools/tidemark/TidemarkLog.h"
#include "tools/tidemark/TidemarkProgram.h"

#include <QApplication>
#include <QStringList>

#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    using namespace talvo::tidemark;
    QStringList arguments;
    for (int at = 1; at < argc; ++at)
        arguments.append(QString::fromLocal8Bit(argv[at]));
    const QString argumentText = arguments.join(QLatin1Char(' '));

    const std::unique_ptr<QCoreApplication> application =
        readSwitches(argumentText).exists(QStringLiteral("hidden")) ? std::make_unique<QCoreApplication>(argc, argv)
                                                                     : std::make_unique<QApplication>(argc, argv);
    TidemarkProgram program(tidemarkLog(), talvo::sync::createInstalledFerrosync, [] { std::exit(0); });
    program.main(argumentText);
    return 0;
}
