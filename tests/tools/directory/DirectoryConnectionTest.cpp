#include "platform/directory/DirectoryConnection.h"
#include "platform/directory/DirectoryErrors.h"
#include "server/sync/DirectoryLink.h"
#include "tests/server/embedded/EmbeddedServerFixture.h"
#include "tests/tools/directory/TestDirectoryFixture.h"

namespace talvo::test {
namespace {

using namespace directory;

// The user query and the container query of the import control.
QString usersOf(const QString& path)
{
    // Single quotes in the path are doubled, so a container name holding a quote stays inside the
    // quoted FROM clause. The ='*' conditions and both objectCategory conditions narrow the result
    // to mail-enabled users.
    return QStringLiteral("SELECT AdsPath, displayName, mailNickname, givenName, sn, telephoneNumber, "
                          "marroOvluDtmfId, marroOvluObjectType FROM '%1' WHERE mailNickname='*' AND "
                          "objectCategory='user' AND objectCategory='person' AND homeMDB='*' ")
        .arg(QString(path).replace(QLatin1String("'"), QLatin1String("''")));
}

QString containersOf(const QString& path)
{
    return QStringLiteral("SELECT AdsPath, cn FROM '%1 ' WHERE objectCategory='organizationalUnit' OR "
                          "objectCategory='container'")
        .arg(QString(path).replace(QLatin1String("'"), QLatin1String("''")));
}

// Pages of 10, direct children only.
const DirectoryConnection::SearchPreferences oneLevelInPages{10, SearchScope::OneLevel};

// A value as text, a missing one as "-".
QString shown(const QVariant& value)
{
    // A null value, such as an attribute the row lacks, prints as "-" so it differs from an empty
    // text.
    return value.isNull() ? QStringLiteral("-") : value.toString();
}

// Each row's values of the columns, joined by "|".
QStringList rowsOf(DirectoryRows rows, const QStringList& columns)
{
    // Reads every row through next() and joins the named columns, so a whole result compares in
    // one expectation.
    QStringList read;
    while (rows.next()) {
        QStringList values;
        for (const QString& column : columns)
            values.append(shown(rows.value(column)));
        read.append(values.join(QLatin1Char('|')));
    }
    return read;
}

class DirectoryConnectionTest : public TestDirectoryFixture {
protected:
    explicit DirectoryConnectionTest(SignIn signIn = SignIn::Simple) : TestDirectoryFixture(signIn) {}

    QStringList query(const QString& text, const QStringList& columns,
                      const DirectoryConnection::SearchPreferences& preferences = oneLevelInPages)
    {
        return rowsOf(connection.execute(text, preferences), columns);
    }

    // Declared in the derived class, so it is built after the fixture base's directory setup has
    // run.
    DirectoryConnection connection;
};

// The tests that sign in to both catalogs, once with each sign-in.
using DirectoryConnectionSignInTest = EachSignIn<DirectoryConnectionTest>;
INSTANTIATE_TEST_SUITE_P(EachSignIn, DirectoryConnectionSignInTest, bothSignIns, signInName);

TEST_P(DirectoryConnectionSignInTest, ListsTheMailEnabledUsersDirectlyInAContainer)
{
    EXPECT_EQ(query(usersOf(QStringLiteral("GC://") + oNeil),
                    {"AdsPath", "displayName", "givenName", "sn", "telephoneNumber", "marroOvluDtmfId",
                     "marroOvluObjectType"}),
              (QStringList{"GC://cn=Dana Fox,ou=O'Neil,ou=Sales,dc=talvo,dc=test|Dana Fox|Dana|Fox|1004|1004|1",
                           "GC://cn=Gil King,ou=O'Neil,ou=Sales,dc=talvo,dc=test|Gil King|Gil|King|1005|-|-"}));
    // Not mail-enabled, or a person that is no user: left out.
    EXPECT_EQ(query(usersOf(QStringLiteral("LDAP://CN=Users,") + root), {"mailNickname"}),
              (QStringList{"asmith", "bjones", "jgross", "tstar", "jsmith"}));
}

TEST_P(DirectoryConnectionSignInTest, ListsTheContainersDirectlyInAContainer)
{
    EXPECT_EQ(query(containersOf(QStringLiteral("GC://") + root), {"cn", "AdsPath"}),
              (QStringList{"Users|GC://cn=Users,dc=talvo,dc=test", "-|GC://ou=Sales,dc=talvo,dc=test"}));
    // One level: only the containers directly in Sales are listed, not the users inside them.
    EXPECT_EQ(query(containersOf(QStringLiteral("GC://OU=Sales,") + root), {"AdsPath"}),
              (QStringList{"GC://ou=O'Neil,ou=Sales,dc=talvo,dc=test", "GC://cn=Shared,ou=Sales,dc=talvo,dc=test"}));
}

TEST_F(DirectoryConnectionTest, FindsValuesWithFilterCharactersAndNonAsciiTextAsThemselves)
{
    const auto snOf = [&](const QString& condition) {
        return query(QStringLiteral("SELECT sn FROM 'GC://%1' WHERE %2").arg(root, condition), {"sn"},
                     {10, SearchScope::Subtree});
    };
    // Backslashes, parentheses, commas and non-ASCII letters must match as literal text.
    EXPECT_EQ(snOf(QStringLiteral("sn='Back\\slash'")), QStringList{"Back\\slash"});
    EXPECT_EQ(snOf(QStringLiteral("cn='Temp (Contractor)'")), QStringList{"Back\\slash"});
    // A trailing * still matches any rest of the value, while the parentheses before it stay
    // literal.
    EXPECT_EQ(snOf(QStringLiteral("displayName='Temp (Contractor) *'")), QStringList{"Back\\slash"});
    EXPECT_EQ(snOf(QStringLiteral("givenName='Jürgen'")), QStringList{"Groß"});
    EXPECT_EQ(snOf(QStringLiteral("cn='Smith, Jo'")), QStringList{"Smith"});
    // A value that looks like filter syntax finds nothing instead of widening the search.
    EXPECT_EQ(snOf(QStringLiteral("sn='*)(sn=*'")), QStringList{});
    // An embedded NUL makes the value match nothing, rather than being cut short so that it
    // matches the surname before it.
    EXPECT_EQ(snOf(QStringLiteral("sn='Groß") + QChar(0) + QStringLiteral("'")), QStringList{});
}

TEST_P(DirectoryConnectionSignInTest, PagedSearchesSideBySideEachComeOutWhole)
{
    const QString everything = QStringLiteral("SELECT cn FROM 'GC://%1'").arg(root);
    const DirectoryConnection::SearchPreferences pagesOfThree{3, SearchScope::Subtree};
    const QStringList whole = query(everything, {"cn"}, {0, SearchScope::Subtree});
    // More than 30 rows make over ten pages of three, so the two searches interleave across many
    // page boundaries.
    ASSERT_GT(whole.size(), 30);

    DirectoryRows first = connection.execute(everything, pagesOfThree);
    DirectoryRows second = connection.execute(everything, pagesOfThree);
    QStringList fromFirst;
    QStringList fromSecond;
    bool firstGoesOn = true;
    bool secondGoesOn = true;
    // Takes one row from each search in turn. Once a search ends its flag stays false, so next()
    // is never called on it again.
    while (firstGoesOn || secondGoesOn) {
        // One search is read by column index and the other by an upper-case name, so both kinds of
        // lookup are checked.
        if ((firstGoesOn = firstGoesOn && first.next()))
            fromFirst.append(shown(first.value(0)));
        if ((secondGoesOn = secondGoesOn && second.next()))
            fromSecond.append(shown(second.value(QStringLiteral("CN"))));
    }
    EXPECT_EQ(fromFirst, whole);
    EXPECT_EQ(fromSecond, whole);
}

TEST_P(DirectoryConnectionSignInTest, BindsAnObjectAndReadsItsAttributes)
{
    const DirectoryObject alice = connection.bindObject(QStringLiteral("GC://CN=Alice Smith,CN=Users,") + root);
    // The name is the relative part with a lower-case attribute type, and attribute names are
    // looked up in any case.
    EXPECT_EQ(alice.name(), QStringLiteral("cn=Alice Smith"));
    EXPECT_EQ(alice.get(QStringLiteral("mailnickname")).toString(), QStringLiteral("asmith"));
    // The expected GUID is the one directoryIdOf gives for the nickname.
    EXPECT_EQ(alice.guid(), server::directoryIdOf(QStringLiteral("asmith")));
    EXPECT_EQ(alice.get(QStringLiteral("objectCategory")).toStringList(), (QStringList{"person", "user"}));

    const DirectoryObject jo = connection.bindObject(QStringLiteral("GC://CN=Smith\\, Jo,CN=Users,") + root);
    // The escaped comma of the path comes back in its hex-escaped form.
    EXPECT_EQ(jo.name(), QStringLiteral("cn=Smith\\2C Jo"));
    EXPECT_FALSE(jo.has(QStringLiteral("marroOvluUMLocationObjectId")));
    // has() answers false, while get() of the same attribute fails with propertyNotFound.
    EXPECT_EQ(failureNumberOf([&] { jo.get(QStringLiteral("marroOvluUMLocationObjectId")); }),
              errors::propertyNotFound);
    // A missing object already fails at bind time.
    EXPECT_EQ(failureNumberOf([&] { connection.bindObject(QStringLiteral("GC://CN=Nobody,CN=Users,") + root); }),
              errors::noSuchObject);
}

TEST_P(DirectoryConnectionSignInTest, TheGlobalCatalogRefusesWritesThatTheDirectoryTakes)
{
    const QString alice = QStringLiteral("CN=Alice Smith,CN=Users,") + root;
    const QString attribute = QStringLiteral("marroOvluUMLocationObjectId");
    DirectoryObject throughCatalog = connection.bindObject(QStringLiteral("GC://") + alice);
    throughCatalog.clear(attribute);
    // The catalog refuses the save, and a fresh bind shows the value still there, so clear only
    // changed the local copy.
    EXPECT_EQ(failureNumberOf([&] { throughCatalog.setInfo(); }), errors::unwillingToPerform);
    EXPECT_TRUE(connection.bindObject(QStringLiteral("GC://") + alice).has(attribute));

    DirectoryObject throughDirectory = connection.bindObject(QStringLiteral("LDAP://") + alice);
    throughDirectory.clear(attribute);
    throughDirectory.setInfo();
    EXPECT_FALSE(throughDirectory.has(attribute));
    // A change saved through LDAP is seen through the catalog too.
    EXPECT_FALSE(connection.bindObject(QStringLiteral("GC://") + alice).has(attribute));
    // Clearing what is not there any more is no failure.
    throughDirectory.clear(attribute);
    EXPECT_EQ(failureNumberOf([&] { throughDirectory.setInfo(); }), 0);

    throughDirectory.put(QStringLiteral("marroOvluDtmfId"), {QStringLiteral("1901")});
    throughDirectory.setInfo();
    // put takes a list of values, and the single value reads back as text.
    EXPECT_EQ(connection.bindObject(QStringLiteral("GC://") + alice).get(QStringLiteral("marroOvluDtmfId")),
              QStringLiteral("1901"));
}

TEST_F(DirectoryConnectionTest, ReportsTheDirectorysFailuresByTheirNumbers)
{
    EXPECT_EQ(failureNumberOf([&] {
                  // A search below a missing container fails inside execute.
                  connection.execute(usersOf(QStringLiteral("GC://OU=Gone,") + root), oneLevelInPages);
              }),
              errors::noSuchObject);

    DirectorySettings wrongPassword = connection.settings();
    // A copy of the working settings that differs only in its password file.
    wrongPassword.passwordFile = folder.write(QStringLiteral("wrong"), "not the password\n");
    EXPECT_EQ(failureNumberOf([&] { DirectoryConnection(wrongPassword).bindObject(QStringLiteral("GC://") + root); }),
              errors::logonFailure);

    // Default-constructed settings give serverDown on bind.
    DirectorySettings unconfigured;
    EXPECT_EQ(failureNumberOf([&] { DirectoryConnection(unconfigured).bindObject(QStringLiteral("LDAP://") + root); }),
              errors::serverDown);

    // Sessions kept from before find the directory gone.
    connection.bindObject(QStringLiteral("LDAP://") + root);
    // Stopped after a successful bind, so the failure comes from the same connection.
    directory->stop();
    EXPECT_EQ(failureNumberOf([&] { connection.bindObject(QStringLiteral("LDAP://") + root); }), errors::serverDown);
}

} // namespace
} // namespace talvo::test
