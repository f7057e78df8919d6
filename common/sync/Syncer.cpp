/*
 * Drives the synchronisation component through four fixed requests, each built as a Request and
 * funnelled through synchronise and then Commit. Every step runs inside a traced Routine, so a
 * failure is logged and the run continues; Commit turns a failed step into false, which
 * synchronise logs as not completed. Progress events come back through synker_Progress, which
 * moves whichever bar is set at that moment.
 */
#include "common/sync/Syncer.h"

#include "common/error/ErrorHandler.h"

#include <QProgressBar>

namespace talvo::sync {
namespace {

// What calling a method of an object that was never made raises.
constexpr int objectNotSet = 91;

constexpr qint32 allTypesMask = 0x8000FFF;
constexpr qint32 newOnlyMask = 0x1000001;
constexpr qint32 subscriberMask = 1;
constexpr qint32 distributionListsMask = 2;
// The kind of object a synchronisation of one object names beside its id.
constexpr qint32 subscriberObjectKind = 0xFFD0008;

} // namespace

Syncer::Syncer(RoutineLog& log, const SyncComponentFactory& createComponent, ProgressBarSource barOfEachRun)
    : m_log(log), m_barOfEachRun(std::move(barOfEachRun))
{
    Routine routine(QStringLiteral("Class_Initialize(Synker)"), ErrorForm::Unbounded, Tracing::Traced, m_log);
    routine.run([&] {
        routine.step([&] {
            m_synker = createComponent();
            // The handler captures this; m_synker is a member, so the component is destroyed
            // together with the Syncer.
            m_synker->setProgressHandler([this](qint32 nDone, qint32 nTotal) { synker_Progress(nDone, nTotal); });
        });
    });
}

Syncer::~Syncer() = default;

void Syncer::setProgressBar(QProgressBar* bar)
{
    m_progressBar = bar;
}

void Syncer::sqlsyncAllTypes()
{
    synchronise({QStringLiteral("sqlsyncAllTypes"), QStringLiteral("all object types"), {}, {}, allTypesMask});
}

void Syncer::sqlsyncNewOnly()
{
    synchronise({QStringLiteral("sqlsyncNewOnly"), QStringLiteral("new objects"), {}, {}, newOnlyMask});
}

void Syncer::sqlsyncSubscriber(const QString& strObjectId)
{
    synchronise({QStringLiteral("sqlsyncSubscriber"), QStringLiteral("the subscriber ") + strObjectId,
                 QVariant::fromValue(subscriberObjectKind), QVariant::fromValue(strObjectId), subscriberMask});
}

void Syncer::sqlsyncDistributionLists()
{
    synchronise({QStringLiteral("sqlsyncDistributionLists"), QStringLiteral("distribution lists"), {}, {},
                 distributionListsMask});
}

void Syncer::synchronise(Request request)
{
    Routine routine(request.entryPoint, ErrorForm::Unbounded, Tracing::Traced, m_log);
    routine.run([&] {
        // The bar is taken before the commit, so this run's events move this run's bar; a null bar
        // makes them move nothing.
        if (m_barOfEachRun)
            routine.step([&] { setProgressBar(m_barOfEachRun()); });
        routine.step([&] {
            // Options go as a 16-bit zero, by reference like the kind and id.
            QVariant options = QVariant::fromValue<qint16>(0);
            if (Commit(request.objectKind, request.objectId, request.typeMask, options, 0))
                m_log.log(QStringLiteral("Synchronisation of %1 completed.").arg(request.what), 0, request.entryPoint);
            else
                m_log.log(QStringLiteral("Synchronisation of %1 did not complete.").arg(request.what), 1,
                          request.entryPoint);
        });
    });
}

bool Syncer::Commit(QVariant& objectKind, QVariant& objectId, qint32 typeMask, QVariant& options, qint32 flags)
{
    Routine routine(QStringLiteral("Commit"), ErrorForm::Unbounded, Tracing::Traced, m_log);
    bool completed = false;
    routine.run([&] {
        completed = routine.step([&] {
            // When the constructor could not create the component, m_synker is empty; this Failure
            // is then logged by the Routine and Commit returns false.
            if (!m_synker)
                throw Failure(objectNotSet, QStringLiteral("Object variable or With block variable not set"));
            m_synker->SyncCommit(objectKind, objectId, typeMask, options, flags);
        });
    });
    return completed;
}

void Syncer::synker_Progress(qint32 nDone, qint32 nTotal)
{
    // Events with a total of 0 or less are ignored. A done count above the total, such as 12 of
    // 10, still sets the maximum to 10 but does not set the value.
    if (!m_progressBar || nTotal <= 0)
        return;
    m_progressBar->setMaximum(nTotal);
    if (nDone <= nTotal)
        m_progressBar->setValue(nDone);
}

} // namespace talvo::sync
