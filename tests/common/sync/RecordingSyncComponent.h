#pragma once

#include "common/sync/SyncComponent.h"

#include <QList>
#include <QVariant>

#include <utility>

namespace talvo::test {

// One SyncCommit call as the component received it.
struct Commit {
    QVariant objectKind;
    QVariant objectId;
    qint32 typeMask = 0;
    QVariant options;
    qint32 flags = 0;
};

// A synchronisation component that records its calls and raises the progress events it
// is given during each.
class RecordingSyncComponent final : public sync::SyncComponent {
public:
    RecordingSyncComponent(QList<Commit>& calls, QList<std::pair<qint32, qint32>> progress)
        : m_calls(calls), m_progress(std::move(progress))
    {
    }

    void SyncCommit(QVariant& objectKind, QVariant& objectId, qint32 typeMask, QVariant& options,
                    qint32 flags) override
    {
        m_calls.append({objectKind, objectId, typeMask, options, flags});
        for (const auto& [done, total] : m_progress)
            m_handler(done, total);
    }

    void setProgressHandler(ProgressHandler handler) override { m_handler = std::move(handler); }

private:
    QList<Commit>& m_calls;
    QList<std::pair<qint32, qint32>> m_progress;
    ProgressHandler m_handler;
};

} // namespace talvo::test
