#pragma once

#include "platform/directory/DirectorySettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace talvo::testdirectory {

class TestRealm;

// A directory for tests and for the demo network, in a folder of its own: the test
// forest (two domains, sites, nested organisational units and users) and any further
// LDIF contents, served by two slapd processes on free loopback ports:
//   the directory, writable, that LDAP:// paths reach;
//   the global catalog, read-only (writes are refused as unwilling to perform), that
//   GC:// paths reach; it reads the directory's own database, so it shows every write
//   at once.
// Both sign in either with a simple bind as the directory's administrator, whose
// password lies in a file of the folder, or with the Kerberos ticket of the user
// administrator of a realm of the directory's own (TestRealm), whom both map to the
// directory's administrator. Starting writes the settings that point the suite at it.
class TestDirectory {
public:
    enum class SignIn { Simple, Kerberos };

    // The suffix that holds the forest, and the administrator the suite binds as.
    static const QString forestRoot;
    static const QString administrator;

    // Lays the folder out anew and starts the servers as children of this process, which
    // die with it; the destructor stops them. With Kerberos this process's environment
    // names the realm's krb5.conf and ticket cache until the destructor. Throws a Failure
    // when a server cannot be started.
    TestDirectory(const QString& folder, const QStringList& contents = {}, SignIn signIn = SignIn::Simple);
    ~TestDirectory();
    TestDirectory(const TestDirectory&) = delete;
    TestDirectory& operator=(const TestDirectory&) = delete;

    const directory::DirectorySettings& settings() const { return m_settings; }
    // The directory's Kerberos realm; none with a simple bind.
    TestRealm* realm() const;
    // Stops the servers by their process ids; later operations find no directory.
    void stop();

    // The same directory, left running after this process ends; the servers' process ids
    // are kept in the folder for stopDetached. A directory that runs in the folder
    // already is stopped first.
    static directory::DirectorySettings startDetached(const QString& folder, const QStringList& contents,
                                                      SignIn signIn = SignIn::Simple);
    // Stops the servers that startDetached left running in the folder; false when none
    // ran.
    static bool stopDetached(const QString& folder);
    // The settings of the directory that startDetached left running in the folder, when
    // all its servers still run; none otherwise. The user of its Kerberos realm gets a
    // ticket anew.
    static std::optional<directory::DirectorySettings> runningDetached(const QString& folder);
    // The environment in which the suite signs in to the directory of the folder with
    // Kerberos: its realm's krb5.conf and ticket cache.
    static QList<std::pair<QByteArray, QString>> kerberosEnvironment(const QString& folder);

    struct Servers;

private:
    directory::DirectorySettings m_settings; // before the servers, whose start writes it
    std::unique_ptr<Servers> m_servers;
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_replacedEnvironment;
};

} // namespace talvo::testdirectory
