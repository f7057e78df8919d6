// The statements the suite sends, as the embedded server hands them to SQLite.
#include "platform/Failure.h"
#include "platform/database/DataTypes.h"
#include "server/dialect/Dialect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace talvo::server {
namespace {

using Kind = SchemaInfo::ColumnKind;

// Holds the column kinds for every case, built once on the first call as a function-local static
// and returned by reference. Names are stored in lower case, and the expectations rely on lookups
// that ignore case: DTMFAccessID and DtmfAccessId are both wrapped. Kinds belong to column names,
// not tables, so DtmfAccessId is Text even where a table has that name.
const SchemaInfo& schema()
{
    // An immediately invoked lambda lets the static be const and initialised exactly once.
    static const SchemaInfo info = [] {
        SchemaInfo schema;
        // fromLatin1 is enough because every name here is ASCII; each name is inserted under its
        // lower-case form with the given kind.
        const auto add = [&schema](Kind kind, std::initializer_list<const char*> names) {
            for (const char* name : names)
                schema.columns.insert(QString::fromLatin1(name).toLower(), kind);
        };
        // Text columns: a bare number or a CAST compared with one wraps the column in
        // talvo_bigint, so DtmfAccessId = 15 becomes talvo_bigint(DtmfAccessId) = 15. A quoted
        // literal such as '1001' is left as text.
        add(Kind::Text, {"Alias", "TextName", "DisplayName", "FirstName", "LastName", "DirectoryId", "HomeServer",
                         "DialingDomainName", "DtmfAccessId", "StreamPath", "RemoteNodeId", "Value", "Name",
                         "MinExtensionNumber", "MaxExtensionNumber"});
        // Integer columns: a quoted number loses its quotes, so '10' becomes 10, and '' becomes 0.
        // Text that is no number, such as 'five', makes translation fail.
        add(Kind::Integer, {"DestinationType", "SubscriberType", "ObjectType", "ParentObjectIdType"});
        // Bit columns: '1' becomes 1 as for integers, and 'yes' fails with a conversion error
        // naming data type bit.
        add(Kind::Bit, {"Undeletable", "IsPrimary", "IsSubscriber"});
        // Guid columns: a GUID literal compared with one, listed against one or inserted into one
        // is rewritten to the braced upper-case form. Ticket is here too, so the mixed-case
        // keywords case rewrites its literal.
        add(Kind::Guid, {"SubscriberObjectId", "LocationObjectId", "ParentObjectId", "ObjectId", "CosObjectId",
                         "CallHandlerObjectId", "ActionObjectId", "AgencyObjectId", "AgencyExtensionRangeObjectId",
                         "SystemDListObjectId", "Ticket"});
        return schema;
    }();
    return info;
}

// One GUID in the forms the suite writes it; the canonical form is what SQLite sees.
#define GUID_CANONICAL "{8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E6F}"
// These three forms differ from GUID_CANONICAL only in braces and letter case. Each one appears in
// some statement and is expected back as GUID_CANONICAL wherever it meets a Guid column.
#define GUID_LOWER_BARE "8f3a1c2d-0b4e-4c5d-9e6f-1a2b3c4d5e6f"
#define GUID_LOWER_BRACED "{8f3a1c2d-0b4e-4c5d-9e6f-1a2b3c4d5e6f}"
#define GUID_UPPER_BARE "8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E6F"
// Already in canonical form, so it passes through unchanged beside a rewritten item, which shows
// that each item of an IN list is handled on its own.
#define OTHER_GUID "{00000000-1111-2222-3333-444444444444}"

struct TranslationCase {
    // Names the case when it is printed.
    const char* construct;
    // Dialect text as the suite sends it.
    const char* statement;
    // The exact SQL the translator must produce. It is compared as a whole string, so blanks,
    // keyword case, parentheses and comments that survive translation must be written exactly as
    // they come out.
    const char* expected;
};

// Makes googletest print a failing case by its construct name.
void PrintTo(const TranslationCase& c, std::ostream* out)
{
    *out << c.construct;
}

class TranslateStatement : public ::testing::TestWithParam<TranslationCase> {};

// Each statement must translate to the expected text and must not be taken for a procedure call.
TEST_P(TranslateStatement, GivesSqliteTheSameMeaning)
{
    const TranslatedStatement translated = translateStatement(QString::fromUtf8(GetParam().statement), schema());

    EXPECT_EQ(translated.sql, QString::fromUtf8(GetParam().expected));
    // None of these statements starts with EXEC, so none may yield a procedure call.
    EXPECT_FALSE(translated.procedureCall);
}

// In the assignments case, SET DestinationType = '5' becomes 5 because that column is Integer.
// TextName = 15 stays, since an assignment is no comparison, while WHERE DtmfAccessId = 15 becomes
// talvo_bigint(DtmfAccessId) = 15. N'…' loses its N, DELETE t FROM t loses the first t, and INSERT
// gains INTO. A dbo. prefix is dropped from table names and function calls, and CAST(x AS BIGINT)
// in any letter case becomes talvo_bigint(x). Text inside quotes, ? markers and a closed comment
// pass through untouched.
INSTANTIATE_TEST_SUITE_P(
    DialectConstructs, TranslateStatement,
    ::testing::Values(
        TranslationCase{"Unicode literal with a doubled quote",
                        "SELECT * FROM vw_Subscriber WHERE Alias = N'O''Neil'",
                        "SELECT * FROM vw_Subscriber WHERE Alias = 'O''Neil'"},
        TranslationCase{"Unicode literal against a qualified column",
                        "SELECT s.Alias FROM vw_Subscriber_Global s INNER JOIN vw_Location_Global l ON "
                        "s.LocationObjectId = l.LocationObjectId WHERE l.HomeServer = N'S9'",
                        "SELECT s.Alias FROM vw_Subscriber_Global s INNER JOIN vw_Location_Global l ON "
                        "s.LocationObjectId = l.LocationObjectId WHERE l.HomeServer = 'S9'"},
        TranslationCase{"Unicode literal in an update of a view",
                        "UPDATE vw_Subscriber SET StreamPath = N'Streams\\asmith.wav' WHERE SubscriberObjectId = '"
                        GUID_CANONICAL "'",
                        "UPDATE vw_Subscriber SET StreamPath = 'Streams\\asmith.wav' WHERE SubscriberObjectId = '"
                        GUID_CANONICAL "'"},
        TranslationCase{"LIKE with a bracket class, quoted number against an int column",
                        "SELECT Alias FROM vw_Subscriber_Global s WHERE (s.SubscriberType = '10' AND s.Alias NOT "
                        "LIKE 'KOBAR[_]%')",
                        "SELECT Alias FROM vw_Subscriber_Global s WHERE (s.SubscriberType = 10 AND s.Alias NOT "
                        "LIKE 'KOBAR[_]%')"},
        TranslationCase{"LIKE on user text",
                        "SELECT Alias FROM vw_Subscriber WHERE (1=1)  AND (vw_Subscriber.LastName LIKE N'Sm%') ",
                        "SELECT Alias FROM vw_Subscriber WHERE (1=1)  AND (vw_Subscriber.LastName LIKE 'Sm%') "},
        TranslationCase{"DELETE t FROM t",
                        "DELETE GlobalSubscriber FROM GlobalSubscriber WHERE SubscriberObjectId = '" GUID_CANONICAL "'",
                        "DELETE FROM GlobalSubscriber WHERE SubscriberObjectId = '" GUID_CANONICAL "'"},
        TranslationCase{"DELETE t FROM t whose name is also a column's",
                        "DELETE DtmfAccessId FROM DtmfAccessId WHERE ParentObjectId = '" GUID_LOWER_BRACED "'",
                        "DELETE FROM DtmfAccessId WHERE ParentObjectId = '" GUID_CANONICAL "'"},
        TranslationCase{"DELETE FROM a view",
                        "DELETE FROM vw_InterviewHandler WHERE InterviewHandlerObjectId = '" GUID_CANONICAL "'",
                        "DELETE FROM vw_InterviewHandler WHERE InterviewHandlerObjectId = '" GUID_CANONICAL "'"},
        TranslationCase{"INSERT INTO with every value quoted and a trailing blank",
                        "INSERT INTO GlobalSubscriber (Alias, DirectoryId, DisplayName, FirstName, LastName, "
                        "IsSubscriber, SubscriberType) VALUES ('a', 'd', 'n', 'f', 'l', '1', '1') ",
                        "INSERT INTO GlobalSubscriber (Alias, DirectoryId, DisplayName, FirstName, LastName, "
                        "IsSubscriber, SubscriberType) VALUES ('a', 'd', 'n', 'f', 'l', 1, 1) "},
        TranslationCase{"INSERT without INTO, bare numbers",
                        "INSERT SystemDlistMember (ObjectId, ObjectType, DirectoryId, ParentObjectId, "
                        "ParentObjectIdType, Alias) VALUES ('" GUID_CANONICAL "', 1, '', '" GUID_LOWER_BARE
                        "', 2, 'allsubscribers')",
                        "INSERT INTO SystemDlistMember (ObjectId, ObjectType, DirectoryId, ParentObjectId, "
                        "ParentObjectIdType, Alias) VALUES ('" GUID_CANONICAL "', 1, '', '" GUID_CANONICAL
                        "', 2, 'allsubscribers')"},
        TranslationCase{"UPDATE a table",
                        "UPDATE CallHandler SET Undeletable = 0 WHERE CallHandlerObjectId = '" GUID_CANONICAL "'",
                        "UPDATE CallHandler SET Undeletable = 0 WHERE CallHandlerObjectId = '" GUID_CANONICAL "'"},
        TranslationCase{"assignments take their column's type and are no comparisons",
                        "UPDATE GlobalLocation SET DestinationType = '5', TextName = 15 WHERE DtmfAccessId = 15",
                        "UPDATE GlobalLocation SET DestinationType = 5, TextName = 15 WHERE "
                        "talvo_bigint(DtmfAccessId) = 15"},
        TranslationCase{"DISTINCT with GROUP BY, ORDER BY and Access-style parentheses",
                        "SELECT DISTINCT DialingDomainName, HomeServer FROM vw_Location_Global WHERE "
                        "(((Undeletable) = 1)) GROUP BY DialingDomainName, HomeServer ORDER BY DialingDomainName",
                        "SELECT DISTINCT DialingDomainName, HomeServer FROM vw_Location_Global WHERE "
                        "(((Undeletable) = 1)) GROUP BY DialingDomainName, HomeServer ORDER BY DialingDomainName"},
        TranslationCase{"mixed-case names, quoted number with an irregular blank",
                        "SELECT DISTINCT Homeserver, TextName, DirectoryID, LocationObjectID From vw_Location_Global "
                        "WHERE DialingDomainName='East' AND DestinationType ='5' GROUP BY Homeserver, TextName, "
                        "DirectoryID, LocationObjectID ORDER BY Homeserver",
                        "SELECT DISTINCT Homeserver, TextName, DirectoryID, LocationObjectID From vw_Location_Global "
                        "WHERE DialingDomainName='East' AND DestinationType =5 GROUP BY Homeserver, TextName, "
                        "DirectoryID, LocationObjectID ORDER BY Homeserver"},
        TranslationCase{"'' against an int column is 0",
                        "SELECT TextName FROM vw_Location_Global WHERE DestinationType =''",
                        "SELECT TextName FROM vw_Location_Global WHERE DestinationType =0"},
        TranslationCase{"DISTINCT column, IS NOT NULL",
                        "SELECT DISTINCT RemoteNodeId FROM vw_subscriber_global WHERE RemoteNodeId IS NOT NULL "
                        "ORDER BY RemoteNodeId",
                        "SELECT DISTINCT RemoteNodeId FROM vw_subscriber_global WHERE RemoteNodeId IS NOT NULL "
                        "ORDER BY RemoteNodeId"},
        TranslationCase{"SELECT 1",
                        "SELECT 1 FROM Subscriber WHERE SubscriberObjectId = '" GUID_CANONICAL
                        "' AND DirectoryId IS NOT NULL",
                        "SELECT 1 FROM Subscriber WHERE SubscriberObjectId = '" GUID_CANONICAL
                        "' AND DirectoryId IS NOT NULL"},
        TranslationCase{"COUNT(*) AS",
                        "SELECT COUNT(*) AS typeTen FROM GlobalLocation WHERE DestinationType = 10",
                        "SELECT COUNT(*) AS typeTen FROM GlobalLocation WHERE DestinationType = 10"},
        TranslationCase{"plain JOIN, aliases without AS, a literal starting with @",
                        "SELECT s.SchemaMajorVersion, s.SchemaMinorVersion FROM Servers s JOIN TalvoSetupParameters p "
                        "ON s.Alias = p.Value WHERE p.Name = '@PrimaryServer'",
                        "SELECT s.SchemaMajorVersion, s.SchemaMinorVersion FROM Servers s JOIN TalvoSetupParameters p "
                        "ON s.Alias = p.Value WHERE p.Name = '@PrimaryServer'"},
        TranslationCase{"chained INNER JOINs",
                        "SELECT s.Alias, d.DtmfAccessId FROM GlobalLocation l INNER JOIN GlobalSubscriber s ON "
                        "s.LocationObjectID = l.LocationObjectID INNER JOIN DtmfAccessId d ON s.SubscriberObjectId = "
                        "d.ParentObjectId WHERE l.HomeServer = 'TALVO1'",
                        "SELECT s.Alias, d.DtmfAccessId FROM GlobalLocation l INNER JOIN GlobalSubscriber s ON "
                        "s.LocationObjectID = l.LocationObjectID INNER JOIN DtmfAccessId d ON s.SubscriberObjectId = "
                        "d.ParentObjectId WHERE l.HomeServer = 'TALVO1'"},
        TranslationCase{"Access-style parentheses around a GUID comparison",
                        "SELECT ObjectId FROM DefaultDlistMembership WHERE "
                        "(((DefaultDlistMembership.ParentObjectId)='" GUID_LOWER_BRACED "'))",
                        "SELECT ObjectId FROM DefaultDlistMembership WHERE "
                        "(((DefaultDlistMembership.ParentObjectId)='" GUID_CANONICAL "'))"},
        TranslationCase{"IS NULL in any case, NOT IN with a number",
                        "SELECT TextName FROM vw_Location_Global WHERE (DestinationType IS NULL OR DestinationType "
                        "NOT IN (2)) AND (vw_Location_Global.Alias is null OR vw_Location_Global.Alias = '')",
                        "SELECT TextName FROM vw_Location_Global WHERE (DestinationType IS NULL OR DestinationType "
                        "NOT IN (2)) AND (vw_Location_Global.Alias is null OR vw_Location_Global.Alias = '')"},
        TranslationCase{"IN and NOT IN lists of GUIDs in any form",
                        "SELECT Alias FROM vw_Subscriber WHERE COSObjectId IN ('" GUID_LOWER_BARE "', '" OTHER_GUID
                        "') AND (vw_Subscriber.SubscriberObjectId NOT IN ('" GUID_UPPER_BARE "')) ",
                        "SELECT Alias FROM vw_Subscriber WHERE COSObjectId IN ('" GUID_CANONICAL "', '" OTHER_GUID
                        "') AND (vw_Subscriber.SubscriberObjectId NOT IN ('" GUID_CANONICAL "')) "},
        TranslationCase{"quoted numbers in an IN list against an int column",
                        "SELECT Alias FROM GlobalSubscriber WHERE SubscriberType IN ('1', '', 3)",
                        "SELECT Alias FROM GlobalSubscriber WHERE SubscriberType IN (1, 0, 3)"},
        TranslationCase{"<>",
                        "SELECT TextName FROM vw_CallHandler WHERE (IsPrimary<>1) AND "
                        "(vw_CallHandler.CallHandlerObjectId <> '" GUID_CANONICAL "') ",
                        "SELECT TextName FROM vw_CallHandler WHERE (IsPrimary<>1) AND "
                        "(vw_CallHandler.CallHandlerObjectId <> '" GUID_CANONICAL "') "},
        TranslationCase{"column alias As",
                        "SELECT CallHandlerObjectId As ObjectId FROM vw_CallHandler WHERE Alias = 'operatorch'",
                        "SELECT CallHandlerObjectId As ObjectId FROM vw_CallHandler WHERE Alias = 'operatorch'"},
        TranslationCase{"bracketed name, a GUID without braces",
                        "SELECT RoutingRuleObjectId, DisplayName, Action FROM [vw_Rule] WHERE ActionObjectId = '"
                        GUID_UPPER_BARE "'",
                        "SELECT RoutingRuleObjectId, DisplayName, Action FROM [vw_Rule] WHERE ActionObjectId = '"
                        GUID_CANONICAL "'"},
        TranslationCase{"bracketed schema prefix",
                        "SELECT * FROM [dbo].[vw_Rule]",
                        "SELECT * FROM [vw_Rule]"},
        TranslationCase{"CAST AS BigInt, then ORDER BY that name",
                        "SELECT AgencyExtensionRangeObjectId, vw_AgencyExtensionRange.AgencyObjectId, "
                        "CAST(MinExtensionNumber AS BigInt) AS MinExtensionNumber, CAST(MaxExtensionNumber AS bigint) "
                        "AS MaxExtensionNumber FROM vw_AgencyExtensionRange ORDER BY MinExtensionNumber",
                        "SELECT AgencyExtensionRangeObjectId, vw_AgencyExtensionRange.AgencyObjectId, "
                        "talvo_bigint(MinExtensionNumber) AS MinExtensionNumber, talvo_bigint(MaxExtensionNumber) "
                        "AS MaxExtensionNumber FROM vw_AgencyExtensionRange ORDER BY MinExtensionNumber"},
        TranslationCase{"CAST of a literal against a text column",
                        "SELECT Alias FROM vw_Subscriber WHERE (1=1) AND DTMFAccessID >= CAST('5000' AS BIGINT) AND "
                        "DtmfAccessId <= CAST('5099' AS BIGINT) ",
                        "SELECT Alias FROM vw_Subscriber WHERE (1=1) AND talvo_bigint(DTMFAccessID) >= "
                        "talvo_bigint('5000') AND talvo_bigint(DtmfAccessId) <= talvo_bigint('5099') "},
        TranslationCase{"BETWEEN with bare numbers against a text column",
                        "SELECT DtmfAccessId FROM vw_Subscriber WHERE COSObjectId = '" GUID_CANONICAL
                        "' AND DTMFAccessId BETWEEN 15 AND 19 ORDER BY DTMFAccessId",
                        "SELECT DtmfAccessId FROM vw_Subscriber WHERE COSObjectId = '" GUID_CANONICAL
                        "' AND talvo_bigint(DTMFAccessId) BETWEEN 15 AND 19 ORDER BY DTMFAccessId"},
        TranslationCase{"a number on either side of a qualified text column",
                        "SELECT 1 FROM DtmfAccessId d WHERE d.DtmfAccessId = 150 OR 150 = (d.DtmfAccessId)",
                        "SELECT 1 FROM DtmfAccessId d WHERE talvo_bigint(d.DtmfAccessId) = 150 OR 150 = "
                        "talvo_bigint((d.DtmfAccessId))"},
        TranslationCase{"quoted number against a text column stays text",
                        "SELECT Alias FROM vw_Subscriber WHERE DtmfAccessId = '1001'",
                        "SELECT Alias FROM vw_Subscriber WHERE DtmfAccessId = '1001'"},
        TranslationCase{"derived table with Union, an outer WHERE with a schema-qualified function, then UNION",
                        "SELECT * FROM ( SELECT CallhandlerObjectId AS ObjectId, 3 AS ObjectType, TextName AS "
                        "DisplayName, LocationObjectId, DtmfAccessId FROM vw_Callhandler_NonPrimary WHERE DtmfAccessId "
                        "IS NOT NULL Union SELECT SystemDListObjectId, 2, DisplayName, NULL AS LocationObjectId, "
                        "DtmfAccessId FROM vw_DistributionList ) t Where (LocationObjectId Is Null Or "
                        "dbo.fn_LocationInScope(t.LocationObjectId, 1) = 1) AND t.DtmfAccessId BETWEEN 15 AND 19 "
                        "UNION Select LocationObjectID as ObjectID, 9 as OBjectType, TextName, LocationObjectID, "
                        "DtmfAccessId from vw_Location WHERE Alias = 'default'",
                        "SELECT * FROM ( SELECT CallhandlerObjectId AS ObjectId, 3 AS ObjectType, TextName AS "
                        "DisplayName, LocationObjectId, DtmfAccessId FROM vw_Callhandler_NonPrimary WHERE DtmfAccessId "
                        "IS NOT NULL Union SELECT SystemDListObjectId, 2, DisplayName, NULL AS LocationObjectId, "
                        "DtmfAccessId FROM vw_DistributionList ) t Where (LocationObjectId Is Null Or "
                        "fn_LocationInScope(t.LocationObjectId, 1) = 1) AND talvo_bigint(t.DtmfAccessId) BETWEEN 15 "
                        "AND 19 UNION Select LocationObjectID as ObjectID, 9 as OBjectType, TextName, "
                        "LocationObjectID, DtmfAccessId from vw_Location WHERE Alias = 'default'"},
        TranslationCase{"mixed-case keywords",
                        "Select Ticket, Result, ResultString, Timestamp From DirectorySyncTicket Where Ticket = '"
                        GUID_LOWER_BRACED "'",
                        "Select Ticket, Result, ResultString, Timestamp From DirectorySyncTicket Where Ticket = '"
                        GUID_CANONICAL "'"},
        TranslationCase{"irregular blanks",
                        "SELECT Alias, DisplayName  FROM vw_DistributionList WHERE SystemDListObjectID  = '"
                        GUID_CANONICAL "' AND Alias ='MWI-1' ORDER BY LastName , DisplayName",
                        "SELECT Alias, DisplayName  FROM vw_DistributionList WHERE SystemDListObjectID  = '"
                        GUID_CANONICAL "' AND Alias ='MWI-1' ORDER BY LastName , DisplayName"},
        TranslationCase{"multi-key ORDER BY over a Null column",
                        "SELECT TextName FROM vw_Location_Global ORDER BY DestinationType, TextName",
                        "SELECT TextName FROM vw_Location_Global ORDER BY DestinationType, TextName"},
        TranslationCase{"text inside quotes is never SQL",
                        "SELECT Alias FROM vw_Subscriber WHERE DisplayName = 'DELETE x FROM x -- dbo.y N''z'' "
                        "CAST(1 AS BigInt) [a' AND Alias = 'dbo.' /* note */",
                        "SELECT Alias FROM vw_Subscriber WHERE DisplayName = 'DELETE x FROM x -- dbo.y N''z'' "
                        "CAST(1 AS BigInt) [a' AND Alias = 'dbo.' /* note */"},
        TranslationCase{"markers in a query", "SELECT * FROM vw_Subscriber WHERE Alias = ? AND SubscriberType = ?",
                        "SELECT * FROM vw_Subscriber WHERE Alias = ? AND SubscriberType = ?"},
        TranslationCase{"markers in DELETE t FROM t", "DELETE GlobalSubscriber FROM GlobalSubscriber WHERE "
                                                      "SubscriberObjectId = ?",
                        "DELETE FROM GlobalSubscriber WHERE SubscriberObjectId = ?"},
        TranslationCase{"markers in INSERT without INTO", "INSERT GlobalSubscriber (Alias, IsSubscriber) VALUES (?, ?)",
                        "INSERT INTO GlobalSubscriber (Alias, IsSubscriber) VALUES (?, ?)"},
        TranslationCase{"a marker cast to BIGINT against a text column",
                        "SELECT Alias FROM vw_Subscriber WHERE DtmfAccessId >= CAST(? AS BIGINT)",
                        "SELECT Alias FROM vw_Subscriber WHERE talvo_bigint(DtmfAccessId) >= talvo_bigint(?)"}),
    [](const ::testing::TestParamInfo<TranslationCase>& testInfo) { return "Case" + std::to_string(testInfo.index); });

// The procedure name keeps only its last part, without brackets, however it is qualified and
// whatever the case of EXEC or EXECUTE. Each argument is read as a name, a value and a marker
// index. Quoted text stays a string, whole numbers become long long, 1.5 becomes a double and NULL
// an empty QVariant. A ? marker gives an empty value that carries its marker index.
TEST(TranslateProcedureCall, ReadsNamedArgumentsOfAnyQualifiedName)
{
    // Only the procedure call is checked; the sql text is ignored.
    const auto call = [](const char* statement) {
        return translateStatement(QString::fromUtf8(statement), schema()).procedureCall;
    };

    // Runs of blanks between arguments are skipped, and values come back as written, backslashes
    // included. No argument here is a marker, so every index is std::nullopt.
    EXPECT_EQ(call("EXEC master.dbo.xp_regread @rootkey='HKEY_LOCAL_MACHINE',   "
                   "@key='SOFTWARE\\Ardentel\\SystemParameters\\1.0',  @value_name='DXCProgID'"),
              (ProcedureCallText{u"xp_regread"_qs,
                                 {{u"@rootkey"_qs, u"HKEY_LOCAL_MACHINE"_qs, std::nullopt},
                                  {u"@key"_qs, u"SOFTWARE\\Ardentel\\SystemParameters\\1.0"_qs, std::nullopt},
                                  {u"@value_name"_qs, u"DXCProgID"_qs, std::nullopt}}}));
    // The GUID after N stays in its lower-case braced form, since arguments have no column kind to
    // canonicalise by. @ForceRemove=1 without blanks reads as 1 and NULL as an empty QVariant, and
    // the trailing semicolon is accepted.
    EXPECT_EQ(call("exec dbo.sp_DeleteSubscriber @SubscriberObjectId = N'" GUID_LOWER_BRACED
                   "', @ForceRemove=1, @Ticket = NULL;"),
              (ProcedureCallText{u"sp_DeleteSubscriber"_qs,
                                 {{u"@SubscriberObjectId"_qs, QStringLiteral(GUID_LOWER_BRACED), std::nullopt},
                                  {u"@ForceRemove"_qs, 1LL, std::nullopt},
                                  {u"@Ticket"_qs, QVariant(), std::nullopt}}}));
    // Markers are numbered by their order among markers, not among arguments: @c is the third
    // argument but gets index 1. A leading minus gives -2, and 1.5 is read as a floating-point
    // number.
    EXPECT_EQ(call("EXECUTE [sp_ModifyCallhandler] @a = ?, @b = -2, @c = ?, @d = 1.5"),
              (ProcedureCallText{u"sp_ModifyCallhandler"_qs,
                                 {{u"@a"_qs, QVariant(), 0},
                                  {u"@b"_qs, -2LL, std::nullopt},
                                  {u"@c"_qs, QVariant(), 1},
                                  {u"@d"_qs, 1.5, std::nullopt}}}));
    // A procedure without arguments gives an empty argument list.
    EXPECT_EQ(call("EXEC sp_PreDeleteObject"), (ProcedureCallText{u"sp_PreDeleteObject"_qs, {}}));
}

// A statement the translator must reject, together with the exact description it must report.
struct UnreadableCase {
    const char* statement;
    const char* message;
};

class UnreadableStatement : public ::testing::TestWithParam<UnreadableCase> {};

// translateStatement must throw a Failure; if it returns, FAIL reports the statement it accepted.
// Every rejection carries the number ErrorsInCommand, and its description must match word for
// word. An exception of any other type is not caught here, and googletest reports it as a failure
// of its own.
TEST_P(UnreadableStatement, FailsAsAServerCommandError)
{
    try {
        translateStatement(QString::fromUtf8(GetParam().statement), schema());
        FAIL() << "translated: " << GetParam().statement;
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), db::ErrorNumber::ErrorsInCommand);
        EXPECT_EQ(failure.description(), QString::fromUtf8(GetParam().message));
    }
}

// The unclosed-quote message quotes what follows the opening quote or bracket, so 'TALVO1 and
// [Servers both report their text without the opener. A brace outside quotes is a syntax error.
// 'five' against the Integer DestinationType and 'yes' against the Bit IsSubscriber are refused by
// the translator itself. For EXEC, the error names the first token that breaks the call: nothing
// after EXEC, @a without a value, @b without a comma before it, and a bare column name where a
// value should be.
INSTANTIATE_TEST_SUITE_P(
    DialectErrors, UnreadableStatement,
    ::testing::Values(
        UnreadableCase{"SELECT * FROM Servers WHERE Alias = 'TALVO1",
                       "Unclosed quotation mark after the character string 'TALVO1'."},
        UnreadableCase{"SELECT * FROM [Servers", "Unclosed quotation mark after the character string 'Servers'."},
        UnreadableCase{"SELECT * FROM Servers /* note", "Missing end comment mark '*/'."},
        UnreadableCase{"SELECT * FROM Servers WHERE Alias = {TALVO1}", "Incorrect syntax near '{'."},
        UnreadableCase{"SELECT TextName FROM GlobalLocation WHERE DestinationType = 'five'",
                       "Conversion failed when converting the varchar value 'five' to data type int."},
        UnreadableCase{"INSERT GlobalSubscriber (Alias, IsSubscriber) VALUES ('a', 'yes')",
                       "Conversion failed when converting the varchar value 'yes' to data type bit."},
        UnreadableCase{"EXEC", "Incorrect syntax near 'EXEC'."},
        UnreadableCase{"EXEC sp_X @a", "Incorrect syntax near '@a'."},
        UnreadableCase{"EXEC sp_X @a = 1 @b = 2", "Incorrect syntax near '@b'."},
        UnreadableCase{"EXEC sp_X @a = Alias", "Incorrect syntax near 'Alias'."}),
    [](const ::testing::TestParamInfo<UnreadableCase>& testInfo) { return "Case" + std::to_string(testInfo.index); });

} // namespace
} // namespace talvo::server
