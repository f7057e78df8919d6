#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace talvo::sync {

// The ProgID of the Talvo server's synchronisation component.
inline const QString ferrosyncProgId = QStringLiteral("Ferrosync.dbSync.1");

// What Tidemark and the import control use of the server's synchronisation component.
class SyncComponent {
public:
    virtual ~SyncComponent() = default;

    // Runs the synchronisation the arguments select and returns when it is over; the
    // variants are passed by reference, the two integers by value. Throws a Failure.
    virtual void SyncCommit(QVariant& objectKind, QVariant& objectId, qint32 typeMask, QVariant& options,
                            qint32 flags) = 0;

    // Receives the component's progress events (items done, items in all), which
    // arrive during SyncCommit on the calling thread.
    using ProgressHandler = std::function<void(qint32 nDone, qint32 nTotal)>;
    virtual void setProgressHandler(ProgressHandler handler) = 0;
};

// Creates the component, or throws a Failure when it cannot be created.
using SyncComponentFactory = std::function<std::unique_ptr<SyncComponent>()>;

// The component (ferrosyncProgId) of the Talvo server installed on this computer; on any
// other computer it cannot be created.
std::unique_ptr<SyncComponent> createInstalledFerrosync();

} // namespace talvo::sync
