/*
 * Exercises the server's procedures through the embedded session. The tests cover how procedures
 * are described, called, switched to fail or to go missing, journalled, and how their arguments
 * are converted to the declared types. Before each test the fixture adds one ticket row and two
 * registry values. The test procedure test_Probe echoes its converted arguments after writing a
 * row, so a test can see both the conversions and whether that work is undone. Control switches
 * are set by procedure name in any case and, for the registry read, with or without its master.dbo
 * prefix.
 */
#include "tests/server/embedded/EmbeddedServerFixture.h"

#include "platform/database/ServerFailure.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/ProcedureCatalog.h"

#include <QDateTime>

namespace talvo::test {
namespace {

using server::ProcedureSwitch;
using server::SqlType;

// Serves as both the object id and the ticket of the fixture's row.
const QString ticketRow = QStringLiteral("{8F3A1C22-5B6D-4E7F-9A01-23456789ABCD}");

// A procedure of the tests: answers the values it received, after writing a ticket row
// that its failure must take back.
const server::ProcedureRegistration probe{{
    QStringLiteral("test_Probe"),
    {
        {QStringLiteral("@Id"), SqlType::uniqueIdentifier(), std::nullopt},
        {QStringLiteral("@Count"), SqlType::integer(), 7},
        {QStringLiteral("@Flag"), SqlType::bit(), 0},
        {QStringLiteral("@Name"), SqlType::nvarchar(4), server::sqlNull},
        {QStringLiteral("@When"), SqlType::dateTime(), server::sqlNull},
    },
    [](server::ProcedureCall& call) {
        // The insert happens before the point where the call can fail, so a failing call has
        // already written a row that must be taken back.
        call.database().execute(QStringLiteral("INSERT INTO DirectorySyncTicket (Ticket) VALUES (?)"),
                                {call.argument(QStringLiteral("@Id"))});
        if (call.argument(QStringLiteral("@Name")) == QVariant(QStringLiteral("fail")))
            throw Failure(db::ErrorNumber::ErrorsInCommand, QStringLiteral("probe failed"));
        db::ResultSet answer;
        answer.hasRows = true;
        QList<QVariant> row;
        // Answers in the declared order, so the row's indexes follow the parameter list without
        // the return value.
        for (const char* name : {"@Id", "@Count", "@Flag", "@Name", "@When"})
            row.append(call.argument(QLatin1String(name)));
        answer.rows.append(row);
        return answer;
    },
}};

class ServerProceduresTest : public EmbeddedServerFixture {
protected:
    ServerProceduresTest()
    {
        // One ticket row whose id and ticket are both ticketRow, so each test starts with exactly
        // one row.
        run(QStringLiteral("INSERT INTO DirectorySyncTicket (DirectorySyncTicketObjectId, Ticket) VALUES (?, ?)"),
            {ticketRow, ticketRow});
        // Two values for the registry read to answer from: a text value under the parameters key
        // and a number under its parent key.
        run(QStringLiteral("INSERT INTO _StandInRegistry (RootKey, KeyPath, ValueName, Data) VALUES "
                           "('HKEY_LOCAL_MACHINE', 'Software\\Ardentel\\SystemParameters\\1.0', 'DXCProgID', "
                           "'KvDirAD.KvConnAD.1'), ('HKEY_LOCAL_MACHINE', 'Software\\Ardentel', 'Version Number', 262144)"));
    }

    db::ProcedureResult deleteTicket(const QVariant& id)
    {
        return session->callProcedure(QStringLiteral("sp_DeleteDirectorySyncTicket"),
                                      {{QStringLiteral("@DirectorySyncTicketObjectId"), id}});
    }

    int ticketRows() { return firstColumn(QStringLiteral("SELECT COUNT(*) FROM DirectorySyncTicket")).first().toInt(); }

    db::ResultSet readRegistry(const QString& valueName)
    {
        // The key is written in a different case from the stored one and the arguments carry extra
        // spaces; the tests expect the value to be found all the same.
        return run(QStringLiteral("EXEC master.dbo.xp_regread @rootkey='HKEY_LOCAL_MACHINE',   "
                                  "@key='SOFTWARE\\Ardentel\\SystemParameters\\1.0',  @value_name='%1'")
                       .arg(valueName));
    }

    db::ResultSet probeWith(const QList<db::ArgumentValue>& arguments)
    {
        return session->callProcedure(QStringLiteral("test_Probe"), arguments).result;
    }
};

TEST_F(ServerProceduresTest, ParametersAreDescribedWithTheReturnValueFirst)
{
    // The name is looked up in upper case, so names match regardless of case.
    const QList<db::ParameterInfo> ticket = session->describeProcedure(QStringLiteral("SP_DELETEDIRECTORYSYNCTICKET"));
    ASSERT_EQ(ticket.size(), 2);
    // The return value comes first, and the declared parameters follow from index 1.
    EXPECT_EQ(ticket[0].name, QStringLiteral("@RETURN_VALUE"));
    EXPECT_EQ(ticket[0].type, db::DataType::Integer);
    EXPECT_EQ(ticket[0].direction, db::ParameterDirection::ReturnValue);
    EXPECT_EQ(ticket[1].name, QStringLiteral("@DirectorySyncTicketObjectId"));
    EXPECT_EQ(ticket[1].type, db::DataType::Guid);
    EXPECT_EQ(ticket[1].direction, db::ParameterDirection::Input);
    // A GUID parameter reports a size of 16.
    EXPECT_EQ(ticket[1].size, 16);
    EXPECT_FALSE(ticket[1].hasDefault);

    const QList<db::ParameterInfo> registry = session->describeProcedure(QStringLiteral("master.dbo.xp_regread"));
    ASSERT_EQ(registry.size(), 4);
    // The return value plus three declared parameters makes four entries, so @value_name is at
    // index 3.
    EXPECT_EQ(registry[3].name, QStringLiteral("@value_name"));
    EXPECT_EQ(registry[3].type, db::DataType::VarWChar);
    EXPECT_EQ(registry[3].size, 256);

    const QList<db::ParameterInfo> withDefaults = session->describeProcedure(QStringLiteral("test_Probe"));
    // Indexes count the return value, so 2 is @Count, 3 is @Flag and 5 is @When. A bit parameter
    // reads as Boolean, and a dateTime parameter reads as DBTimeStamp.
    EXPECT_EQ(withDefaults[2].type, db::DataType::Integer);
    EXPECT_TRUE(withDefaults[2].hasDefault);
    EXPECT_EQ(withDefaults[3].type, db::DataType::Boolean);
    EXPECT_EQ(withDefaults[5].type, db::DataType::DBTimeStamp);
}

TEST_F(ServerProceduresTest, DeletingATicketRemovesItsRowAndReturnsNoRows)
{
    // mid(1, 36) strips the braces and toLower changes the case, yet the id still matches the
    // stored braced form.
    const db::ProcedureResult result = deleteTicket(ticketRow.mid(1, 36).toLower());
    EXPECT_FALSE(result.result.hasRows);
    EXPECT_EQ(result.returnValue, 0);
    EXPECT_EQ(ticketRows(), 0);
}

TEST_F(ServerProceduresTest, AProcedureSwitchedToFailRaisesItsErrorAndChangesNothing)
{
    // The switch is set with a lower-case name and still applies to the call.
    controls().setRaisesError(QStringLiteral("sp_deletedirectorysyncticket"), 50001);
    try {
        deleteTicket(ticketRow);
        FAIL() << "the procedure worked";
    } catch (const db::ServerFailure& failure) {
        EXPECT_EQ(failure.number(), db::ErrorNumber::ErrorsInCommand);
        ASSERT_EQ(failure.records().size(), 1);
        // The raised number comes back as the record's native error.
        EXPECT_EQ(failure.records()[0].nativeError, 50001);
    }
    // Raising the error leaves the row in place.
    EXPECT_EQ(ticketRows(), 1);

    // Passing nullopt clears the switch, and the delete then works.
    controls().setRaisesError(QStringLiteral("sp_DeleteDirectorySyncTicket"), std::nullopt);
    deleteTicket(ticketRow);
    EXPECT_EQ(ticketRows(), 0);
}

TEST_F(ServerProceduresTest, AMissingProcedureIsNotListedDescribedOrCalled)
{
    const QString name = QStringLiteral("sp_DeleteDirectorySyncTicket");
    EXPECT_TRUE(session->procedureNames().contains(name));
    // The registry read is listed under its bare name.
    EXPECT_TRUE(session->procedureNames().contains(QStringLiteral("xp_regread")));

    controls().setMissing(name, true);
    EXPECT_FALSE(session->procedureNames().contains(name));
    EXPECT_EQ(failureNumberOf([&] { session->describeProcedure(name); }), db::ErrorNumber::ErrorsInCommand);
    EXPECT_EQ(failureNumberOf([&] { deleteTicket(ticketRow); }), db::ErrorNumber::ErrorsInCommand);
    // A name that never existed fails in the same way as one switched to missing.
    EXPECT_EQ(failureNumberOf([&] { session->describeProcedure(QStringLiteral("sp_NoSuchProcedure")); }),
              db::ErrorNumber::ErrorsInCommand);
}

TEST_F(ServerProceduresTest, RegistryReadAnswersFromTheServersOwnValues)
{
    const db::ResultSet answer = readRegistry(QStringLiteral("DXCProgID"));
    // Data comes before Value, and the row holds the stored data followed by the value name that
    // was asked for.
    EXPECT_EQ(columnNames(answer), (QStringList{QStringLiteral("Data"), QStringLiteral("Value")}));
    EXPECT_EQ(answer.rows, (QList<QVariantList>{{QStringLiteral("KvDirAD.KvConnAD.1"), QStringLiteral("DXCProgID")}}));

    const db::ResultSet number = run(QStringLiteral(
        "EXEC master.dbo.xp_regread @rootkey='HKEY_LOCAL_MACHINE', @key='Software\\Ardentel', @value_name='Version Number'"));
    // A number stored for the value is answered in an Integer column.
    EXPECT_EQ(number.rows, (QList<QVariantList>{{262144, QStringLiteral("Version Number")}}));
    EXPECT_EQ(number.columns[0].type, db::DataType::Integer);

    const db::ResultSet absent = readRegistry(QStringLiteral("NoSuchValue"));
    // An unknown value gives a result that has no rows, not a missing result.
    EXPECT_TRUE(absent.hasRows);
    EXPECT_TRUE(absent.rows.isEmpty());
}

TEST_F(ServerProceduresTest, RegistryReadCanAnswerNoRowOrFail)
{
    // The switch is set with the bare name and still applies to the call made as
    // master.dbo.xp_regread.
    controls().setSwitch(QStringLiteral("xp_regread"), ProcedureSwitch::AnswersNoRow, true);
    const db::ResultSet noRow = readRegistry(QStringLiteral("DXCProgID"));
    EXPECT_TRUE(noRow.hasRows);
    EXPECT_TRUE(noRow.rows.isEmpty());

    controls().setSwitch(QStringLiteral("xp_regread"), ProcedureSwitch::AnswersNoRow, false);
    // Setting the error switch through the prefixed name also reaches the same call.
    controls().setRaisesError(QStringLiteral("master.dbo.xp_regread"), 22001);
    EXPECT_EQ(failureNumberOf([&] { readRegistry(QStringLiteral("DXCProgID")); }), db::ErrorNumber::ErrorsInCommand);
}

TEST_F(ServerProceduresTest, TheJournalRecordsEveryAcceptedCallWithEachValueOrNull)
{
    controls().setRaisesError(QStringLiteral("sp_DeleteDirectorySyncTicket"), 50001);
    // The call raises its error but is still journalled.
    EXPECT_NE(failureNumberOf([&] { deleteTicket(ticketRow.toLower()); }), 0);
    readRegistry(QStringLiteral("DXCProgID"));
    probeWith({{QStringLiteral("@id"), ticketRow}, {QStringLiteral("@FLAG"), 1}, {QStringLiteral("@Name"), QVariant()}});

    const QList<server::JournalEntry>& journal = controls().journal();
    // There is one entry per call, the failed delete included.
    ASSERT_EQ(journal.size(), 3);
    EXPECT_EQ(journal[0].procedure, QStringLiteral("sp_DeleteDirectorySyncTicket"));
    ASSERT_EQ(journal[0].arguments.size(), 1);
    // The lower-case id is recorded as converted: braced and in upper case, equal to ticketRow.
    EXPECT_EQ(journal[0].arguments[0].value, QVariant(ticketRow));
    EXPECT_EQ(journal[1].procedure, QStringLiteral("xp_regread"));
    // The journal holds no return value, so index 2 is @value_name.
    EXPECT_EQ(journal[1].arguments[2].value, QVariant(QStringLiteral("DXCProgID")));

    const QList<db::ArgumentValue>& probed = journal[2].arguments;
    // All five declared parameters appear, under their declared names and in the declared order,
    // whatever case the caller used.
    ASSERT_EQ(probed.size(), 5);
    EXPECT_EQ(probed[0].name, QStringLiteral("@Id"));
    // The 1 sent for the bit parameter is recorded as true, and the unset @Count shows as null.
    EXPECT_EQ(probed[2].value, QVariant(true));
    EXPECT_TRUE(probed[1].value.isNull());
    EXPECT_TRUE(probed[3].value.isNull());
    // A Null sent reads apart from a parameter left unset.
    EXPECT_EQ(journal[2].sent(QStringLiteral("@name")), QVariant());
    EXPECT_EQ(journal[2].sent(QStringLiteral("@Count")), std::nullopt);
    // @Name was sent as Null, so only @Count and @When are listed as unset.
    EXPECT_EQ(journal[2].unsetParameters, QStringList({"@Count", "@When"}));
}

TEST_F(ServerProceduresTest, ValuesAreConvertedToTheDeclaredTypesAndUnsetOnesTakeTheirDefaults)
{
    const QDateTime when(QDate(2026, 12, 13), QTime(6, 23, 35));
    // Only @Id is given. It comes back braced and in upper case, and the others take their
    // defaults: 7, false, Null and Null.
    EXPECT_EQ(probeWith({{QStringLiteral("@Id"), ticketRow.mid(1, 36).toLower()}}).rows[0],
              (QVariantList{ticketRow, 7, false, QVariant(), QVariant()}));
    // '' becomes 0 for the integer, '1' becomes true for the bit, and 'abcdef' is cut to the four
    // characters that nvarchar(4) allows.
    EXPECT_EQ(probeWith({{QStringLiteral("@Id"), ticketRow},
                         {QStringLiteral("@Count"), QStringLiteral("")},
                         {QStringLiteral("@Flag"), QStringLiteral("1")},
                         {QStringLiteral("@Name"), QStringLiteral("abcdef")},
                         {QStringLiteral("@When"), when}})
                  .rows[0],
              (QVariantList{ticketRow, 0, true, QStringLiteral("abcd"), when}));
    // Spaces around a number are ignored when it is converted.
    EXPECT_EQ(probeWith({{QStringLiteral("@Id"), ticketRow}, {QStringLiteral("@Count"), QStringLiteral(" 42 ")}}).rows[0][1],
              QVariant(42));
}

TEST_F(ServerProceduresTest, CallsTheServerCannotAcceptFailAsCommandErrors)
{
    // The calls are refused for a missing required @Id, text that is no GUID, text that is no
    // integer, 2^40 being beyond int range, and a parameter the procedure does not declare.
    const QList<QList<db::ArgumentValue>> refused = {
        {},                                                                                // @Id is required
        {{QStringLiteral("@Id"), QStringLiteral("")}},                                    // '' is no GUID
        {{QStringLiteral("@Id"), ticketRow}, {QStringLiteral("@Count"), QStringLiteral("abc")}},
        {{QStringLiteral("@Id"), ticketRow}, {QStringLiteral("@Count"), qint64(1) << 40}}, // out of int range
        {{QStringLiteral("@Id"), ticketRow}, {QStringLiteral("@Undeclared"), 1}},
    };
    for (const QList<db::ArgumentValue>& arguments : refused)
        EXPECT_EQ(failureNumberOf([&] { probeWith(arguments); }), db::ErrorNumber::ErrorsInCommand);
    // Refused calls are not journalled, unlike a call that is accepted and then raises its error.
    EXPECT_EQ(controls().journal().size(), 0);
}

TEST_F(ServerProceduresTest, AFailingProcedureLeavesNoneOfItsWorkBehind)
{
    const auto failingProbe = [&] {
        probeWith({{QStringLiteral("@Id"), ticketRow}, {QStringLiteral("@Name"), QStringLiteral("fail")}});
    };
    // Outside a transaction the probe's own insert is undone, so only the fixture's row remains.
    EXPECT_EQ(failureNumberOf(failingProbe), db::ErrorNumber::ErrorsInCommand);
    EXPECT_EQ(ticketRows(), 1);

    session->beginTransaction();
    run(QStringLiteral("DELETE FROM DirectorySyncTicket"));
    // Inside a transaction the failure undoes only the probe's work, so the earlier delete
    // survives and is committed, leaving 0 rows.
    EXPECT_EQ(failureNumberOf(failingProbe), db::ErrorNumber::ErrorsInCommand);
    session->commitTransaction();
    EXPECT_EQ(ticketRows(), 0);
}

} // namespace
} // namespace talvo::test
