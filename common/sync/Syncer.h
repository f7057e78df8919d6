#pragma once

#include "common/log/RoutineLog.h"
#include "tools/tidemark/SyncComponent.h"

#include <QPointer>
#include <QString>

#include <memory>

class QProgressBar;

namespace talvo::tidemark {

// The wrapper of the synchronisation component (classSyncer): it creates the component,
// asks it for one synchronisation and moves a progress bar with its progress events.
// Failures are logged under the routine's name and the run goes on; the log also says
// whether each synchronisation completed.
class Syncer {
public:
    // Creates the component (Class_Initialize); one that cannot be created is logged
    // and stays missing, so that no synchronisation runs.
    Syncer(RoutineLog& log, const SyncComponentFactory& createComponent);
    ~Syncer();
    Syncer(const Syncer&) = delete;
    Syncer& operator=(const Syncer&) = delete;

    // The bar the progress events move; none in a hidden run.
    void setProgressBar(QProgressBar* bar);

    // Every object type (mask 0x8000FFF).
    void sqlsyncAllTypes();
    // Distribution lists only (mask 2).
    void sqlsyncDistributionLists();

private:
    void synchronise(const QString& entryPoint, const QString& what, qint32 typeMask);
    // True when the component ran the synchronisation to its end.
    bool Commit(QVariant& objectKind, QVariant& objectId, qint32 typeMask, QVariant& options, qint32 flags);
    void synker_Progress(qint32 nDone, qint32 nTotal);

    RoutineLog& m_log;
    std::unique_ptr<SyncComponent> m_synker;
    QPointer<QProgressBar> m_progressBar;
};

} // namespace talvo::tidemark
