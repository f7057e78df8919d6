// Translated statements on a SQLite database with the server's collations and
// functions compare, match and convert as the server does.
#include "server/dialect/Dialect.h"
#include "tests/server/dialect/SqliteTestDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace talvo::server {
namespace {

using ::testing::HasSubstr;
using Kind = SchemaInfo::ColumnKind;

// GUID_SMITH is the braced upper-case form that the Person row stores. GUID_SMITH_LOWER_BARE is
// the same value without braces and in lower case. Membership stores it and the IN case sends it,
// so matches across the two forms show that GUIDs compare by value.
#define GUID_SMITH "{8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E6F}"
#define GUID_SMITH_LOWER_BARE "8f3a1c2d-0b4e-4c5d-9e6f-1a2b3c4d5e6f"
// GUID_APPLE is the braced upper-case form that statements and Membership use. GUID_APPLE_STORED
// is the bare lower-case form inserted into Person, so the = case finds the row only if the two
// forms compare by value.
#define GUID_APPLE "{00000000-1111-2222-3333-44444444AAAA}"
#define GUID_APPLE_STORED "00000000-1111-2222-3333-44444444aaaa"

// Each test gets a fresh in-memory database holding Person and Membership, with the server's
// collations and functions installed, plus a schema of column kinds. run() passes statements
// through translateStatement first, so every check sees how the translated SQL behaves on SQLite.
class SqlSemantics : public ::testing::Test {
protected:
    // Each row serves an edge case: an accented capital alias, 'smith' beside 'SMITH  ' with
    // trailing blanks, an alias with an underscore beside a similar one, an empty alias and a Null
    // one, and a Null PersonType. '0017' and '150' test numeric conversion. Membership holds GUIDs
    // in other forms plus a '' that matches no person; it has no CHECK, so '' can be stored there.
    void SetUp() override
    {
        // The collations and talvo_is_guid must be installed before the script runs, because the
        // CREATE TABLE statements name them.
        installSqlFunctions(m_database.handle());
        // Keys are lower case. Because PersonId is Guid, the translator rewrites GUID literals
        // compared with it. Because DtmfAccessId is Text, a bare number compared with it goes
        // through talvo_bigint.
        m_schema.columns = {{u"personid"_qs, Kind::Guid},      {u"alias"_qs, Kind::Text},
                            {u"dtmfaccessid"_qs, Kind::Text},  {u"persontype"_qs, Kind::Integer},
                            {u"listname"_qs, Kind::Text}};
        // One GUID is stored in another form than the canonical one: the collation still
        // finds it.
        ASSERT_EQ(m_database.script(QStringLiteral(
                      "CREATE TABLE Person (PersonId TEXT COLLATE TALVO_GUID CHECK (talvo_is_guid(PersonId)),"
                      "  Alias TEXT COLLATE TALVO_NOCASE, DtmfAccessId TEXT COLLATE TALVO_NOCASE, PersonType INTEGER);"
                      "CREATE TABLE Membership (PersonId TEXT COLLATE TALVO_GUID, ListName TEXT COLLATE TALVO_NOCASE);"
                      "INSERT INTO Person VALUES"
                      "  ('{11111111-0000-0000-0000-000000000001}', 'ÄRGER', '150', 1),"
                      "  ('" GUID_SMITH "', 'smith', '0017', 1),"
                      "  ('{11111111-0000-0000-0000-000000000003}', 'SMITH  ', '19', 2),"
                      "  ('{11111111-0000-0000-0000-000000000004}', 'KOBAR_relay', '5001', 10),"
                      "  ('{11111111-0000-0000-0000-000000000005}', 'KOBARX', '5002', 10),"
                      "  ('" GUID_APPLE_STORED "', 'apple', '16', NULL),"
                      "  ('{11111111-0000-0000-0000-000000000007}', '', '18', 3),"
                      "  ('{11111111-0000-0000-0000-000000000008}', NULL, '20', 3);"
                      "INSERT INTO Membership VALUES"
                      "  ('" GUID_SMITH_LOWER_BARE "', 'Team'), ('" GUID_APPLE "', 'team'), ('', 'broken');")),
                  QString());
    }

    // Only the translated sql is run, and procedureCall is ignored. A database error comes back as
    // the outcome's error text rather than failing the test, so callers check it themselves.
    test::StatementOutcome run(const char* statement) const
    {
        return m_database.query(translateStatement(QString::fromUtf8(statement), m_schema).sql);
    }

    // Opened by its constructor before SetUp runs, and created once per test, so rows one test
    // inserts never reach the next.
    test::SqliteTestDatabase m_database;
    SchemaInfo m_schema;
};

// meaning only names the case when it is printed. rows lists the expected rows in order, each with
// its values joined by "|", so cases without ORDER BY return a single row.
struct QueryCase {
    const char* meaning;
    const char* statement;
    std::vector<const char*> rows;
};

// Lets googletest print a failing case by its meaning rather than as raw bytes.
void PrintTo(const QueryCase& c, std::ostream* out)
{
    *out << c.meaning;
}

class ServerQuery : public SqlSemantics, public ::testing::WithParamInterface<QueryCase> {};

// Expects both no error and exactly the listed rows; QStringList equality also checks their order.
TEST_P(ServerQuery, GivesTheServersRows)
{
    const test::StatementOutcome outcome = run(GetParam().statement);

    QStringList expected;
    for (const char* row : GetParam().rows)
        expected.append(QString::fromUtf8(row));
    EXPECT_EQ(outcome.error, QString());
    EXPECT_EQ(outcome.rows, expected);
}

// "<> ignores case" counts 5 of the 8 rows: smith and 'SMITH  ' equal 'SMITH', and the Null alias
// compares as unknown. DISTINCT over types 1 and 2 sees ÄRGER, smith and 'SMITH  ', which collapse
// to 2. "Null sorts first" puts apple, whose PersonType is Null, before the type-10 rows. In the
// BETWEEN case '150' becomes 150 and drops out while '0017' is 17, and the text order keeps '0017'
// before '19'. '[^a-s]%' keeps only ÄRGER, since '' has no first character.
INSTANTIATE_TEST_SUITE_P(
    DialectSemantics, ServerQuery,
    ::testing::Values(
        // Text without regard to case, for every script; trailing blanks do not count.
        QueryCase{"= folds accented capitals", "SELECT Alias FROM Person WHERE Alias = 'ärger'", {"ÄRGER"}},
        QueryCase{"= ignores trailing blanks",
                  "SELECT DtmfAccessId FROM Person WHERE Alias = 'Smith' ORDER BY DtmfAccessId",
                  {"0017", "19"}},
        QueryCase{"<> ignores case", "SELECT COUNT(*) FROM Person WHERE Alias <> 'SMITH'", {"5"}},
        QueryCase{"IN ignores case", "SELECT Alias FROM Person WHERE Alias IN ('kobarx', 'ärger') ORDER BY PersonType",
                  {"ÄRGER", "KOBARX"}},
        QueryCase{"DISTINCT ignores case and trailing blanks",
                  "SELECT COUNT(*) FROM (SELECT DISTINCT Alias FROM Person WHERE PersonType IN (1, 2))", {"2"}},
        QueryCase{"GROUP BY ignores case", "SELECT COUNT(*) FROM Person GROUP BY Alias HAVING Alias = 'SMITH'", {"2"}},
        QueryCase{"Null sorts first",
                  "SELECT Alias FROM Person WHERE PersonType = 10 OR PersonType IS NULL ORDER BY PersonType, Alias",
                  {"apple", "KOBAR_relay", "KOBARX"}},
        QueryCase{"ORDER BY text ignores case", "SELECT Alias FROM Person WHERE PersonType IN (10) OR Alias = 'APPLE' "
                                                "ORDER BY Alias",
                  {"apple", "KOBAR_relay", "KOBARX"}},
        QueryCase{"'' is not Null", "SELECT DtmfAccessId FROM Person WHERE Alias = ''", {"18"}},
        // GUIDs by value, whatever their braces and case.
        QueryCase{"= finds a GUID stored bare in lower case",
                  "SELECT Alias FROM Person WHERE PersonId = '" GUID_APPLE "'", {"apple"}},
        QueryCase{"IN and NOT IN compare GUIDs by value",
                  "SELECT Alias FROM Person WHERE PersonId IN ('" GUID_SMITH_LOWER_BARE "', '" GUID_APPLE "') AND "
                  "PersonId NOT IN ('" GUID_APPLE_STORED "')",
                  {"smith"}},
        QueryCase{"a join matches braced and bare GUIDs in either case",
                  "SELECT p.Alias, m.ListName FROM Person p INNER JOIN Membership m ON m.PersonId = p.PersonId "
                  "ORDER BY p.Alias",
                  {"apple|team", "smith|Team"}},
        QueryCase{"'' against a GUID column finds nothing, without an error",
                  "SELECT COUNT(*) FROM Person WHERE PersonId = ''", {"0"}},
        QueryCase{"'' stays unequal to every GUID", "SELECT COUNT(*) FROM Person WHERE PersonId <> ''", {"8"}},
        // LIKE with classes, no escape character, Unicode letters without regard to case.
        QueryCase{"[_] is a literal underscore",
                  "SELECT Alias FROM Person WHERE PersonType = '10' AND Alias NOT LIKE 'KOBAR[_]%'", {"KOBARX"}},
        QueryCase{"_ is any one character", "SELECT Alias FROM Person WHERE Alias LIKE 'kobar_' ", {"KOBARX"}},
        QueryCase{"[a-c] is a range", "SELECT Alias FROM Person WHERE Alias LIKE '[a-c]%'", {"apple"}},
        QueryCase{"[^a-s] excludes a range", "SELECT Alias FROM Person WHERE Alias LIKE '[^a-s]%'", {"ÄRGER"}},
        QueryCase{"[kx] is a set", "SELECT COUNT(*) FROM Person WHERE Alias LIKE '[XK]OBAR%'", {"2"}},
        QueryCase{"LIKE folds accented letters", "SELECT Alias FROM Person WHERE Alias LIKE 'är%'", {"ÄRGER"}},
        QueryCase{"* has no meaning", "SELECT COUNT(*) FROM Person WHERE Alias LIKE 'sm*'", {"0"}},
        QueryCase{"an unclosed [ is a plain character", "SELECT COUNT(*) FROM Person WHERE Alias LIKE '[sm%'", {"0"}},
        // Numbers against text convert each row strictly.
        QueryCase{"150 is not between 15 and 19; '0017' is 17",
                  "SELECT Alias FROM Person WHERE PersonType IN (1, 2) AND DtmfAccessId BETWEEN 15 AND 19 ORDER BY "
                  "DtmfAccessId",
                  {"smith", "SMITH  "}},
        QueryCase{"= a number compares numbers", "SELECT Alias FROM Person WHERE DtmfAccessId = 17", {"smith"}},
        QueryCase{">= CAST(... AS BIGINT) compares numbers",
                  "SELECT COUNT(*) FROM Person WHERE DtmfAccessId >= CAST('5000' AS BIGINT)", {"2"}},
        QueryCase{"CAST AS BIGINT is strict but takes '' and leading zeros",
                  "SELECT CAST('' AS BIGINT), CAST(' 0150 ' AS bigint), CAST(-3 AS BigInt)", {"0|150|-3"}},
        QueryCase{"ORDER BY a CAST alias orders numbers",
                  "SELECT CAST(DtmfAccessId AS BigInt) AS DtmfAccessId FROM Person WHERE PersonType IN (1, 2) "
                  "ORDER BY DtmfAccessId",
                  {"17", "19", "150"}},
        QueryCase{"UNION removes duplicates",
                  "SELECT Alias FROM Person WHERE PersonType = 10 UNION SELECT Alias FROM Person WHERE "
                  "DtmfAccessId = '5002' ORDER BY Alias",
                  {"KOBAR_relay", "KOBARX"}}),
    [](const ::testing::TestParamInfo<QueryCase>& testInfo) { return "Case" + std::to_string(testInfo.index); });

// The extra row's PersonId is NULL, which the CHECK lets through, and its '12a' cannot become a
// number. The BETWEEN statement then fails as a whole with the conversion error instead of
// skipping that row. CAST('abc' AS BIGINT) fails with the same message.
TEST_F(SqlSemantics, TextThatIsNoNumberFailsTheWholeStatement)
{
    ASSERT_EQ(m_database.script(QStringLiteral("INSERT INTO Person VALUES (NULL, 'broken', '12a', 1)")), QString());

    EXPECT_THAT(run("SELECT Alias FROM Person WHERE DtmfAccessId BETWEEN 15 AND 19").error.toStdString(),
                HasSubstr("Error converting data type varchar to bigint."));
    EXPECT_THAT(run("SELECT CAST('abc' AS BIGINT)").error.toStdString(),
                HasSubstr("Error converting data type varchar to bigint."));
}

// The CHECK refuses '' but accepts NULL. talvo_guid, called here without translation, turns the
// bare lower-case form into the braced upper-case one and fails on text too short to be a GUID.
TEST_F(SqlSemantics, GuidColumnsRefuseTextThatIsNoGuid)
{
    EXPECT_THAT(run("INSERT INTO Person (PersonId, Alias) VALUES ('', 'empty')").error.toStdString(),
                HasSubstr("CHECK constraint"));
    EXPECT_EQ(run("INSERT INTO Person (PersonId, Alias) VALUES (NULL, 'none')").error, QString());

    EXPECT_EQ(m_database.query(QStringLiteral("SELECT talvo_guid('" GUID_SMITH_LOWER_BARE "')")).rows,
              QStringList{QStringLiteral(GUID_SMITH)});
    EXPECT_THAT(m_database.query(QStringLiteral("SELECT talvo_guid('{8F3A1C2D}')")).error.toStdString(),
                HasSubstr("converting from a character string to uniqueidentifier"));
}

} // namespace
} // namespace talvo::server
