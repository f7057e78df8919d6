/*
 * Lays out an LDAP test directory in a folder and runs it with slapd, optionally beside a Kerberos
 * realm. The folder gets a schema, the forest, a root entry, a fresh administrator password and
 * two configurations over one mdb database, which slapadd fills before any server starts. Then a
 * writable server and a read-only global catalog start on loopback ports, after the realm's KDC
 * when Kerberos is asked for. The settings pointing at them are written to the registry. A
 * TestDirectory owns its servers and swaps the process's Kerberos variables while it lives;
 * startDetached instead leaves them running and records them in servers.pid, which runningDetached
 * and stopDetached read.
 */
#include "tools/testdirectory/TestDirectory.h"

#include "platform/Failure.h"
#include "platform/directory/LdapSession.h"
#include "tools/testdirectory/ServerProcess.h"
#include "tools/testdirectory/TestRealm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace talvo::testdirectory {
namespace {

using directory::DirectorySettings;

QByteArray resource(const QString& name)
{
    // Read from the Qt resources built into the program, so a missing one means the build lacks
    // it.
    QFile file(QStringLiteral(":/talvo/testdirectory/") + name);
    if (!file.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("The test directory's %1 is missing from the build.").arg(name));
    return file.readAll();
}

// Where a test directory keeps its files.
class Layout {
public:
    // Made absolute so the paths written into configurations and handed to slapd and slapadd do
    // not depend on the working directory.
    explicit Layout(const QString& folder) : m_folder(QDir(folder).absolutePath()) {}

    QString path(const QString& name) const { return m_folder + QLatin1Char('/') + name; }
    QString data() const { return path(QStringLiteral("data")); }
    QString schema() const { return path(QStringLiteral("talvo-directory.schema")); }
    QString forest() const { return path(QStringLiteral("talvo-forest.ldif")); }
    QString rootEntry() const { return path(QStringLiteral("root.ldif")); }
    QString passwordFile() const { return path(QStringLiteral("password")); }
    QString directoryConfig() const { return path(QStringLiteral("directory.conf")); }
    QString catalogConfig() const { return path(QStringLiteral("catalog.conf")); }
    QString processIds() const { return path(QStringLiteral("servers.pid")); }
    QString realm() const { return path(QStringLiteral("kerberos")); }
    // The log sits beside its configuration, e.g. directory.conf.log.
    QString serverLog(const QString& config) const { return config + QStringLiteral(".log"); }

private:
    QString m_folder;
};

QString quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

QString configHead(const Layout& layout)
{
    return QStringLiteral("include /etc/ldap/schema/core.schema\n"
                          "include /etc/ldap/schema/cosine.schema\n"
                          "include /etc/ldap/schema/inetorgperson.schema\n"
                          "include %1\n"
                          "modulepath /usr/lib/ldap\n"
                          "moduleload back_mdb\n"
                          "rootDSE %2\n"
                          "sizelimit unlimited\n")
        .arg(quoted(layout.schema()), quoted(layout.rootEntry()));
}

// The configuration of a server of the folder's database; the global catalog's reads the
// same database and refuses writes. With Kerberos, the realm's lines join the global ones.
QByteArray serverConfig(const Layout& layout, const QString& password, bool readOnly, const QByteArray& realmLines)
{
    // maxsize is in bytes, here 1 GiB, the largest the mdb map may grow to.
    return configHead(layout).toUtf8() + realmLines
           + (QStringLiteral("database mdb\n"
                             "suffix \"%1\"\n"
                             "rootdn \"%2\"\n"
                             "rootpw %3\n"
                             "directory %4\n"
                             "maxsize 1073741824\n"
                             "index objectClass,objectCategory eq\n"
                             "index mailNickname,nCName pres,eq\n")
                  .arg(TestDirectory::forestRoot, TestDirectory::administrator, password, quoted(layout.data()))
              + (readOnly ? QStringLiteral("readonly on\n") : QString()))
                 .toUtf8();
}

void addContents(const Layout& layout, const QString& ldif)
{
    // Loads the LDIF straight into the database files through the writable configuration, so it
    // must run while no server holds the database; -q skips slapadd's consistency checks.
    runTool(QStringLiteral("slapadd"), {QStringLiteral("-q"), QStringLiteral("-f"), layout.directoryConfig(),
                                        QStringLiteral("-l"), ldif},
            QProcessEnvironment::systemEnvironment());
}

// The settings of a simple bind as the directory's administrator, without addresses.
DirectorySettings administratorSettings(const Layout& layout)
{
    DirectorySettings settings;
    settings.bindMethod = DirectorySettings::BindMethod::Simple;
    settings.bindDn = TestDirectory::administrator;
    settings.passwordFile = layout.passwordFile();
    return settings;
}

// Lays the folder out anew, without its realm, and loads the forest and the further
// contents; the servers' configurations take the realm's lines.
void layOut(const Layout& layout, const QStringList& contents, const QByteArray& realmLines)
{
    // removeRecursively also succeeds when the folder is absent, so a first layout and a repeated
    // one both start from an empty database.
    if (!QDir(layout.data()).removeRecursively() || !QDir().mkpath(layout.data()))
        refuse(QStringLiteral("Cannot make the folder %1.").arg(layout.data()));
    // A new password on each layout; it goes into the owner-only password file and into rootpw of
    // both configurations.
    const QString password = newSecret();
    writeFile(layout.schema(), resource(QStringLiteral("talvo-directory.schema")));
    writeFile(layout.forest(), resource(QStringLiteral("talvo-forest.ldif")));
    writeFile(layout.rootEntry(), QStringLiteral("dn:\n"
                                                 "configurationNamingContext: CN=Configuration,%1\n"
                                                 "defaultNamingContext: %1\n"
                                                 "rootDomainNamingContext: %1\n")
                                      .arg(TestDirectory::forestRoot)
                                      .toUtf8());
    writeFile(layout.passwordFile(), password.toUtf8(), true);
    writeFile(layout.directoryConfig(), serverConfig(layout, password, false, realmLines), true);
    writeFile(layout.catalogConfig(), serverConfig(layout, password, true, realmLines), true);
    addContents(layout, layout.forest());
    for (const QString& ldif : contents)
        addContents(layout, QFileInfo(ldif).absoluteFilePath());
}

QString uriAt(quint16 port)
{
    return QStringLiteral("ldap://%1:%2").arg(TestRealm::serviceHost).arg(port);
}

} // namespace

const QString TestDirectory::forestRoot = QStringLiteral("DC=talvo,DC=test");
const QString TestDirectory::administrator = QStringLiteral("CN=Administrator,CN=Users,DC=talvo,DC=test");

// One running slapd: its configuration, address and process.
struct SlapdServer {
    QString config;
    ServerProcess process;

    QString uri() const { return uriAt(process.port()); }
};

struct TestDirectory::Servers {
    std::optional<TestRealm> realm;
    std::optional<SlapdServer> directory;
    std::optional<SlapdServer> catalog;

    // Only the servers that exist are listed, in reverse of their starting order, so a start that
    // failed halfway can still be stopped.
    std::vector<ServerProcess*> processes()
    {
        std::vector<ServerProcess*> started;
        for (std::optional<SlapdServer>* server : {&catalog, &directory})
            if (*server)
                started.push_back(&(*server)->process);
        if (realm)
            started.push_back(&realm->kdc());
        return started;
    }

    void stop()
    {
        // Every server is asked to end before any is waited for, so they shut down side by side
        // rather than one 10 s bound after another.
        const std::vector<ServerProcess*> started = processes();
        for (const ServerProcess* process : started)
            process->requestEnd();
        for (ServerProcess* process : started)
            process->stop();
    }
};

namespace {

// Starts slapd and waits until it answers the administrator's bind, which every sign-in
// method leaves in place.
SlapdServer startServer(const Layout& layout, const QString& config, const QProcessEnvironment& environment,
                        Lifetime lifetime)
{
    // The launch and answer functions capture by reference; this holds because ServerProcess calls
    // them only inside its constructor.
    const DirectorySettings probe = administratorSettings(layout);
    return SlapdServer{config, ServerProcess(
                                   QStringLiteral("slapd with ") + config,
                                   [&](quint16 port) {
                                       return ServerProcess::Launch{
                                           toolPath(QStringLiteral("slapd")),
                                           {QStringLiteral("-f"), config, QStringLiteral("-h"),
                                            uriAt(port) + QLatin1Char('/'), QStringLiteral("-d"), QStringLiteral("0")},
                                           environment, layout.serverLog(config)};
                                   },
                                   [&](quint16 port) {
                                       try {
                                           // A session that binds means the server answers; any
                                           // Failure, such as a refused connection, means not yet.
                                           const directory::LdapSession answers(uriAt(port), probe);
                                           return true;
                                       } catch (const Failure&) {
                                           return false;
                                       }
                                   },
                                   lifetime)};
}

// Lays the directory out and starts it with its realm; the settings point at it.
std::unique_ptr<TestDirectory::Servers> start(const Layout& layout, const QStringList& contents,
                                              TestDirectory::SignIn signIn, Lifetime lifetime,
                                              DirectorySettings& settings)
{
    auto servers = std::make_unique<TestDirectory::Servers>();
    const bool kerberos = signIn == TestDirectory::SignIn::Kerberos;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (kerberos) {
        // The realm starts first because the servers' environment and configuration lines come
        // from it.
        servers->realm.emplace(layout.realm(), lifetime);
        environment = servers->realm->serverEnvironment();
    }
    try {
        layOut(layout, contents, kerberos ? servers->realm->serverConfig(TestDirectory::administrator) : QByteArray());
        servers->directory.emplace(startServer(layout, layout.directoryConfig(), environment, lifetime));
        servers->catalog.emplace(startServer(layout, layout.catalogConfig(), environment, lifetime));
    } catch (...) {
        // Whatever started, the realm included, is stopped before the failure goes on to the
        // caller.
        servers->stop();
        throw;
    }
    // With Kerberos the settings keep no simple bind; otherwise they bind as the administrator
    // with the password file.
    settings = kerberos ? DirectorySettings() : administratorSettings(layout);
    settings.ldapUri = servers->directory->uri();
    settings.globalCatalogUri = servers->catalog->uri();
    // Written to the registry so other processes that read their settings from there reach these
    // servers.
    settings.writeToRegistry();
    return servers;
}

} // namespace

TestDirectory::TestDirectory(const QString& folder, const QStringList& contents, SignIn signIn)
    : m_servers(start(Layout(folder), contents, signIn, Lifetime::WithThisProcess, m_settings))
{
    if (signIn != SignIn::Kerberos)
        return;
    // Each replaced variable's former value, or its absence, is recorded so the destructor can put
    // it back.
    for (const auto& [name, value] : kerberosEnvironment(folder)) {
        const char* variable = name.constData();
        m_replacedEnvironment.append(
            {name, qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable)) : std::nullopt});
        qputenv(variable, value.toUtf8());
    }
}

TestDirectory::~TestDirectory()
{
    // The servers end before the environment is restored.
    stop();
    for (const auto& [name, value] : std::as_const(m_replacedEnvironment)) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

TestRealm* TestDirectory::realm() const
{
    return m_servers && m_servers->realm ? &*m_servers->realm : nullptr;
}

void TestDirectory::stop()
{
    if (!m_servers)
        return;
    // Reset afterwards, so a second call and the destructor do nothing.
    m_servers->stop();
    m_servers.reset();
}

DirectorySettings TestDirectory::startDetached(const QString& folder, const QStringList& contents, SignIn signIn)
{
    const Layout layout(folder);
    // Servers that an earlier startDetached left for this folder end first, since layOut rewrites
    // the database they read.
    stopDetached(folder);
    DirectorySettings settings;
    // The Servers object is dropped on return, but detached processes have no QProcess to end them
    // and keep running.
    const std::unique_ptr<Servers> servers = start(layout, contents, signIn, Lifetime::Detached, settings);
    QString ids;
    for (const SlapdServer* server : {&*servers->directory, &*servers->catalog})
        ids += QStringLiteral("%1\t%2\t%3\n").arg(server->process.pid()).arg(server->config, server->uri());
    if (servers->realm)
        ids += QStringLiteral("%1\t%2\n").arg(servers->realm->kdc().pid()).arg(TestRealm::markerOf(layout.realm()));
    writeFile(layout.processIds(), ids.toUtf8());
    return settings;
}

namespace {

// A server that startDetached left running: its process id, the text that its command
// line holds (its configuration) and its address (none for the realm's).
struct DetachedServer {
    qint64 pid = 0;
    QByteArray marker;
    QString uri;

    // Only a server of this folder: the id may belong to another process by now.
    bool runs() const
    {
        // The command line holds the configuration path given with -f, so a reused pid of another
        // program does not match.
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        return commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(marker);
    }
};

QList<DetachedServer> detachedServers(const Layout& layout)
{
    QFile ids(layout.processIds());
    if (!ids.open(QIODevice::ReadOnly))
        return {};
    QList<DetachedServer> servers;
    // The trailing newline yields an empty last line, which the field count skips; a pid that is
    // not a number reads as 0 and then never runs.
    for (const QByteArray& line : ids.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() >= 2)
            servers.append({fields.at(0).toLongLong(), fields.at(1),
                            fields.size() > 2 ? QString::fromUtf8(fields.at(2)) : QString()});
    }
    return servers;
}

} // namespace

bool TestDirectory::stopDetached(const QString& folder)
{
    const Layout layout(folder);
    QList<DetachedServer> running = detachedServers(layout);
    // Servers that ended already, or whose pid now belongs to something else, are left alone.
    running.removeIf([](const DetachedServer& server) { return !server.runs(); });
    for (const DetachedServer& server : std::as_const(running))
        requestEnd(server.pid);
    bool stopped = false;
    for (const DetachedServer& server : std::as_const(running))
        stopped = stopProcess(server.pid) || stopped;
    // The file goes in any case, so a later runningDetached finds nothing here.
    QFile::remove(layout.processIds());
    return stopped;
}

std::optional<DirectorySettings> TestDirectory::runningDetached(const QString& folder)
{
    const Layout layout(folder);
    const QList<DetachedServer> servers = detachedServers(layout);
    const bool kerberos = servers.size() == 3;
    // Two lines mean a simple bind and three a realm; an empty or short list fails the count check
    // before at() is reached.
    if ((servers.size() != 2 && !kerberos) || servers.at(0).uri.isEmpty() || servers.at(1).uri.isEmpty()
        || !std::all_of(servers.begin(), servers.end(), [](const DetachedServer& server) { return server.runs(); }))
        return std::nullopt;
    if (kerberos)
        TestRealm::signIn(layout.realm());
    DirectorySettings settings = kerberos ? DirectorySettings() : administratorSettings(layout);
    settings.ldapUri = servers.at(0).uri;
    settings.globalCatalogUri = servers.at(1).uri;
    return settings;
}

QList<std::pair<QByteArray, QString>> TestDirectory::kerberosEnvironment(const QString& folder)
{
    return TestRealm::clientEnvironment(Layout(folder).realm());
}

} // namespace talvo::testdirectory
