/*
 * Maps the suite's priority classes onto POSIX nice values and applies the value to each thread of
 * the process. A Routine wraps the work and turns any failure into a false result.
 */
#include "common/util/Priority.h"

#include "common/error/ErrorHandler.h"

#include <QDir>
#include <QList>

#include <sys/resource.h>

#include <optional>

namespace talvo {
namespace {

// Lower nice values run sooner; values below 0 usually need privileges, so the three raising
// classes may be refused.
std::optional<int> niceValueOf(qint32 nPriorityClass)
{
    switch (nPriorityClass) {
    case IDLE_PRIORITY_CLASS: return 19;
    case BELOW_NORMAL_PRIORITY_CLASS: return 5;
    case NORMAL_PRIORITY_CLASS: return 0;
    case ABOVE_NORMAL_PRIORITY_CLASS: return -5;
    case HIGH_PRIORITY_CLASS: return -10;
    case REALTIME_PRIORITY_CLASS: return -20;
    default: return std::nullopt;
    }
}

// The nice value belongs to each thread, so the process's threads are set one by one;
// without /proc only the calling thread (id 0) can be named.
QList<id_t> threadsOfProcess()
{
    QList<id_t> threads;
    const QStringList entries = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Each entry name is a thread id; a name that is not a number would convert to 0, the calling
    // thread.
    for (const QString& entry : entries)
        threads.append(entry.toUInt());
    if (threads.isEmpty())
        threads.append(0);
    return threads;
}

bool setNiceValue(int niceValue)
{
    bool allSet = true;
    // Every thread is tried even after a refusal, and the result is false if any one of them was
    // refused.
    for (const id_t thread : threadsOfProcess())
        allSet = setpriority(PRIO_PROCESS, thread, niceValue) == 0 && allSet;
    return allSet;
}

} // namespace

bool ChangePriority(qint32 nPriorityClass)
{
    bool fResult = false;
    Routine routine(QStringLiteral("[mdlPriority]ChangePriority"), ErrorForm::Bounded);
    routine.run([&] {
        routine.step([&] {
            const std::optional<int> niceValue = niceValueOf(nPriorityClass);
            fResult = niceValue && setNiceValue(*niceValue);
        });
    });
    return fResult;
}

} // namespace talvo
