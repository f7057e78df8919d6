#include "platform/directory/DirectoryConnection.h"
#include "platform/directory/DirectoryErrors.h"
#include "platform/directory/KerberosTicket.h"
#include "platform/directory/LdapSession.h"
#include "tests/support/FakeClock.h"
#include "tests/tools/directory/TestDirectoryFixture.h"
#include "tools/testdirectory/TestDirectory.h"
#include "tools/testdirectory/TestRealm.h"

#include <functional>
#include <optional>

namespace talvo::test {
namespace {

using namespace directory;
using testdirectory::TestRealm;

// What binding the forest's root through the global catalog failed with; none when it
// was bound.
std::optional<Failure> bindFailure(const DirectorySettings& settings)
{
    try {
        DirectoryConnection(settings).bindObject(QStringLiteral("GC://DC=talvo,DC=test"));
        return std::nullopt;
    } catch (const Failure& failure) {
        return failure;
    }
}

class KerberosSignInTest : public TestDirectoryFixture {
protected:
    KerberosSignInTest() : TestDirectoryFixture(SignIn::Kerberos) {}

    TestRealm& realm() const { return *directory->realm(); }

    // The settings with the global catalog named by another host than its address.
    DirectorySettings reachedAt(const QString& host) const
    {
        DirectorySettings byName = settings;
        byName.globalCatalogUri.replace(TestRealm::serviceHost, host);
        return byName;
    }

    static void useTicketCache(const QString& path)
    {
        qputenv("KRB5CCNAME", (QStringLiteral("FILE:") + path).toUtf8());
    }

    const DirectorySettings settings = directory->settings();
    const QByteArray userTicketCache = qgetenv("KRB5CCNAME");
};

TEST_F(KerberosSignInTest, FailuresTheAdministratorCanActOnAreToldByTheirOwnNumbers)
{
    struct Case {
        const char* what;
        std::function<DirectorySettings()> arrange;
        int number;
        QStringList told;
    };
    const Case cases[] = {
        {"no ticket in the cache",
         [&] {
             useTicketCache(folder.filePath(QStringLiteral("none")));
             return settings;
         },
         errors::noKerberosTicket, {QStringLiteral("Sign in with kinit")}},
        {"an expired ticket",
         [&] {
             realm().writeExpiredTicketCache(folder.filePath(QStringLiteral("expired")));
             useTicketCache(folder.filePath(QStringLiteral("expired")));
             return settings;
         },
         errors::kerberosTicketExpired, {QStringLiteral("Renew it with kinit")}},
        // The realm has a service principal for the address, not for this name of it.
        {"a service name the realm does not know",
         [&] { return reachedAt(QStringLiteral("localhost")); },
         errors::kerberosTargetUnknown, {QStringLiteral("does not know the directory at localhost")}},
        // The realm hands out a ticket for the foreign realm, whose key distribution
        // centre the configuration cannot find; the library's text names that realm.
        {"a directory in a realm the configuration does not know",
         [&] { return reachedAt(TestRealm::foreignHost); },
         errors::kerberosTargetUnknown,
         {QStringLiteral("does not know the directory at ") + TestRealm::foreignHost,
          QLatin1Char('"') + TestRealm::foreignRealm + QLatin1Char('"')}},
        {"a key distribution centre that is not running",
         [&] {
             realm().kdc().stop();
             return settings;
         },
         errors::kdcNotAnswering, {QStringLiteral("No Kerberos key distribution centre could be reached")}},
    };
    // The user's ticket cache holds no ticket for the directory yet, so that each case
    // asks the key distribution centre.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("KRB5CCNAME", userTicketCache);
        const std::optional<Failure> failure = bindFailure(c.arrange());
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->number(), c.number);
        for (const QString& told : c.told)
            EXPECT_TRUE(failure->description().contains(told)) << failure->description().toStdString();
    }
}

TEST_F(KerberosSignInTest, EachServerSeesTheTicketsUserAsTheEntryItIsMappedTo)
{
    const QString mapped = QStringLiteral("dn:") + testdirectory::TestDirectory::administrator;
    for (const QString& uri : {settings.ldapUri, settings.globalCatalogUri}) {
        SCOPED_TRACE(uri.toStdString());
        EXPECT_EQ(LdapSession(uri, settings).boundIdentity().toLower(), mapped.toLower());
    }
}

TEST_F(KerberosSignInTest, AKeyDistributionCentreThatDoesNotAnswerIsWaitedForWithinABound)
{
    std::optional<FakeClock> clock(std::in_place);
    realm().setAnswering(false);
    const std::optional<Failure> failure = bindFailure(settings);
    const qint64 waited = clock->slept();
    clock.reset();
    realm().setAnswering(true);

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number(), errors::kdcNotAnswering);
    EXPECT_EQ(failure->description(), QStringLiteral("No Kerberos key distribution centre answered within 10 seconds "
                                                     "to sign in to the directory at 127.0.0.1."));
    EXPECT_EQ(waited, kdcAnswerBoundMilliseconds);
    // Once it answers again, so does the sign-in.
    const std::optional<Failure> afterwards = bindFailure(settings);
    EXPECT_FALSE(afterwards) << afterwards->description().toStdString();
}

} // namespace
} // namespace talvo::test
