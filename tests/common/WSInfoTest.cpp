/*
 * Checks that WSInfo fills its members from the host facts its reader function returns, keeping
 * the workstation group and the user group apart by their read flags, and that Refresh overwrites
 * only what a new read supplies. The helpers build facts for one group, the other, or both, and a
 * WSInfo built with no reader reads this host. The Kerberos cases point KRB5_CONFIG and KRB5CCNAME
 * at files in the test's folder, so workstationDomain and readHostFacts see a configured realm
 * that must never surface, together with a credential cache the test chooses.
 * realmOfCredentialCache is also fed byte arrays that credentialCache builds directly.
 */
#include "common/workstation/WSInfo.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TestFolder.h"

#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace talvo {
namespace {

using platform::HostFacts;

// Facts with only the workstation group read: workstationRead is set and userRead is left as
// HostFacts initialises it.
HostFacts workstationFacts()
{
    HostFacts facts;
    facts.computerName = QStringLiteral("ADMIN01");
    facts.domain = QStringLiteral("corp.example.com");
    facts.lanRoot = QStringLiteral("root");
    facts.loggedOnUsers = 2;
    facts.platformId = platform::hostPlatformId;
    facts.verMajor = 6;
    facts.verMinor = 8;
    facts.workstationRead = true;
    return facts;
}

HostFacts userFacts()
{
    HostFacts facts;
    facts.userName = QStringLiteral("jdoe");
    facts.logonDomain = QStringLiteral("CORP.EXAMPLE.COM");
    facts.logonServer = QStringLiteral("dc01");
    facts.userRead = true;
    return facts;
}

// Starts from the workstation facts and copies the three user fields over, so both read flags end
// up set, as on a host where every read succeeded.
HostFacts allFacts()
{
    HostFacts facts = workstationFacts();
    const HostFacts user = userFacts();
    facts.userName = user.userName;
    facts.logonDomain = user.logonDomain;
    facts.logonServer = user.logonServer;
    facts.userRead = true;
    return facts;
}

TEST(WSInfoTest, FillsEveryMemberFromTheFacts)
{
    const WSInfo info([] { return allFacts(); });

    EXPECT_EQ(info.ComputerName(), QStringLiteral("ADMIN01"));
    EXPECT_EQ(info.Domain(), QStringLiteral("corp.example.com"));
    EXPECT_EQ(info.LanRoot(), QStringLiteral("root"));
    EXPECT_EQ(info.LoggedOnUsers(), 2);
    // platformId was set from platform::hostPlatformId, which the test pins at 500.
    EXPECT_EQ(info.PlatformId(), 500);
    EXPECT_EQ(info.VerMajor(), 6);
    EXPECT_EQ(info.VerMinor(), 8);
    EXPECT_EQ(info.UserName(), QStringLiteral("jdoe"));
    EXPECT_EQ(info.LogonDomain(), QStringLiteral("CORP.EXAMPLE.COM"));
    EXPECT_EQ(info.LogonServer(), QStringLiteral("dc01"));
    // No fact sets OtherDomains, so even a full read leaves it empty.
    EXPECT_EQ(info.OtherDomains(), QString());
}

TEST(WSInfoTest, FillsTheGroupThatCouldBeReadWhenTheOtherCouldNot)
{
    const WSInfo withoutUser([] { return workstationFacts(); });
    EXPECT_EQ(withoutUser.ComputerName(), QStringLiteral("ADMIN01"));
    EXPECT_EQ(withoutUser.Domain(), QStringLiteral("corp.example.com"));
    EXPECT_EQ(withoutUser.UserName(), QString());

    // With only the user group read, the workstation members stay at their empty or zero values,
    // as PlatformId 0 shows.
    const WSInfo withoutWorkstation([] { return userFacts(); });
    EXPECT_EQ(withoutWorkstation.UserName(), QStringLiteral("jdoe"));
    EXPECT_EQ(withoutWorkstation.LogonDomain(), QStringLiteral("CORP.EXAMPLE.COM"));
    EXPECT_EQ(withoutWorkstation.ComputerName(), QString());
    EXPECT_EQ(withoutWorkstation.PlatformId(), 0);
}

TEST(WSInfoTest, RefreshOverwritesWhatItCanReadAndKeepsTheRest)
{
    // The reader hands this list out in order: allFacts to the constructor, then renamed to
    // Refresh; a third read would call takeFirst on an empty list.
    QList<HostFacts> reads{allFacts()};
    HostFacts renamed = workstationFacts();
    renamed.computerName = QStringLiteral("ADMIN02");
    // renamed carries no user group, so Refresh must keep jdoe from the first read while taking
    // ADMIN02 and the 0, which shows that a zero count is written rather than skipped.
    renamed.loggedOnUsers = 0;
    reads.append(renamed);
    WSInfo info([&] { return reads.takeFirst(); });

    info.Refresh();

    EXPECT_EQ(info.ComputerName(), QStringLiteral("ADMIN02"));
    EXPECT_EQ(info.LoggedOnUsers(), 0);
    EXPECT_EQ(info.UserName(), QStringLiteral("jdoe")) << "the user could not be read again";
}

TEST(WSInfoTest, ReadsTheFactsOfThisHost)
{
    const WSInfo info;

    // Only the first label of the host name counts: a host named admin01.corp.example.com must
    // report admin01.
    EXPECT_EQ(info.ComputerName(), QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0));
    EXPECT_EQ(info.PlatformId(), 500);
    EXPECT_GT(info.VerMajor(), 0);
    EXPECT_FALSE(info.UserName().isEmpty());
    // This host's read supplies no logon server, so it stays empty.
    EXPECT_EQ(info.LogonServer(), QString());
}

// A file credential cache up to its default principal's realm.
QByteArray credentialCache(quint16 version, const QByteArray& realm)
{
    QByteArray content;
    QDataStream out(&content, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, so the version goes out as two bytes, most
    // significant first.
    out << version;
    // Only version 0x0504 carries the length-prefixed header. With its 12 header bytes and the
    // 16-byte realm CORP.EXAMPLE.COM, the realm spans bytes 28 to 43 of 52.
    if (version == 0x0504) {
        const QByteArray header(12, '\x01');
        out << static_cast<quint16>(header.size());
        out.writeRawData(header.constData(), static_cast<int>(header.size()));
    }
    out << quint32(1) << quint32(1) << static_cast<quint32>(realm.size());
    out.writeRawData(realm.constData(), static_cast<int>(realm.size()));
    out << quint32(4);
    out.writeRawData("jdoe", 4);
    return content;
}

// The user's Kerberos setting in the test's folder: a configuration whose default realm
// is a realm this computer is no part of, and the credential cache named as the test
// says; both restored afterwards.
class KerberosSettingTest : public ::testing::Test {
protected:
    // The cache variable is set in the constructor body, after every member is built, so the
    // folder exists when its path is taken; each test starts with a cache file that does not
    // exist.
    KerberosSettingTest() { useCache(QStringLiteral("missing")); }

    void useCache(const QString& name) const
    {
        // The FILE: prefix names a file cache; the named file need not exist in the folder.
        cache.set((QStringLiteral("FILE:") + folder.filePath(name)).toLocal8Bit());
    }

    // Nothing the code reads may report this realm; it reaches the code only through the
    // configuration file.
    static inline const QString configuredRealm = QStringLiteral("ATHENA.EXAMPLE.EDU");
    test::TestFolder folder;
    const QString configurationFile =
        folder.write(QStringLiteral("krb5.conf"), "[libdefaults]\n default_realm = " + configuredRealm.toUtf8() + "\n");
    const test::ScopedEnvironmentVariable configuration{"KRB5_CONFIG", configurationFile.toLocal8Bit()};
    // Starts with an empty value, which the constructor then replaces.
    const test::ScopedEnvironmentVariable cache{"KRB5CCNAME", {}};
};

TEST_F(KerberosSettingTest, TheDomainComesFromDnsOrTheUsersTicketNeverFromTheConfiguredRealm)
{
    folder.write(QStringLiteral("empty"), QByteArray());
    folder.write(QStringLiteral("ticket"), credentialCache(0x0504, "CORP.EXAMPLE.COM"));
    struct Case {
        const char* what;
        QString dnsDomain;
        QString cache;
        QString domain;
    };
    // A DNS domain takes precedence over a ticket, and a ticket's realm comes back lowercased:
    // CORP.EXAMPLE.COM becomes corp.example.com. Missing and empty caches both give an empty
    // domain, never the configured realm.
    const Case cases[] = {
        {"neither a DNS domain nor a ticket", {}, QStringLiteral("missing"), {}},
        {"an empty credential cache", {}, QStringLiteral("empty"), {}},
        {"a ticket", {}, QStringLiteral("ticket"), QStringLiteral("corp.example.com")},
        {"a DNS domain", QStringLiteral("lab.example.org"), QStringLiteral("ticket"),
         QStringLiteral("lab.example.org")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useCache(c.cache);
        EXPECT_EQ(platform::workstationDomain(c.dnsDomain), c.domain);
    }

    useCache(QStringLiteral("missing"));
    // A full host read with no ticket must not take the configured realm for either domain;
    // comparing in upper case means a lowercased copy also fails.
    const HostFacts facts = platform::readHostFacts();
    EXPECT_NE(facts.domain.toUpper(), configuredRealm);
    EXPECT_NE(facts.logonDomain.toUpper(), configuredRealm);
}

TEST(HostFactsTest, ReadsTheRealmOfAFileCredentialCache)
{
    EXPECT_EQ(platform::realmOfCredentialCache(credentialCache(0x0504, "CORP.EXAMPLE.COM")), QStringLiteral("CORP.EXAMPLE.COM"));
    EXPECT_EQ(platform::realmOfCredentialCache(credentialCache(0x0503, "CORP.EXAMPLE.COM")), QStringLiteral("CORP.EXAMPLE.COM"));
    // Version 0x0401 is not read; only the two versions above are expected to yield a realm.
    EXPECT_EQ(platform::realmOfCredentialCache(credentialCache(0x0401, "CORP.EXAMPLE.COM")), QString());
    // Cutting the 52 bytes to 30 leaves only two bytes of the realm, and the result is an empty
    // string rather than part of the realm.
    EXPECT_EQ(platform::realmOfCredentialCache(credentialCache(0x0504, "CORP.EXAMPLE.COM").left(30)), QString());
    EXPECT_EQ(platform::realmOfCredentialCache(QByteArray()), QString());
}

} // namespace
} // namespace talvo
