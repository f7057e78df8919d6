/*
 * Ends the process through std::_Exit, first calling whatever ending is installed, which a
 * function-local static holds so it exists before first use.
 */
#include "rostavia/database/ProcessEnd.h"

#include <cstdlib>

namespace talvo::rostavia {
namespace {

ProcessEnd::Ending& installedEnding()
{
    static ProcessEnd::Ending ending;
    return ending;
}

} // namespace

// The installed ending runs first; a throwing ending leaves before std::_Exit is reached, and an
// empty one is skipped.
void ProcessEnd::now(int exitCode)
{
    if (installedEnding())
        installedEnding()();
    std::_Exit(exitCode);
}

void ProcessEnd::setEnding(Ending ending)
{
    installedEnding() = std::move(ending);
}

} // namespace talvo::rostavia
