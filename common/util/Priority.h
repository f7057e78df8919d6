#pragma once

#include <QtGlobal>

namespace talvo {

// Priority classes, numbered as the process priority classes of the suite's callers.
inline constexpr qint32 IDLE_PRIORITY_CLASS = 0x40;
inline constexpr qint32 BELOW_NORMAL_PRIORITY_CLASS = 0x4000;
inline constexpr qint32 NORMAL_PRIORITY_CLASS = 0x20;
inline constexpr qint32 ABOVE_NORMAL_PRIORITY_CLASS = 0x8000;
inline constexpr qint32 HIGH_PRIORITY_CLASS = 0x80;
inline constexpr qint32 REALTIME_PRIORITY_CLASS = 0x100;

// Runs the own process at the priority of the class; true when it was set, false for a
// class not listed above or when the system refused.
bool ChangePriority(qint32 nPriorityClass);

} // namespace talvo
