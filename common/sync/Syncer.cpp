#include "tools/tidemark/Syncer.h"

#include "common/error/ErrorHandler.h"

#include <QProgressBar>

namespace talvo::tidemark {
namespace {

// What calling a method of an object that was never made raises.
constexpr int objectNotSet = 91;

constexpr qint32 allTypesMask = 0x8000FFF;
constexpr qint32 distributionListsMask = 2;

} // namespace

Syncer::Syncer(RoutineLog& log, const SyncComponentFactory& createComponent) : m_log(log)
{
    Routine routine(QStringLiteral("Class_Initialize(Synker)"), ErrorForm::Unbounded, Tracing::Traced, m_log);
    routine.run([&] {
        routine.step([&] {
            m_synker = createComponent();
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
    synchronise(QStringLiteral("sqlsyncAllTypes"), QStringLiteral("all object types"), allTypesMask);
}

void Syncer::sqlsyncDistributionLists()
{
    synchronise(QStringLiteral("sqlsyncDistributionLists"), QStringLiteral("distribution lists"),
                distributionListsMask);
}

void Syncer::synchronise(const QString& entryPoint, const QString& what, qint32 typeMask)
{
    Routine routine(entryPoint, ErrorForm::Unbounded, Tracing::Traced, m_log);
    routine.run([&] {
        routine.step([&] {
            QVariant objectKind;
            QVariant objectId;
            QVariant options = QVariant::fromValue<qint16>(0);
            if (Commit(objectKind, objectId, typeMask, options, 0))
                m_log.log(QStringLiteral("Synchronisation of %1 completed.").arg(what), 0, entryPoint);
            else
                m_log.log(QStringLiteral("Synchronisation of %1 did not complete.").arg(what), 1, entryPoint);
        });
    });
}

bool Syncer::Commit(QVariant& objectKind, QVariant& objectId, qint32 typeMask, QVariant& options, qint32 flags)
{
    Routine routine(QStringLiteral("Commit"), ErrorForm::Unbounded, Tracing::Traced, m_log);
    bool completed = false;
    routine.run([&] {
        completed = routine.step([&] {
            if (!m_synker)
                throw Failure(objectNotSet, QStringLiteral("Object variable or With block variable not set"));
            m_synker->SyncCommit(objectKind, objectId, typeMask, options, flags);
        });
    });
    return completed;
}

void Syncer::synker_Progress(qint32 nDone, qint32 nTotal)
{
    if (!m_progressBar || nTotal <= 0)
        return;
    m_progressBar->setMaximum(nTotal);
    if (nDone <= nTotal)
        m_progressBar->setValue(nDone);
}

} // namespace talvo::tidemark
