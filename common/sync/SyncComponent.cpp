/*
 * Adapts the server's dbSync object to the SyncComponent interface: createInstalledFerrosync wraps
 * the object made on this computer, commits pass straight through, and progress handlers become Qt
 * signal connections.
 */
#include "common/sync/SyncComponent.h"

#include "server/sync/Ferrosync.h"

namespace talvo::sync {
namespace {

class FerrosyncComponent final : public SyncComponent {
public:
    explicit FerrosyncComponent(std::unique_ptr<server::dbSync> synker) : m_synker(std::move(synker)) {}

    void SyncCommit(QVariant& objectKind, QVariant& objectId, qint32 typeMask, QVariant& options,
                    qint32 flags) override
    {
        m_synker->SyncCommit(objectKind, objectId, typeMask, options, flags);
    }

    void setProgressHandler(ProgressHandler handler) override
    {
        // Every earlier connection of Progress is dropped first, so only the newest handler
        // receives events.
        QObject::disconnect(m_synker.get(), &server::dbSync::Progress, nullptr, nullptr);
        QObject::connect(m_synker.get(), &server::dbSync::Progress, m_synker.get(), std::move(handler));
    }

private:
    std::unique_ptr<server::dbSync> m_synker;
};

} // namespace

std::unique_ptr<SyncComponent> createInstalledFerrosync()
{
    return std::make_unique<FerrosyncComponent>(server::dbSync::createOnThisComputer());
}

} // namespace talvo::sync
