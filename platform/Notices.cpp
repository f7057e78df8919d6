/*
 * Keeps a process-wide map of listeners, keyed by increasing ids and guarded by a mutex. A
 * Subscription adds its listener when constructed and erases it by id when destroyed. post copies
 * the current listeners under the lock and then calls them.
 */
#include "platform/Notices.h"

#include <QMutex>

#include <cstdio>
#include <map>
#include <vector>

namespace talvo::platform {
namespace {

struct Listeners {
    QMutex mutex;
    quint64 nextId = 0;
    std::map<quint64, Notices::Listener> byId;
};

Listeners& listeners()
{
    static Listeners instance;
    return instance;
}

} // namespace

Notices::Subscription::Subscription(Listener listener)
{
    Listeners& all = listeners();
    const QMutexLocker locker(&all.mutex);
    // nextId only grows, so ids are never reused and a destructor erases only its own entry.
    m_id = all.nextId++;
    all.byId.emplace(m_id, std::move(listener));
}

Notices::Subscription::~Subscription()
{
    Listeners& all = listeners();
    const QMutexLocker locker(&all.mutex);
    all.byId.erase(m_id);
}

void Notices::post(const QString& source, const QString& text)
{
    std::vector<Listener> current;
    {
        Listeners& all = listeners();
        const QMutexLocker locker(&all.mutex);
        for (const auto& [id, listener] : all.byId)
            current.push_back(listener);
    }
    // Called outside the lock, so that a listener may itself read what posted the notice.
    for (const Listener& listener : current)
        listener(source, text);
    // Standard error is used only when no listener was registered at the moment of copying; the
    // line reads like "[Registry] text".
    if (current.empty())
        std::fputs((source + QLatin1Char(' ') + text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

} // namespace talvo::platform
