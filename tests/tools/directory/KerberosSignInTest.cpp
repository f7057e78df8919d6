#include "platform/directory/DirectoryConnection.h"
#include "platform/directory/DirectoryErrors.h"
#include "platform/directory/KerberosTicket.h"
#include "tests/support/FakeClock.h"
#include "tests/tools/directory/TestDirectoryFixture.h"
#include "tools/testdirectory/TestRealm.h"

#include <functional>
#include <optional>

namespace talvo::test {
namespace {

using namespace directory;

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

    testdirectory::TestRealm& realm() const { return *directory->realm(); }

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
        QString told;
    };
    const Case cases[] = {
        {"no ticket in the cache",
         [&] {
             useTicketCache(folder.filePath(QStringLiteral("none")));
             return settings;
         },
         errors::noKerberosTicket, QStringLiteral("Sign in with kinit")},
        {"an expired ticket",
         [&] {
             realm().writeExpiredTicketCache(folder.filePath(QStringLiteral("expired")));
             useTicketCache(folder.filePath(QStringLiteral("expired")));
             return settings;
         },
         errors::kerberosTicketExpired, QStringLiteral("Renew it with kinit")},
        // The realm has a service principal for the address, not for this name of it.
        {"a directory the realm does not know",
         [&] {
             DirectorySettings byName = settings;
             byName.globalCatalogUri.replace(testdirectory::TestRealm::serviceHost, QStringLiteral("localhost"));
             return byName;
         },
         errors::kerberosTargetUnknown, QStringLiteral("does not know the directory at localhost")},
        {"a key distribution centre that is not running",
         [&] {
             realm().kdc().stop();
             return settings;
         },
         errors::kdcNotAnswering, QStringLiteral("No Kerberos key distribution centre could be reached")},
    };
    // The user's ticket cache holds no ticket for the directory yet, so that each case
    // asks the key distribution centre.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("KRB5CCNAME", userTicketCache);
        const std::optional<Failure> failure = bindFailure(c.arrange());
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->number(), c.number);
        EXPECT_TRUE(failure->description().contains(c.told)) << failure->description().toStdString();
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
