#include "importcontrol/control/ViewCurrentLogFile.h"

#include "common/error/ErrorHandler.h"
#include "importcontrol/control/LaunchApplication.h"

#include <QFileInfo>

namespace talvo::importcontrol {
namespace {

// What using a log stream that was never opened raises.
constexpr int objectNotSet = 91;

} // namespace

void viewCurrentLogFile(classLog& log)
{
    const QString closedFile = log.strLogFile();
    if (!QFileInfo::exists(closedFile))
        raiseFailure(objectNotSet, QStringLiteral("The log has written no file yet: ") + closedFile);
    log.closeLog();
    LaunchApplication(closedFile, {}, false);
}

} // namespace talvo::importcontrol
