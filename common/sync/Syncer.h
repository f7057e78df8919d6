#pragma once

#include "common/log/RoutineLog.h"
#include "common/sync/SyncComponent.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QProgressBar;

namespace talvo::sync {

// The wrapper of the server's synchronisation component (classSyncer), as Tidemark and the
// import control use it: it creates the component, asks it for one synchronisation at a
// time and moves a progress bar with its progress events. Failures are logged under the
// routine's name and the run goes on; the log also says whether each synchronisation
// completed.
class Syncer {
public:
    // Where a synchronisation finds the bar that its progress moves.
    using ProgressBarSource = std::function<QProgressBar*()>;

    // Creates the component (Class_Initialize); one that cannot be created is logged and
    // stays missing, so that no synchronisation runs. With barOfEachRun each
    // synchronisation first takes its bar from there; without, it moves the bar set last.
    Syncer(RoutineLog& log, const SyncComponentFactory& createComponent, ProgressBarSource barOfEachRun = {});
    ~Syncer();
    Syncer(const Syncer&) = delete;
    Syncer& operator=(const Syncer&) = delete;

    // The bar the progress events move; none: they move nothing.
    void setProgressBar(QProgressBar* bar);

    // Every object type (mask 0x8000FFF).
    void sqlsyncAllTypes();
    // New objects only (mask 0x1000001).
    void sqlsyncNewOnly();
    // The one subscriber with that object id (mask 1).
    void sqlsyncSubscriber(const QString& strObjectId);
    // Distribution lists only (mask 2).
    void sqlsyncDistributionLists();

private:
    // What one entry point asks the component for.
    struct Request {
        QString entryPoint;
        QString what; // as the log names it
        QVariant objectKind;
        QVariant objectId;
        qint32 typeMask = 0;
    };

    void synchronise(Request request);
    // True when the component ran the synchronisation to its end.
    bool Commit(QVariant& objectKind, QVariant& objectId, qint32 typeMask, QVariant& options, qint32 flags);
    void synker_Progress(qint32 nDone, qint32 nTotal);

    RoutineLog& m_log;
    std::unique_ptr<SyncComponent> m_synker;
    ProgressBarSource m_barOfEachRun;
    QPointer<QProgressBar> m_progressBar;
};

} // namespace talvo::sync
