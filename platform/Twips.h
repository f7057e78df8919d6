#pragma once

#include <QPaintDevice>
#include <QtGlobal>

namespace talvo::platform {

// Form layouts are designed in twips, 1440 to the inch; this is their size in pixels at
// the device's resolution.
inline int twipsToPixels(int twips, const QPaintDevice& device)
{
    return qRound(twips * device.logicalDpiX() / 1440.0);
}

} // namespace talvo::platform
