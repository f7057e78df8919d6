#pragma once

#include "server/ServerExport.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace talvo::server {

// Ferrosync's synchronisation component ("Ferrosync.dbSync.1") of an embedded server: one
// call runs one directory synchronisation through the server's change writer.
class TALVO_SERVER_EXPORT dbSync : public QObject {
    Q_OBJECT

public:
    // The component is installed on Talvo servers only.
    enum class Computer { TalvoServer, Workstation };

    // The component of the named server. Throws a Failure on a workstation, and for a
    // server that is not an embedded one.
    static std::unique_ptr<dbSync> create(const QString& serverName, Computer computer);
    // The component installed on this computer: that of the embedded server whose
    // folder is the computer's Talvo root (the value "Root Path" of
    // Software\Ardentel\Vandrel\1.0, local machine). Throws a Failure on a computer
    // without such a server.
    static std::unique_ptr<dbSync> createOnThisComputer();

    // Completes every pending ticket of the server at once with its outcome, raising
    // Progress before the first ticket and after each one. The stand-in runs the same
    // synchronisation whatever the arguments select. Throws a Failure when the server's
    // database cannot be reached.
    void SyncCommit(const QVariant& objectKind, const QVariant& objectId, qint32 typeMask, const QVariant& options,
                    qint32 flags);

signals:
    void Progress(qint32 nDone, qint32 nTotal);

private:
    dbSync(QString serverName, QString databasePath);

    QString m_serverName;
    QString m_databasePath;
};

} // namespace talvo::server
