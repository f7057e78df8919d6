#include "tools/testdirectory/TestDirectory.h"

#include "platform/Failure.h"
#include "platform/directory/LdapSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace talvo::testdirectory {
namespace {

using directory::DirectorySettings;

constexpr int startBoundMilliseconds = 10000;
constexpr int stopBoundMilliseconds = 10000;
constexpr int startAttempts = 3;

[[noreturn]] void refuse(const QString& text)
{
    throw Failure(unspecifiedFailureNumber, text, QStringLiteral("TestDirectory"));
}

QString toolPath(const QString& name)
{
    QString path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        refuse(QStringLiteral("%1 is not installed; scripts/install-deps.sh installs it.").arg(name));
    return path;
}

QByteArray resource(const QString& name)
{
    QFile file(QStringLiteral(":/talvo/testdirectory/") + name);
    if (!file.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("The test directory's %1 is missing from the build.").arg(name));
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& content, bool secret = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        refuse(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    if (secret)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(content) != content.size())
        refuse(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

// Where a test directory keeps its files.
class Layout {
public:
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
// same database and refuses writes.
QByteArray serverConfig(const Layout& layout, const QString& password, bool readOnly)
{
    return (configHead(layout)
            + QStringLiteral("database mdb\n"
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

QString newPassword()
{
    QString password;
    for (int part = 0; part < 4; ++part)
        password += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0'));
    return password;
}

void addContents(const Layout& layout, const QString& ldif)
{
    QProcess slapadd;
    slapadd.setProcessChannelMode(QProcess::MergedChannels);
    slapadd.start(toolPath(QStringLiteral("slapadd")), {QStringLiteral("-q"), QStringLiteral("-f"),
                                                        layout.directoryConfig(), QStringLiteral("-l"), ldif});
    if (!slapadd.waitForFinished(-1) || slapadd.exitStatus() != QProcess::NormalExit || slapadd.exitCode() != 0)
        refuse(QStringLiteral("The test directory cannot take %1: %2").arg(ldif, QString::fromLocal8Bit(slapadd.readAll())));
}

// Lays the folder out anew and loads the forest and the further contents; returns the
// settings with the administrator's password file and no addresses yet.
DirectorySettings layOut(const Layout& layout, const QStringList& contents)
{
    if (!QDir(layout.data()).removeRecursively() || !QDir().mkpath(layout.data()))
        refuse(QStringLiteral("Cannot make the folder %1.").arg(layout.data()));
    const QString password = newPassword();
    writeFile(layout.schema(), resource(QStringLiteral("talvo-directory.schema")));
    writeFile(layout.forest(), resource(QStringLiteral("talvo-forest.ldif")));
    writeFile(layout.rootEntry(), QStringLiteral("dn:\n"
                                                 "configurationNamingContext: CN=Configuration,%1\n"
                                                 "defaultNamingContext: %1\n"
                                                 "rootDomainNamingContext: %1\n")
                                      .arg(TestDirectory::forestRoot)
                                      .toUtf8());
    writeFile(layout.passwordFile(), password.toUtf8(), true);
    writeFile(layout.directoryConfig(), serverConfig(layout, password, false), true);
    writeFile(layout.catalogConfig(), serverConfig(layout, password, true), true);
    addContents(layout, layout.forest());
    for (const QString& ldif : contents)
        addContents(layout, QFileInfo(ldif).absoluteFilePath());

    DirectorySettings settings;
    settings.bindMethod = DirectorySettings::BindMethod::Simple;
    settings.bindDn = TestDirectory::administrator;
    settings.passwordFile = layout.passwordFile();
    return settings;
}

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        refuse(QStringLiteral("No free loopback port: %1").arg(probe.errorString()));
    return probe.serverPort();
}

QString logOf(const Layout& layout, const QString& config)
{
    QFile log(layout.serverLog(config));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()).trimmed() : QString();
}

bool processRuns(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// Stops the process by its id; true when it has ended within the bound.
bool stopProcess(qint64 pid)
{
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    const QDeadlineTimer deadline(stopBoundMilliseconds);
    while (processRuns(pid) && !deadline.hasExpired())
        QThread::msleep(20);
    if (!processRuns(pid))
        return true;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    return false;
}

} // namespace

const QString TestDirectory::forestRoot = QStringLiteral("DC=talvo,DC=test");
const QString TestDirectory::administrator = QStringLiteral("CN=Administrator,CN=Users,DC=talvo,DC=test");

// One running slapd: its configuration, address and process.
struct SlapdServer {
    QString config;
    QString uri;
    qint64 pid = 0;
    std::unique_ptr<QProcess> child; // when it runs as a child of this process
};

struct TestDirectory::Servers {
    SlapdServer directory;
    SlapdServer catalog;
};

namespace {

enum class Lifetime { WithThisProcess, Detached };

// Stops the server by its process id; a child of this process is waited for, so that
// it does not linger unreaped.
void stopServer(SlapdServer& server)
{
    if (!server.child) {
        stopProcess(server.pid);
        return;
    }
    server.child->terminate();
    if (!server.child->waitForFinished(stopBoundMilliseconds)) {
        server.child->kill();
        server.child->waitForFinished(stopBoundMilliseconds);
    }
}

void configure(QProcess& process, const Layout& layout, const SlapdServer& server, Lifetime lifetime)
{
    process.setProgram(toolPath(QStringLiteral("slapd")));
    process.setArguments({QStringLiteral("-f"), server.config, QStringLiteral("-h"), server.uri + QLatin1Char('/'),
                          QStringLiteral("-d"), QStringLiteral("0")});
    process.setStandardOutputFile(layout.serverLog(server.config));
    process.setStandardErrorFile(layout.serverLog(server.config), QIODevice::Append);
    if (lifetime == Lifetime::WithThisProcess)
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// Starts slapd and waits until it answers a bind; a server that ends on the way (its
// port taken in the meantime) is tried again on another port.
SlapdServer startServer(const Layout& layout, const QString& config, const DirectorySettings& settings, Lifetime lifetime)
{
    for (int attempt = 1;; ++attempt) {
        SlapdServer server{config, QStringLiteral("ldap://127.0.0.1:%1").arg(freeLoopbackPort()), 0, {}};
        if (lifetime == Lifetime::WithThisProcess) {
            server.child = std::make_unique<QProcess>();
            configure(*server.child, layout, server, lifetime);
            server.child->start();
            if (!server.child->waitForStarted())
                refuse(QStringLiteral("slapd cannot be started: %1").arg(server.child->errorString()));
            server.pid = server.child->processId();
        } else {
            QProcess process;
            configure(process, layout, server, lifetime);
            if (!process.startDetached(&server.pid))
                refuse(QStringLiteral("slapd cannot be started: %1").arg(process.errorString()));
        }
        const auto runs = [&] {
            return server.child ? server.child->state() != QProcess::NotRunning : processRuns(server.pid);
        };
        const QDeadlineTimer deadline(startBoundMilliseconds);
        while (runs() && !deadline.hasExpired()) {
            try {
                const directory::LdapSession answers(server.uri, settings);
                return server;
            } catch (const Failure&) {
                QThread::msleep(20);
            }
        }
        if (runs())
            stopServer(server);
        if (attempt == startAttempts)
            refuse(QStringLiteral("slapd did not start with %1: %2").arg(config, logOf(layout, config)));
    }
}

std::unique_ptr<TestDirectory::Servers> startServers(const Layout& layout, DirectorySettings& settings,
                                                     Lifetime lifetime)
{
    auto servers = std::make_unique<TestDirectory::Servers>();
    servers->directory = startServer(layout, layout.directoryConfig(), settings, lifetime);
    try {
        servers->catalog = startServer(layout, layout.catalogConfig(), settings, lifetime);
    } catch (...) {
        stopServer(servers->directory);
        throw;
    }
    settings.ldapUri = servers->directory.uri;
    settings.globalCatalogUri = servers->catalog.uri;
    settings.writeToRegistry();
    return servers;
}

} // namespace

TestDirectory::TestDirectory(const QString& folder, const QStringList& contents)
{
    const Layout layout(folder);
    m_settings = layOut(layout, contents);
    m_servers = startServers(layout, m_settings, Lifetime::WithThisProcess);
}

TestDirectory::~TestDirectory()
{
    stop();
}

void TestDirectory::stop()
{
    if (!m_servers)
        return;
    stopServer(m_servers->catalog);
    stopServer(m_servers->directory);
    m_servers.reset();
}

DirectorySettings TestDirectory::startDetached(const QString& folder, const QStringList& contents)
{
    const Layout layout(folder);
    stopDetached(folder);
    DirectorySettings settings = layOut(layout, contents);
    const std::unique_ptr<Servers> servers = startServers(layout, settings, Lifetime::Detached);
    QString ids;
    for (const SlapdServer* server : {&servers->directory, &servers->catalog})
        ids += QStringLiteral("%1\t%2\t%3\n").arg(server->pid).arg(server->config, server->uri);
    writeFile(layout.processIds(), ids.toUtf8());
    return settings;
}

namespace {

// A server that startDetached left running: its process id, configuration and address.
struct DetachedServer {
    qint64 pid = 0;
    QByteArray config;
    QString uri;

    // Only a slapd of this folder: the id may belong to another process by now.
    bool runs() const
    {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        return commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(config);
    }
};

QList<DetachedServer> detachedServers(const Layout& layout)
{
    QFile ids(layout.processIds());
    if (!ids.open(QIODevice::ReadOnly))
        return {};
    QList<DetachedServer> servers;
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
    bool stopped = false;
    for (const DetachedServer& server : detachedServers(layout))
        if (server.runs())
            stopped = stopProcess(server.pid) || stopped;
    QFile::remove(layout.processIds());
    return stopped;
}

std::optional<DirectorySettings> TestDirectory::runningDetached(const QString& folder)
{
    const Layout layout(folder);
    const QList<DetachedServer> servers = detachedServers(layout);
    if (servers.size() != 2 || servers.at(0).uri.isEmpty() || servers.at(1).uri.isEmpty()
        || !servers.at(0).runs() || !servers.at(1).runs())
        return std::nullopt;
    DirectorySettings settings;
    settings.ldapUri = servers.at(0).uri;
    settings.globalCatalogUri = servers.at(1).uri;
    settings.bindMethod = DirectorySettings::BindMethod::Simple;
    settings.bindDn = administrator;
    settings.passwordFile = layout.passwordFile();
    return settings;
}

} // namespace talvo::testdirectory
