#pragma once

#include "platform/directory/DirectorySettings.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QProcess;

namespace talvo::testdirectory {

// A directory for tests and for the demo network, in a folder of its own: the test
// forest (two domains, sites, nested organisational units and users) and any further
// LDIF contents, served by two slapd processes on free loopback ports:
//   the directory, writable, that LDAP:// paths reach;
//   the global catalog, read-only (writes are refused as unwilling to perform), that
//   GC:// paths reach; it reads the directory's own database, so it shows every write
//   at once.
// Both sign in with a simple bind as the directory's administrator, whose password lies
// in a file of the folder. Starting writes the settings that point the suite at it.
class TestDirectory {
public:
    // The suffix that holds the forest, and the administrator the suite binds as.
    static const QString forestRoot;
    static const QString administrator;

    // Lays the folder out anew and starts both servers as children of this process,
    // which die with it; the destructor stops them. Throws a Failure when a server
    // cannot be started.
    TestDirectory(const QString& folder, const QStringList& contents = {});
    ~TestDirectory();
    TestDirectory(const TestDirectory&) = delete;
    TestDirectory& operator=(const TestDirectory&) = delete;

    const directory::DirectorySettings& settings() const { return m_settings; }
    // Stops both servers by their process ids; later operations find no directory.
    void stop();

    // The same directory, left running after this process ends; the servers' process ids
    // are kept in the folder for stopDetached. A directory that runs in the folder
    // already is stopped first.
    static directory::DirectorySettings startDetached(const QString& folder, const QStringList& contents);
    // Stops the servers that startDetached left running in the folder; false when none
    // ran.
    static bool stopDetached(const QString& folder);
    // The settings of the directory that startDetached left running in the folder, when
    // both its servers still run; none otherwise.
    static std::optional<directory::DirectorySettings> runningDetached(const QString& folder);

    struct Servers;

private:
    std::unique_ptr<Servers> m_servers;
    directory::DirectorySettings m_settings;
};

} // namespace talvo::testdirectory
