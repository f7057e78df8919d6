#pragma once

#include <QString>

namespace talvo::importcontrol {

// The log tag of a routine of the control's server database module.
inline QString talvoDbTag(const char* routineName)
{
    return QStringLiteral("[TalvoDB]") + QLatin1String(routineName);
}

} // namespace talvo::importcontrol
