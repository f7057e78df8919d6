/*
 * Checks Command, Parameters and Parameter against the scripted FakeServer. The fixture describes
 * one stored procedure to the server, opens a connection to FAKE1 and aims a stored-procedure
 * command at it. Each test then reads or sets the command's parameters, executes, and compares
 * what the server journaled in calls and statements with what came back. The procedure is
 * registered under a lower-case key while the command text is mixed case, so every lookup relies
 * on FakeSession lowering the name.
 */
#include "FailureNumber.h"
#include "FakeServer.h"

#include "platform/database/Command.h"
#include "platform/database/Recordset.h"

#include <QDateTime>

namespace talvo::db::test {
namespace {

// Upper case and braced: the tests pass lower-case or bare forms and expect this form back, so a
// GUID value is normalised to it.
const QString subscriberId = QStringLiteral("{8F3A0000-0000-0000-0000-000000000001}");

class CommandTest : public FakeServerTest {
protected:
    CommandTest()
    {
        // Six declarations in the server's order, the return value first; the key is lower case
        // because FakeSession::describeProcedure lowers the name before looking it up.
        server->procedures.insert(
            QStringLiteral("sp_deletesubscriber"),
            {{QStringLiteral("@RETURN_VALUE"), DataType::Integer, ParameterDirection::ReturnValue, 4, false},
             {QStringLiteral("@SubscriberObjectId"), DataType::Guid, ParameterDirection::Input, 16, false},
             {QStringLiteral("@DirectorySync"), DataType::Boolean, ParameterDirection::Input, 1, true},
             {QStringLiteral("@DirectorySyncTicket"), DataType::Guid, ParameterDirection::Input, 16, true},
             {QStringLiteral("@NewId"), DataType::Guid, ParameterDirection::InputOutput, 16, true},
             {QStringLiteral("@ForceRemove"), DataType::Boolean, ParameterDirection::Input, 1, true}});
        connection = openConnection();
        // The connection must be open before the command uses it, since parameters() and execute()
        // go through it; a command with no connection fails with ObjectClosed, as the last test
        // shows.
        command.setActiveConnection(connection);
        command.setCommandText(QStringLiteral("sp_DeleteSubscriber"));
        command.setCommandType(CommandType::StoredProc);
    }

    Connection connection;
    Command command;
};

// Nothing is fetched in the constructor; the first parameters() call asks the server through
// describeProcedure. Lookup by name ignores case, and index 6, one past the end, fails with
// ItemNotFound just as an unknown name does.
TEST_F(CommandTest, TakesTheProcedureParametersFromTheServerAtFirstUse)
{
    const Parameters parameters = command.parameters();
    ASSERT_EQ(parameters.count(), 6);
    EXPECT_EQ(parameters.item(0).name(), QStringLiteral("@RETURN_VALUE"));
    EXPECT_EQ(parameters.item(0).direction(), ParameterDirection::ReturnValue);
    const Parameter ticket = parameters.item(QStringLiteral("@directorysyncticket"));
    EXPECT_EQ(ticket.name(), QStringLiteral("@DirectorySyncTicket"));
    EXPECT_EQ(ticket.type(), DataType::Guid);
    EXPECT_EQ(ticket.size(), 16);
    EXPECT_EQ(failureNumberOf([&] { parameters.item(QStringLiteral("@Missing")); }), ErrorNumber::ItemNotFound);
    EXPECT_EQ(failureNumberOf([&] { parameters.item(6); }), ErrorNumber::ItemNotFound);
}

// Only parameters given a value are sent, and in declaration order rather than the order they were
// set: they are set as SubscriberObjectId, ForceRemove, NewId, yet the call carries
// SubscriberObjectId, NewId, ForceRemove. The return value and the unset @DirectorySync and
// @DirectorySyncTicket are left out, and the return value and outputs are written back into the
// same Parameters.
TEST_F(CommandTest, PassesOnlyTheParametersThatWereSetAndPutsTheResultsBack)
{
    Parameters parameters = command.parameters();
    parameters.item(QStringLiteral("@SubscriberObjectId")).setValue(subscriberId.toLower());
    // Setting an undeclared name fails with ItemNotFound instead of adding a parameter.
    EXPECT_EQ(failureNumberOf([&] { parameters.item(QStringLiteral("@NotDeclared")).setValue(1); }),
              ErrorNumber::ItemNotFound);
    // 1 is converted to the declared Boolean, so the server receives true.
    parameters.item(QStringLiteral("@ForceRemove")).setValue(1);
    // An explicit null still counts as set, so @NewId is passed with a null value.
    parameters.item(QStringLiteral("@NewId")).setValue(QVariant());
    const QString created = QStringLiteral("{8F3A0000-0000-0000-0000-0000000000FF}");
    server->procedureResult.returnValue = 7;
    // The output comes back under an upper-case name and still reaches @NewId, so matching ignores
    // case.
    server->procedureResult.outputs = {{QStringLiteral("@NEWID"), created}};

    const Recordset rows = command.execute();

    // The procedure result carries no row set here, so the returned Recordset is closed.
    EXPECT_EQ(rows.state(), ObjectState::Closed);
    ASSERT_EQ(server->calls.size(), 1);
    EXPECT_EQ(server->calls.first().procedure, QStringLiteral("sp_DeleteSubscriber"));
    const QList<ArgumentValue>& arguments = server->calls.first().arguments;
    ASSERT_EQ(arguments.size(), 3);
    EXPECT_EQ(arguments.at(0).name, QStringLiteral("@SubscriberObjectId"));
    EXPECT_EQ(arguments.at(0).value, subscriberId);
    EXPECT_EQ(arguments.at(1).name, QStringLiteral("@NewId"));
    EXPECT_TRUE(arguments.at(1).value.isNull());
    EXPECT_EQ(arguments.at(2).value, true);
    EXPECT_EQ(parameters.item(0).value(), 7);
    EXPECT_EQ(parameters.item(QStringLiteral("@NewId")).value(), created);
}

TEST_F(CommandTest, ConvertsValuesToTheDeclaredType)
{
    struct Case {
        const char* name;
        DataType type;
        QVariant input;
        std::optional<QVariant> expected; // none: refused with WrongType
    };
    const QList<Case> cases{
        {"braced lower-case GUID", DataType::Guid, QStringLiteral("{8f3a0000-0000-0000-0000-000000000001}"), subscriberId},
        {"bare GUID", DataType::Guid, QStringLiteral("8F3A0000-0000-0000-0000-000000000001"), subscriberId},
        {"empty GUID text", DataType::Guid, QStringLiteral(""), {}},
        {"no GUID", DataType::Guid, QStringLiteral("{8F3A0000}"), {}},
        {"GUID as a number", DataType::Guid, 5, {}},
        {"Null", DataType::Guid, QVariant(), QVariant()},
        {"number text", DataType::Integer, QStringLiteral(" 12 "), 12},
        {"Boolean as a number", DataType::Integer, true, 1},
        {"whole real", DataType::Integer, 3.0, 3},
        {"text no number", DataType::Integer, QStringLiteral("abc"), {}},
        {"empty text as a number", DataType::Integer, QStringLiteral(""), {}},
        {"out of range", DataType::SmallInt, 40000, {}},
        {"bit from a number", DataType::Boolean, 1, true},
        {"bit from text", DataType::Boolean, QStringLiteral("0"), false},
        {"bit from a word", DataType::Boolean, QStringLiteral("True"), true},
        {"bit from other text", DataType::Boolean, QStringLiteral("yes"), {}},
        {"text from a number", DataType::VarChar, 12, QStringLiteral("12")},
        {"time from text", DataType::DBTimeStamp, QStringLiteral("2024-01-02T03:04:05"),
         QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))},
        {"time from other text", DataType::DBTimeStamp, QStringLiteral("soon"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A Parameter built from a name and a type alone, with no command or connection behind it.
        Parameter parameter(QStringLiteral("@p"), c.type);
        if (!c.expected) {
            EXPECT_EQ(failureNumberOf([&] { parameter.setValue(c.input); }), ErrorNumber::WrongType);
            continue;
        }
        parameter.setValue(c.input);
        EXPECT_EQ(parameter.value(), *c.expected);
    }
}

// Recordset::open on a command runs the procedure and wraps its rows with the cursor location,
// cursor type and lock type asked for.
TEST_F(CommandTest, ReturnsTheProcedureRowsInARowSetOfTheKindAskedFor)
{
    server->procedureResult.result = rowsOf({{QStringLiteral("nOperation"), DataType::Integer, 4},
                                             {QStringLiteral("ObjectID"), DataType::Guid, 16}},
                                            {{2, subscriberId}, {1, subscriberId}});
    Recordset rows;
    rows.setCursorLocation(CursorLocation::Client);
    rows.open(command, CursorType::Dynamic, LockType::Optimistic);
    ASSERT_EQ(rows.state(), ObjectState::Open);
    EXPECT_EQ(rows.recordCount(), 2);
    // Cloned before close, so the copy must still read its rows once the original is closed.
    const Recordset copy = rows.clone();
    rows.close();
    // Field names match without regard to case; 2 is the first row's nOperation.
    EXPECT_EQ(copy.fields().item(QStringLiteral("noperation")).value(), 2);
    EXPECT_EQ(copy.lockType(), LockType::Optimistic);
}

// A text command has no server description, so its parameters are built by hand and bound to the ?
// markers in append order. createParameter converts its value at once: 0 becomes false and the
// lower-case GUID becomes subscriberId's form, while the quoted text is not a GUID and throws
// WrongType from createParameter itself.
TEST_F(CommandTest, RunsAStatementWithItsAppendedParametersInOrder)
{
    Command statement;
    statement.setActiveConnection(connection);
    statement.setCommandText(QStringLiteral("UPDATE CallHandler SET Undeletable = ? WHERE CallHandlerObjectId = ?"));
    Parameters parameters = statement.parameters();
    parameters.append(Command::createParameter(QStringLiteral("Undeletable"), DataType::Boolean,
                                               ParameterDirection::Input, 0, 0));
    parameters.append(Command::createParameter(QStringLiteral("Id"), DataType::Guid, ParameterDirection::Input, 0,
                                               subscriberId.toLower()));
    EXPECT_EQ(failureNumberOf([] {
                  Command::createParameter(QStringLiteral("Id"), DataType::Guid, ParameterDirection::Input, 0,
                                           QStringLiteral("''"));
              }),
              ErrorNumber::WrongType);

    // An UPDATE does not start with SELECT, so FakeSession returns no rows and the Recordset is
    // closed.
    EXPECT_EQ(statement.execute().state(), ObjectState::Closed);
    EXPECT_EQ(server->statements.last().values, (QList<QVariant>{false, subscriberId}));
    // Refreshing a text command's parameters from the server is refused with NotAllowed.
    EXPECT_EQ(failureNumberOf([&] { parameters.refresh(); }), ErrorNumber::NotAllowed);
}

// sp_Gone is not among the server's procedures; the failure surfaces at the first parameters() use
// and is also recorded as the connection's one error.
TEST_F(CommandTest, AMissingProcedureFailsAsAFailedCommand)
{
    command.setCommandText(QStringLiteral("sp_Gone"));
    EXPECT_EQ(failureNumberOf([&] { command.parameters().count(); }), ErrorNumber::ErrorsInCommand);
    ASSERT_EQ(connection.errors().size(), 1);
    EXPECT_EQ(connection.errors().first().number, ErrorNumber::ErrorsInCommand);

    Command unconnected;
    unconnected.setCommandText(QStringLiteral("SELECT 1"));
    // A command with no active connection fails with ObjectClosed instead of running.
    EXPECT_EQ(failureNumberOf([&] { unconnected.execute(); }), ErrorNumber::ObjectClosed);
}

} // namespace
} // namespace talvo::db::test
