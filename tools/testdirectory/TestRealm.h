#pragma once

#include "tools/testdirectory/ServerProcess.h"

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>

#include <optional>
#include <utility>

namespace talvo::testdirectory {

// A Kerberos realm of a test directory's own, in a folder: its key distribution centre
// on a free loopback port with its database in the folder, the directory's service
// principal ldap/127.0.0.1 in a keytab that the directory's servers read, and the user
// administrator, whose password lies in a file of the folder and whose ticket cache the
// realm makes. Nothing outside the folder is written, nor the machine's Kerberos
// configuration read: the realm's programs and the suite find its krb5.conf and ticket
// cache through environment variables.
class TestRealm {
public:
    static const QString name;
    static const QString user;
    // The host the directory is reached at, which names its service principal.
    static const QString serviceHost;
    // A realm that the realm trusts but whose key distribution centre its krb5.conf does
    // not know, and a host that the krb5.conf places in that realm.
    static const QString foreignRealm;
    static const QString foreignHost;

    // Lays the realm out anew in the folder and starts its key distribution centre.
    TestRealm(const QString& folder, Lifetime lifetime);

    // The key distribution centre, and the text on its command line that tells it from
    // any other process: the realm's folder is in it.
    ServerProcess& kdc() { return *m_kdc; }
    const ServerProcess& kdc() const { return *m_kdc; }
    static QString markerOf(const QString& folder);

    // Gets the user's ticket into the realm's ticket cache with the user's password.
    static void signIn(const QString& folder);

    // The lines of a directory server's configuration that let it take the realm's
    // tickets, mapping the user to the entry given.
    QByteArray serverConfig(const QString& userEntry) const;
    // The environment of a directory server: the realm's krb5.conf and the keytab.
    QProcessEnvironment serverEnvironment() const;
    // What the suite's programs need in their environment to sign in as the user: the
    // realm's krb5.conf and ticket cache.
    static QList<std::pair<QByteArray, QString>> clientEnvironment(const QString& folder);

    // A copy of the user's ticket cache whose record of the key distribution centre's
    // clock runs two days ahead of this machine's, so that its tickets have expired for
    // whoever reads it.
    void writeExpiredTicketCache(const QString& path) const;

    // The key distribution centre stops answering (it is paused, its connections left
    // waiting), or answers again.
    void setAnswering(bool answering);

private:
    QString m_folder;
    std::optional<ServerProcess> m_kdc;
};

} // namespace talvo::testdirectory
