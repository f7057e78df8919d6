/*
 * Gathers the facts that readHostFacts returns by asking the system directly: the host name and
 * resolver give the computer and its domain, the kernel version string gives the version, the
 * user-accounting database gives sessions, the password database gives the effective user, and the
 * file credential cache gives a realm. readWorkstation must run before readUser, because readUser
 * falls back to the domain that readWorkstation fills. Each of the two sets its Read flag only
 * after its first fact is found; otherwise it returns early and leaves the remaining fields at
 * their defaults.
 */
#include "platform/HostFacts.h"

#include <QDataStream>
#include <QFile>
#include <QHostInfo>
#include <QSet>
#include <QSysInfo>
#include <QVersionNumber>

#include <netdb.h>
#include <pwd.h>
#include <unistd.h>
#include <utmpx.h>

#include <cstring>
#include <vector>

namespace talvo::platform {
namespace {

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives empty bytes. realmOfCredentialCache then reads no version
    // and returns empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The canonical name the resolver gives the host, else the host name as it stands.
QString fullyQualifiedName(const QString& hostName)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // AI_CANONNAME asks the resolver to put the canonical name in the first result.
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (getaddrinfo(hostName.toLocal8Bit().constData(), nullptr, &hints, &found) != 0)
        return hostName;
    const QString name = found->ai_canonname != nullptr ? QString::fromLocal8Bit(found->ai_canonname) : hostName;
    // The list is freed only on this path, because a failed lookup hands back nothing to free.
    freeaddrinfo(found);
    return name;
}

QString domainPartOf(const QString& name)
{
    // Everything after the first dot: "pc.lan.local" gives "lan.local", and a name without a dot
    // gives empty.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot >= 0 ? name.mid(dot + 1) : QString();
}

QString dnsDomainOf(const QString& hostName)
{
    const QString domain = domainPartOf(fullyQualifiedName(hostName));
    // Without a domain in the canonical name, Qt's idea of the local domain name is used.
    return domain.isEmpty() ? QHostInfo::localDomainName() : domain;
}

// Users with at least one session; a user logged on at several terminals counts once.
qint32 loggedOnUserCount()
{
    QSet<QByteArray> users;
    setutxent();
    // Only USER_PROCESS entries count. ut_user need not end in a NUL, so strnlen keeps the copy
    // within the field.
    while (const utmpx* entry = getutxent()) {
        if (entry->ut_type == USER_PROCESS)
            users.insert(QByteArray(entry->ut_user, static_cast<qsizetype>(strnlen(entry->ut_user, sizeof entry->ut_user))));
    }
    endutxent();
    return static_cast<qint32>(users.size());
}

QString effectiveUserName()
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it suggests no size; 16384 bytes are used then.
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // An error or an unknown user gives an empty name, which leaves userRead false.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

// The file of the user's default credential cache; empty when the cache is of a kind
// that is not a plain file.
QString credentialCachePath()
{
    const QString name = qEnvironmentVariable("KRB5CCNAME");
    // Unset, the default cache file of the effective user is used.
    if (name.isEmpty())
        return QStringLiteral("/tmp/krb5cc_%1").arg(geteuid());
    // The five characters of the "FILE:" prefix are cut off; a bare absolute path is taken as it
    // is, and any other kind of cache gives empty.
    if (name.startsWith(QStringLiteral("FILE:")))
        return name.mid(5);
    return name.startsWith(QLatin1Char('/')) ? name : QString();
}

QString ticketRealm()
{
    const QString cachePath = credentialCachePath();
    return cachePath.isEmpty() ? QString() : realmOfCredentialCache(fileContent(cachePath));
}

void readWorkstation(HostFacts& facts)
{
    const QString hostName = QSysInfo::machineHostName();
    // The part before the first dot: "ws1.lan.local" gives "ws1".
    facts.computerName = hostName.section(QLatin1Char('.'), 0, 0);
    if (facts.computerName.isEmpty())
        return;
    facts.domain = workstationDomain(dnsDomainOf(hostName));
    facts.platformId = hostPlatformId;
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    facts.verMajor = kernel.majorVersion();
    facts.verMinor = kernel.minorVersion();
    facts.loggedOnUsers = loggedOnUserCount();
    facts.workstationRead = true;
}

void readUser(HostFacts& facts)
{
    facts.userName = effectiveUserName();
    if (facts.userName.isEmpty())
        return;
    facts.logonDomain = ticketRealm();
    // Without a readable ticket realm, the user's logon domain is the computer's domain.
    if (facts.logonDomain.isEmpty())
        facts.logonDomain = facts.domain;
    facts.userRead = true;
}

} // namespace

HostFacts readHostFacts()
{
    HostFacts facts;
    readWorkstation(facts);
    readUser(facts);
    return facts;
}

QString workstationDomain(const QString& dnsDomain)
{
    // A realm such as "CORP.LAN" becomes "corp.lan".
    return dnsDomain.isEmpty() ? ticketRealm().toLower() : dnsDomain;
}

QString realmOfCredentialCache(const QByteArray& content)
{
    // Versions 3 and 4 of the file format, both big-endian; version 4 adds a header.
    QDataStream in(content);
    in.setByteOrder(QDataStream::BigEndian);
    quint16 version = 0;
    in >> version;
    if (version == 0x0504) {
        quint16 headerLength = 0;
        in >> headerLength;
        // Version 4 carries a length-prefixed header that is skipped whole before the principal.
        in.skipRawData(headerLength);
    } else if (version != 0x0503) {
        return {};
    }
    quint32 nameType = 0;
    quint32 componentCount = 0;
    quint32 realmLength = 0;
    in >> nameType >> componentCount >> realmLength;
    // Truncated content fails the status check. A realm length larger than the whole content is
    // refused before anything is allocated for it.
    if (in.status() != QDataStream::Ok || realmLength > static_cast<quint32>(content.size()))
        return {};
    QByteArray realm(static_cast<qsizetype>(realmLength), '\0');
    // A short read means the content ended inside the realm.
    if (in.readRawData(realm.data(), static_cast<int>(realmLength)) != static_cast<int>(realmLength))
        return {};
    return QString::fromUtf8(realm);
}

} // namespace talvo::platform
