/*
 * Checks how the directory query dialect and its helpers turn text into searches.
 * parseDirectoryQuery reads a SQL-like SELECT … FROM 'path' WHERE … text into a DirectoryPath
 * source, a column list and an LDAP filter string, or throws a Failure whose number separates bad
 * syntax from a bad path. The other tests cover the pieces that translation relies on:
 * DirectoryPath reading and writing back, DistinguishedName splitting, filter value escaping, and
 * the mapping of LDAP result codes to error numbers. No test shares state with another.
 */
#include "tests/support/QtPrinters.h"
#include "platform/directory/DirectoryErrors.h"
#include "platform/directory/DirectoryPath.h"
#include "platform/directory/DistinguishedName.h"
#include "platform/directory/LdapFilter.h"
#include "platform/directory/QueryDialect.h"
#include "tests/server/embedded/EmbeddedServerFixture.h"
#include "tests/support/NamedAsPrinted.h"

#include <ldap.h>

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

using namespace directory;

// One translation case: the query text and its expected path (as DirectoryPath::toString writes it
// back), selected columns in order, and filter string.
struct QueryCase {
    const char* name;
    QString text;
    QString path;
    QStringList columns;
    QString filter;
};

// gtest finds this overload by argument-dependent lookup when it prints a parameter, so failures
// show the case's name instead of its strings.
void PrintTo(const QueryCase& c, std::ostream* out)
{
    *out << c.name;
}

class QueryTranslation : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryTranslation, GivesTheSearchOfTheQuery)
{
    const QueryCase& c = GetParam();
    // The three parts are compared separately, so a failure shows which one differs.
    const DirectoryQuery query = parseDirectoryQuery(c.text);
    EXPECT_EQ(query.source.toString(), c.path);
    EXPECT_EQ(query.columns, c.columns);
    EXPECT_EQ(query.filter, c.filter);
}

// Ends in a blank so that the FROM clause can be appended directly.
const QString users = QStringLiteral("SELECT AdsPath, displayName, mailNickname, givenName, sn, telephoneNumber, "
                                     "marroOvluDtmfId, marroOvluObjectType ");
const QStringList userColumns{"AdsPath", "displayName", "mailNickname", "givenName", "sn", "telephoneNumber",
                              "marroOvluDtmfId", "marroOvluObjectType"};
// Four AND-ed conditions become one flat (&…) with four terms, and each quoted '*' stays a
// wildcard instead of being escaped.
const QString mailEnabledUsers =
    QStringLiteral("(&(mailNickname=*)(objectCategory=user)(objectCategory=person)(homeMDB=*))");

// Traced from the cases: a doubled apostrophe in the quoted path becomes one, and a trailing blank
// inside the quotes is dropped; no WHERE gives (objectClass=*); consecutive stars collapse to one
// and parentheses become \28 and \29; <> and != become (!(sn=a)); "x < 5" becomes
// (&(x<=5)(!(x=5))) and "x > -3" becomes (&(x>=-3)(!(x=-3))); a run of ORs is flattened into one
// (|…); a backslash in a value becomes \5c, so "x)(" cannot close the filter.
INSTANTIATE_TEST_SUITE_P(
    DirectoryQueries, QueryTranslation,
    ::testing::Values(
        QueryCase{"the user query of a container named with an apostrophe",
                  users + "FROM 'GC://OU=O''Neil,OU=Sales,DC=talvo,DC=test' WHERE mailNickname='*' AND "
                          "objectCategory='user' AND objectCategory='person' AND homeMDB='*' ",
                  "GC://OU=O'Neil,OU=Sales,DC=talvo,DC=test", userColumns, mailEnabledUsers},
        QueryCase{"the container query, its path followed by a blank",
                  "SELECT AdsPath, cn FROM 'GC://DC=talvo,DC=test ' WHERE objectCategory='organizationalUnit' OR "
                  "objectCategory='container'",
                  "GC://DC=talvo,DC=test", {"AdsPath", "cn"},
                  "(|(objectCategory=organizationalUnit)(objectCategory=container))"},
        QueryCase{"keywords in any case, a server in the path, no condition",
                  "select cn from 'LDAP://dc1.talvo.test:389/CN=Users,DC=talvo,DC=test'",
                  "LDAP://dc1.talvo.test:389/CN=Users,DC=talvo,DC=test", {"cn"}, "(objectClass=*)"},
        QueryCase{"wildcards around and inside a value, escaped parts between them",
                  "SELECT cn FROM 'LDAP://DC=t' WHERE sn = 'Sm*th' OR cn='*(x)**'",
                  "LDAP://DC=t", {"cn"}, "(|(sn=Sm*th)(cn=*\\28x\\29*))"},
        QueryCase{"comparisons, NOT and parentheses over AND and OR",
                  "SELECT cn FROM 'LDAP://DC=t' WHERE NOT (marroOvluObjectType >= 2 AND marroOvluObjectType<5) OR "
                  "sn<>'a' OR sn != 'b*' OR uSNChanged > -3 OR sn <= 'x' OR isDeleted = TRUE",
                  "LDAP://DC=t", {"cn"},
                  "(|(!(&(marroOvluObjectType>=2)(&(marroOvluObjectType<=5)(!(marroOvluObjectType=5)))))(!(sn=a))"
                  "(!(sn=b*))(&(uSNChanged>=-3)(!(uSNChanged=-3)))(sn<=x)(isDeleted=TRUE))"},
        QueryCase{"a value that tries to close the filter stays one value",
                  "SELECT cn FROM 'LDAP://DC=t' WHERE sn='x)(objectClass=\\'", "LDAP://DC=t", {"cn"},
                  "(sn=x\\29\\28objectClass=\\5c)"}),
    NamedAsPrinted());

// Syntax faults (no columns, an unquoted path, an unclosed quote or parenthesis, a condition
// without an operator or with an unquoted value, ORDER BY, a stray parenthesis in a column) give
// errorsInCommand. A lower-case provider or an empty name component gives badPathname instead.
TEST(QueryTranslation, RefusesWhatItCannotRead)
{
    const struct {
        QString text;
        int number;
    } cases[] = {
        {QStringLiteral("SELECT FROM 'LDAP://DC=t'"), errors::errorsInCommand},
        {QStringLiteral("SELECT cn FROM LDAP://DC=t"), errors::errorsInCommand},
        {QStringLiteral("SELECT cn FROM 'LDAP://DC=t' WHERE sn='open"), errors::errorsInCommand},
        {QStringLiteral("SELECT cn FROM 'LDAP://DC=t' WHERE (sn='a'"), errors::errorsInCommand},
        {QStringLiteral("SELECT cn FROM 'LDAP://DC=t' WHERE sn"), errors::errorsInCommand},
        {QStringLiteral("SELECT cn FROM 'LDAP://DC=t' WHERE sn=cn"), errors::errorsInCommand},
        {QStringLiteral("SELECT cn FROM 'LDAP://DC=t' ORDER BY cn"), errors::errorsInCommand},
        {QStringLiteral("SELECT c(n FROM 'LDAP://DC=t'"), errors::errorsInCommand},
        {QStringLiteral("SELECT cn FROM 'ldap://DC=t'"), errors::badPathname},
        {QStringLiteral("SELECT cn FROM 'LDAP://CN=a,,DC=t'"), errors::badPathname},
    };
    // The query text is streamed so that a failing case can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(failureNumberOf([&] { parseDirectoryQuery(c.text); }), c.number) << c.text.toStdString();
}

// A path is a provider prefix, an optional server (with its port) before a slash, and a
// distinguished name; either part may be absent.
TEST(DirectoryPaths, ReadServerAndNameAndWriteThemBack)
{
    const struct {
        QString text;
        DirectoryProvider provider;
        QString server;
        QString name;
    } cases[] = {
        {QStringLiteral("GC://DC=talvo,DC=test"), DirectoryProvider::GlobalCatalog, {}, QStringLiteral("DC=talvo,DC=test")},
        {QStringLiteral("LDAP://dc1:3269/CN=a\\/b,DC=t"), DirectoryProvider::Ldap, QStringLiteral("dc1:3269"),
         QStringLiteral("CN=a/b,DC=t")},
        {QStringLiteral("LDAP://dc1.talvo.test"), DirectoryProvider::Ldap, QStringLiteral("dc1.talvo.test"), {}},
        {QStringLiteral("GC://CN=Smith\\, Jo,CN=Users,DC=t"), DirectoryProvider::GlobalCatalog, {},
         QStringLiteral("CN=Smith\\, Jo,CN=Users,DC=t")},
    };
    for (const auto& c : cases) {
        const DirectoryPath path = DirectoryPath::parse(c.text);
        // In "CN=a\/b" the escaped slash is unescaped in the name, while "\," stays escaped
        // because it belongs to the name's own syntax.
        EXPECT_EQ(path.provider(), c.provider) << c.text.toStdString();
        EXPECT_EQ(path.server(), c.server) << c.text.toStdString();
        EXPECT_EQ(path.distinguishedName(), c.name) << c.text.toStdString();
        // toString has to restore the exact input, including the escaped slash, for each case.
        EXPECT_EQ(path.toString(), c.text);
    }
    // Refused paths: an unknown provider, a provider in the wrong case, one slash, an empty server
    // before the name, and an empty component.
    for (const char* refused : {"WinNT://x", "Gc://DC=t", "LDAP:/DC=t", "GC:///DC=t", "LDAP://CN=a,,DC=t"})
        EXPECT_EQ(failureNumberOf([&] { DirectoryPath::parse(QString::fromLatin1(refused)); }), errors::badPathname)
            << refused;
}

// Components split only on unescaped commas, so "\," and "\2C" stay inside one component and a
// "+"-joined multi-valued component stays whole.
TEST(DistinguishedNames, AreParsedNotSplitOnCommas)
{
    const std::optional<DistinguishedName> name =
        DistinguishedName::parse(QStringLiteral("CN=Smith\\, Jo+uid=js,OU=O'Neil,OU=Jürgen\\2Cs,DC=t"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->components(),
              (QStringList{"CN=Smith\\, Jo+uid=js", "OU=O'Neil", "OU=Jürgen\\2Cs", "DC=t"}));
    // An empty attribute type is refused, and so is a quoted value containing a comma.
    EXPECT_FALSE(DistinguishedName::parse(QStringLiteral("CN=a,=b")));
    EXPECT_FALSE(DistinguishedName::parse(QStringLiteral("CN=\"a,b\",DC=t")));
    // Empty text is read as an empty name rather than refused.
    EXPECT_TRUE(DistinguishedName::parse(QString())->isEmpty());
}

// escapeFilterValue writes *, (, ), backslash and NUL as a backslash and two lower-case hex digits
// and leaves every other character as it is, including non-ASCII letters and name syntax such as
// commas, quotes and '+'.
TEST(FilterEscaping, EscapesTheFilterCharactersAndKeepsEveryOther)
{
    const struct {
        QString value;
        QString escaped;
    } cases[] = {
        {QStringLiteral("*"), QStringLiteral("\\2a")},
        {QStringLiteral("(a)"), QStringLiteral("\\28a\\29")},
        {QStringLiteral("C:\\x"), QStringLiteral("C:\\5cx")},
        {QString(QChar(0)) + QStringLiteral("z"), QStringLiteral("\\00z")},
        {QStringLiteral("Jürgen Groß 李"), QStringLiteral("Jürgen Groß 李")},
        {QStringLiteral("O'Neil, =+<>#;\""), QStringLiteral("O'Neil, =+<>#;\"")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapeFilterValue(c.value), c.escaped);
    // equalityFilter escapes its value, so a '*' there is matched literally, unlike a '*' in the
    // query dialect, which is a wildcard.
    EXPECT_EQ(equalityFilter(QStringLiteral("sn"), QStringLiteral("a*)")), QStringLiteral("(sn=a\\2a\\29)"));
}

// errorNumberOfLdapResult returns a signed int, so each result is cast to quint32 before it is
// compared with the unsigned literals; success maps to 0.
TEST(DirectoryErrorNumbers, ComeFromTheLdapResultCodes)
{
    const struct {
        int resultCode;
        quint32 number;
    } cases[] = {
        {LDAP_SUCCESS, 0},
        {LDAP_INSUFFICIENT_ACCESS, 0x80070005u},
        {LDAP_INVALID_CREDENTIALS, 0x8007052Eu},
        {LDAP_NO_SUCH_ATTRIBUTE, 0x8007200Au},
        {LDAP_NO_SUCH_OBJECT, 0x80072030u},
        {LDAP_UNWILLING_TO_PERFORM, 0x80072035u},
        {LDAP_SERVER_DOWN, 0x8007203Au},
        {LDAP_FILTER_ERROR, 0x8007203Eu},
        {LDAP_TIMEOUT, 0x800705B4u},
        {LDAP_SYNC_REFRESH_REQUIRED, 0x80004005u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<quint32>(errorNumberOfLdapResult(c.resultCode)), c.number) << c.resultCode;
    // The description is the result's text followed by the server's message in parentheses.
    const Failure failure = ldapFailure(LDAP_UNWILLING_TO_PERFORM, QStringLiteral("operation restricted"));
    EXPECT_EQ(failure.number(), errors::unwillingToPerform);
    EXPECT_EQ(failure.description(), QStringLiteral("Server is unwilling to perform (operation restricted)"));
}

} // namespace
} // namespace talvo::test
