/*
 * Builds a private Kerberos realm in a folder and runs its key distribution centre (KDC). The
 * constructor empties the folder and writes the configuration with port 0. It fills the database
 * through kdb5_util and kadmin.local, then hands krb5kdc to a ServerProcess whose launch callback
 * rewrites the configuration with the port it picked. Finally it gets the user's ticket with
 * kinit. Other methods build environments and directory-server settings from the folder's paths,
 * copy the ticket cache with a shifted clock through the krb5 library, and pause or resume the KDC
 * by signal.
 */
#include "tools/testdirectory/TestRealm.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

#include <krb5.h>

#include <csignal>
#include <memory>
#include <type_traits>

namespace talvo::testdirectory {
namespace {

// Where a realm keeps its files.
class RealmFiles {
public:
    // The path is made absolute because it is written into the configuration files and handed to
    // the tools, which would otherwise resolve it against their own working directory.
    explicit RealmFiles(const QString& folder) : m_folder(QDir(folder).absolutePath()) {}

    QString folder() const { return m_folder; }
    QString path(const QString& name) const { return m_folder + QLatin1Char('/') + name; }
    QString clientConfig() const { return path(QStringLiteral("krb5.conf")); }
    QString kdcConfig() const { return path(QStringLiteral("kdc.conf")); }
    QString database() const { return path(QStringLiteral("principal")); }
    QString stash() const { return path(QStringLiteral("stash")); }
    QString keytab() const { return path(QStringLiteral("ldap.keytab")); }
    QString passwordFile() const { return path(QStringLiteral("password")); }
    // A cache name rather than a bare path: the FILE: prefix lets the same string go to kinit -c,
    // krb5_cc_resolve and KRB5CCNAME.
    QString ticketCache() const { return QStringLiteral("FILE:") + path(QStringLiteral("ticket")); }
    QString kdcLog() const { return path(QStringLiteral("kdc.log")); }
    // Passed after -P on the KDC's command line, so it doubles as the text that markerOf uses to
    // tell this realm's KDC apart.
    QString kdcProcessIdFile() const { return path(QStringLiteral("kdc.pid")); }

    // What the realm's own programs need: its krb5.conf and the key distribution
    // centre's configuration.
    QProcessEnvironment toolEnvironment() const
    {
        // Starts from the whole system environment and only overrides the two Kerberos variables,
        // so the tools still find everything else they need while reading this folder's
        // configuration instead of the machine's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KRB5_CONFIG"), clientConfig());
        environment.insert(QStringLiteral("KRB5_KDC_PROFILE"), kdcConfig());
        return environment;
    }

private:
    QString m_folder;
};

// Ticket lifetime written as max_life; the cache offset of 2 × 24 × 3600 = 172800 seconds is far
// beyond these 10 hours, so copied tickets read as expired.
constexpr int ticketLifeHours = 10;
constexpr qint64 expiredCacheOffsetSeconds = 2 * 24 * 3600;

// A value of the Kerberos configuration files, quoted so that blanks stay in it.
QString quotedValue(QString text)
{
    // Backslashes are doubled before quotes are escaped; in the other order the backslash added
    // before each quote would be doubled too. Example: a"b\c becomes "a\"b\\c".
    text.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\""), QLatin1String("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Host names are taken as the addresses give them, never looked up: the service
// principal is named after the loopback address the directory is reached at.
void writeConfigs(const RealmFiles& files, quint16 port)
{
    const QString address = QStringLiteral("%1:%2").arg(TestRealm::serviceHost).arg(port);
    // udp_preference_limit = 1 sends practically every request over TCP, the protocol the answers
    // probe checks. The foreign realm gets a domain_realm mapping but no [realms] entry, so no KDC
    // is known for it.
    writeFile(files.clientConfig(), QStringLiteral("[libdefaults]\n"
                                                   " default_realm = %1\n"
                                                   " dns_lookup_realm = false\n"
                                                   " dns_lookup_kdc = false\n"
                                                   " dns_canonicalize_hostname = false\n"
                                                   " rdns = false\n"
                                                   " udp_preference_limit = 1\n"
                                                   "[realms]\n"
                                                   " %1 = {\n"
                                                   "  kdc = %2\n"
                                                   " }\n"
                                                   "[domain_realm]\n"
                                                   " %3 = %1\n"
                                                   " %4 = %5\n")
                                        .arg(TestRealm::name, address, TestRealm::serviceHost,
                                             TestRealm::foreignHost, TestRealm::foreignRealm)
                                        .toUtf8());
    // The KDC listens on the same address for UDP and TCP; max_renewable_life = 0 means tickets
    // cannot be renewed past the ten hours.
    writeFile(files.kdcConfig(), QStringLiteral("[kdcdefaults]\n"
                                                " kdc_listen = %2\n"
                                                " kdc_tcp_listen = %2\n"
                                                "[realms]\n"
                                                " %1 = {\n"
                                                "  database_name = %3\n"
                                                "  key_stash_file = %4\n"
                                                "  max_life = %5h\n"
                                                "  max_renewable_life = 0\n"
                                                " }\n"
                                                "[logging]\n"
                                                " default = %6\n")
                                     .arg(TestRealm::name, address, quotedValue(files.database()),
                                          quotedValue(files.stash()))
                                     .arg(ticketLifeHours)
                                     .arg(quotedValue(QStringLiteral("FILE:") + files.kdcLog()))
                                     .toUtf8());
}

// The database with the user, the directory's service, whose key goes into the keytab,
// and the trust in the foreign realm.
void makeDatabase(const RealmFiles& files)
{
    const QString servicePrincipal = QStringLiteral("ldap/") + TestRealm::serviceHost;
    const QString trustPrincipal = QStringLiteral("krbtgt/%1@%2").arg(TestRealm::foreignRealm, TestRealm::name);
    const QString masterPassword = newSecret();
    const QString password = newSecret();
    writeFile(files.passwordFile(), password.toUtf8(), true);
    const QProcessEnvironment environment = files.toolEnvironment();
    // kdb5_util create prompts for the master password and then its confirmation, hence two lines.
    // With -s it stashes the key so krb5kdc can start without a prompt.
    const QByteArray masterTwice = (masterPassword + QLatin1Char('\n') + masterPassword + QLatin1Char('\n')).toUtf8();
    runTool(QStringLiteral("kdb5_util"),
            {QStringLiteral("create"), QStringLiteral("-s"), QStringLiteral("-r"), TestRealm::name}, environment,
            masterTwice, masterPassword);
    // One kadmin.local session adds the user with the shared password, gives the service a random
    // key and exports it to the keytab, and adds the trust principal with a random key.
    runTool(QStringLiteral("kadmin.local"), {QStringLiteral("-r"), TestRealm::name}, environment,
            QStringLiteral("addprinc -pw %1 %2\n"
                           "addprinc -randkey %3\n"
                           "ktadd -k %4 %3\n"
                           "addprinc -randkey %5\n")
                .arg(password, TestRealm::user, servicePrincipal, files.keytab(), trustPrincipal)
                .toUtf8(),
            password);
    // The administration tool goes on past a command that fails.
    if (QFileInfo(files.keytab()).size() == 0)
        refuse(QStringLiteral("kadmin.local did not write the keytab %1.").arg(files.keytab()));
}

// A TCP connection within 1000 ms counts as the KDC answering; this is the check handed to the
// ServerProcess.
bool answers(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(TestRealm::serviceHost, port);
    return probe.waitForConnected(1000);
}

// Returns the file's raw bytes; signIn adds the newline that kinit's prompt needs.
QByteArray readPassword(const RealmFiles& files)
{
    QFile file(files.passwordFile());
    if (!file.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("Cannot read the realm's password file %1.").arg(files.passwordFile()));
    return file.readAll();
}

// Deleter that lets a unique_ptr free the krb5 context on every way out of
// writeExpiredTicketCache.
struct ContextRelease {
    void operator()(krb5_context context) const { krb5_free_context(context); }
};

} // namespace

const QString TestRealm::name = QStringLiteral("TALVO.TEST");
const QString TestRealm::user = QStringLiteral("administrator");
const QString TestRealm::serviceHost = QStringLiteral("127.0.0.1");
const QString TestRealm::foreignRealm = QStringLiteral("ELSEWHERE.TEST");
const QString TestRealm::foreignHost = QStringLiteral("directory.elsewhere.test");

TestRealm::TestRealm(const QString& folder, Lifetime lifetime) : m_folder(QDir(folder).absolutePath())
{
    const RealmFiles files(m_folder);
    if (!QDir(files.folder()).removeRecursively() || !QDir().mkpath(files.folder()))
        refuse(QStringLiteral("Cannot make the folder %1.").arg(files.folder()));
    // The database tools read kdc.conf to find the database and stash paths, so the configuration
    // must exist before makeDatabase, even though the port is not yet known.
    writeConfigs(files, 0);
    makeDatabase(files);
    m_kdc.emplace(
        QStringLiteral("krb5kdc"),
        [&](quint16 port) {
            writeConfigs(files, port);
            return ServerProcess::Launch{toolPath(QStringLiteral("krb5kdc")),
                                         {QStringLiteral("-n"), QStringLiteral("-P"), files.kdcProcessIdFile()},
                                         files.toolEnvironment(), files.kdcLog()};
        },
        answers, lifetime);
    // If kinit fails, the KDC just started is stopped before the error is passed on, so a realm
    // that could not sign in does not leave its KDC running.
    try {
        signIn(m_folder);
    } catch (...) {
        m_kdc->stop();
        throw;
    }
}

QString TestRealm::markerOf(const QString& folder)
{
    return RealmFiles(folder).kdcProcessIdFile();
}

// Static and driven only by the folder, so a ticket can be fetched anew for a realm started
// earlier, given only its folder.
void TestRealm::signIn(const QString& folder)
{
    const RealmFiles files(folder);
    const QByteArray password = readPassword(files);
    runTool(QStringLiteral("kinit"), {QStringLiteral("-c"), files.ticketCache(), user + QLatin1Char('@') + name},
            files.toolEnvironment(), password + '\n', QString::fromUtf8(password));
}

// The directory server sees a ticket's user as uid=administrator,cn=talvo.test,cn=gssapi,cn=auth,
// with the realm in lower case. The regexp rewrites exactly that name to userEntry, and sasl-host
// matches the service principal ldap/127.0.0.1.
QByteArray TestRealm::serverConfig(const QString& userEntry) const
{
    // The sign-in name of a ticket's user: uid=<user>,cn=<realm>,cn=gssapi,cn=auth.
    return QStringLiteral("sasl-host %1\n"
                          "sasl-realm %2\n"
                          "authz-regexp \"uid=%3,cn=%4,cn=gssapi,cn=auth\" \"%5\"\n")
        .arg(serviceHost, name, user, name.toLower(), userEntry)
        .toUtf8();
}

// KRB5_KTNAME points the server at the keytab that holds the service key; the server needs no
// ticket cache of its own.
QProcessEnvironment TestRealm::serverEnvironment() const
{
    const RealmFiles files(m_folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KRB5_CONFIG"), files.clientConfig());
    environment.insert(QStringLiteral("KRB5_KTNAME"), QStringLiteral("FILE:") + files.keytab());
    return environment;
}

// Static, so a client can be pointed at a realm from its folder alone; the names are byte arrays,
// in the form environment-setting calls take.
QList<std::pair<QByteArray, QString>> TestRealm::clientEnvironment(const QString& folder)
{
    const RealmFiles files(folder);
    return {{"KRB5_CONFIG", files.clientConfig()}, {"KRB5CCNAME", files.ticketCache()}};
}

void TestRealm::writeExpiredTicketCache(const QString& path) const
{
    krb5_context rawContext = nullptr;
    if (krb5_init_context(&rawContext) != 0)
        refuse(QStringLiteral("The Kerberos library cannot be initialised."));
    const std::unique_ptr<std::remove_pointer_t<krb5_context>, ContextRelease> context(rawContext);
    const auto check = [&](krb5_error_code code, const char* what) {
        if (code == 0)
            return;
        const char* message = krb5_get_error_message(context.get(), code);
        const QString text = QString::fromUtf8(message);
        krb5_free_error_message(context.get(), message);
        refuse(QStringLiteral("Cannot %1: %2").arg(QLatin1String(what), text));
    };

    krb5_ccache source = nullptr;
    check(krb5_cc_resolve(context.get(), RealmFiles(m_folder).ticketCache().toUtf8().constData(), &source),
          "open the realm's ticket cache");
    krb5_principal principal = nullptr;
    // The source cache is closed here on failure before check reports the error, since nothing
    // after that would close it.
    const krb5_error_code found = krb5_cc_get_principal(context.get(), source, &principal);
    if (found != 0)
        krb5_cc_close(context.get(), source);
    check(found, "read the realm's ticket cache");

    // The cache records the clock that it was made with, and readers take it over.
    const qint64 ahead = QDateTime::currentSecsSinceEpoch() + expiredCacheOffsetSeconds;
    // Shifts this context's clock 172800 seconds ahead. The target cache is initialised under this
    // context, so it records the shift, and its readers take the shift over.
    krb5_set_real_time(context.get(), static_cast<krb5_timestamp>(ahead), 0);
    krb5_ccache target = nullptr;
    const QByteArray targetName = (QStringLiteral("FILE:") + path).toUtf8();
    // Errors are chained into copied so the first failure is kept. Target, principal and source
    // are all released before check reports it, whichever step failed.
    krb5_error_code copied = krb5_cc_resolve(context.get(), targetName.constData(), &target);
    if (copied == 0) {
        copied = krb5_cc_initialize(context.get(), target, principal);
        if (copied == 0)
            copied = krb5_cc_copy_creds(context.get(), source, target);
        krb5_cc_close(context.get(), target);
    }
    krb5_free_principal(context.get(), principal);
    krb5_cc_close(context.get(), source);
    check(copied, "write the expired ticket cache");
}

// SIGSTOP freezes the KDC so requests wait unanswered, and SIGCONT resumes it; this uses the
// process id of the KDC that the constructor started.
void TestRealm::setAnswering(bool answering)
{
    ::kill(static_cast<pid_t>(m_kdc->pid()), answering ? SIGCONT : SIGSTOP);
}

} // namespace talvo::testdirectory
