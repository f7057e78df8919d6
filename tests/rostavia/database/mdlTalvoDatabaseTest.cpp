/*
 * Tests how the database module opens, closes and checks a connection to a named server, and how
 * it probes the server's schema for capabilities. The OpenTalvoDB fixture scripts the message box,
 * turns the program's ending into a thrown ProgramEnded and can install a server picker that
 * counts its calls. This makes each branch of openTalvoDB observable: an open connection is left
 * alone, an unreachable server leads to the picker, Cancel ends the program with a message, and
 * other failures return false. The capability probes read rows that the tests insert into the
 * server's tables.
 */
#include "rostavia/database/mdlTalvoDatabase.h"

#include "common/localize/Localize.h"
#include "platform/Failure.h"
#include "platform/MessageBoxService.h"
#include "platform/database/DataTypes.h"
#include "rostavia/database/ProcessEnd.h"
#include "rostavia/database/ServerPicker.h"
#include "tests/rostavia/database/TalvoServerFixture.h"

#include <optional>

namespace talvo::rostavia::test {
namespace {

using platform::MessageBoxService;

// Thrown by the test's process ending, so that the test sees the end.
struct ProgramEnded {};

class OpenTalvoDB : public TalvoServerFixture {
protected:
    OpenTalvoDB()
    {
        MessageBoxService::script({});
        // Throwing lets a test catch the program's end with EXPECT_THROW instead of the process
        // stopping.
        ProcessEnd::setEnding([] { throw ProgramEnded{}; });
        // GONE is registered, but its database file is missing, so opening it fails as an
        // unreachable server.
        registerUnreachableServer(QStringLiteral("GONE"));
    }

    ~OpenTalvoDB() override
    {
        // Undoes the constructor's setup so the picker, the ending and the scripted message box do
        // not carry into later tests.
        setServerPicker({});
        ProcessEnd::setEnding({});
        MessageBoxService::stopScripting();
    }

    // Installs a picker that answers with the server, or Cancel; counts how often it was asked.
    void pickerAnswers(std::optional<QString> server)
    {
        // The lambda captures this, so it must be removed before the fixture is destroyed; the
        // destructor does that.
        setServerPicker([this, server] {
            ++pickerCalls;
            return server;
        });
    }

    db::Connection conn;
    int pickerCalls = 0;
};

TEST_F(OpenTalvoDB, OpensTheNamedServer)
{
    QString name = serverName;

    EXPECT_TRUE(openTalvoDB(conn, name));

    EXPECT_EQ(conn.state(), db::ObjectState::Open);
    EXPECT_EQ(conn.serverName(), serverName);
    EXPECT_EQ(name, serverName);
}

TEST_F(OpenTalvoDB, LeavesAnOpenConnectionAlone)
{
    QString name = serverName;
    ASSERT_TRUE(openTalvoDB(conn, name));
    QString other = QStringLiteral("GONE");
    pickerAnswers(std::nullopt);

    // A second open on an already open connection returns false without touching the connection or
    // asking the picker.
    EXPECT_FALSE(openTalvoDB(conn, other));

    EXPECT_EQ(conn.serverName(), serverName);
    EXPECT_EQ(pickerCalls, 0);
}

TEST_F(OpenTalvoDB, CancelInThePickerEndsTheProgramWithAMessage)
{
    QString name = QStringLiteral("GONE");
    pickerAnswers(std::nullopt);

    // Cancel ends the program after one picker call, one message box and a log line naming the
    // server that could not be reached.
    EXPECT_THROW(openTalvoDB(conn, name), ProgramEnded);

    EXPECT_EQ(pickerCalls, 1);
    const QList<platform::MessageBoxRequest> shown = MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().text, myLoadString(1106));
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Error: SQL Server does not exist or access denied.  Server = GONE")));
}

TEST_F(OpenTalvoDB, PickedServerIsOpenedAndNamedBack)
{
    QString name = QStringLiteral("GONE");
    pickerAnswers(serverName);

    EXPECT_TRUE(openTalvoDB(conn, name));

    // The picked server's name is written back into the caller's argument.
    EXPECT_EQ(name, serverName);
    EXPECT_EQ(conn.serverName(), serverName);
    EXPECT_TRUE(MessageBoxService::takeShown().isEmpty());
}

TEST_F(OpenTalvoDB, FailureOfThePickedServerGoesToTheCaller)
{
    registerUnreachableServer(QStringLiteral("ALSOGONE"));
    QString name = QStringLiteral("GONE");
    pickerAnswers(QStringLiteral("ALSOGONE"));

    // The picker is asked only once. If the picked server also fails, the Failure goes to the
    // caller, and the name has already been changed to the picked one.
    try {
        openTalvoDB(conn, name);
        FAIL() << "the second failure was swallowed";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), db::ErrorNumber::Fail);
    }
    EXPECT_EQ(name, QStringLiteral("ALSOGONE"));
}

TEST_F(OpenTalvoDB, WithoutPickerTheOpenFailsAndIsLogged)
{
    QString name = QStringLiteral("GONE");

    // With no picker installed, an unreachable server gives false, leaves the connection closed
    // and logs the error number.
    EXPECT_FALSE(openTalvoDB(conn, name));

    EXPECT_EQ(conn.state(), db::ObjectState::Closed);
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Err.Number = ")));
}

TEST_F(OpenTalvoDB, OtherOpenErrorsGiveFalseWithoutPicker)
{
    // A refused login is not handled as an unreachable server, so the picker is never asked.
    server::ServerControls::forServer(serverName).setLoginRefused(true);
    QString name = serverName;
    pickerAnswers(std::nullopt);

    EXPECT_FALSE(openTalvoDB(conn, name));

    EXPECT_EQ(pickerCalls, 0);
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Err.Number = ")));
}

TEST_F(OpenTalvoDB, CloseTalvoDBClosesWhateverIsOpen)
{
    ProgramState& state = programState();
    QString name = serverName;
    ASSERT_TRUE(openTalvoDB(state.connTalvo, name));

    closeTalvoDB();
    EXPECT_EQ(state.connTalvo.state(), db::ObjectState::Closed);
    // Closing again with nothing open must not throw.
    EXPECT_NO_THROW(closeTalvoDB());
}

class CheckIfTalvoServer : public TalvoServerFixture {
protected:
    CheckIfTalvoServer() { registerUnreachableServer(QStringLiteral("GONE")); }

    StatusBox statusBox()
    {
        // Each text shown is appended in order, so a test sees every status message
        // checkIfTalvoServer gives.
        return [this](const QString& text) { statusTexts.append(text); };
    }

    static inline const QString entryLine = QStringLiteral("Entering [mdlTalvoDatabase]checkIfTalvoServer");
    static inline const QString exitLine = QStringLiteral("Exiting  [mdlTalvoDatabase]checkIfTalvoServer");

    QStringList statusTexts;
};

TEST_F(CheckIfTalvoServer, ReportsAReachableServer)
{
    EXPECT_TRUE(checkIfTalvoServer(serverName));
    // The first call has no status box and adds no text. The second call adds two texts, each a
    // message followed by the server name. Both calls log the exit line.
    EXPECT_TRUE(checkIfTalvoServer(serverName, statusBox()));

    EXPECT_EQ(statusTexts,
              (QStringList{myLoadString(1021) + serverName, myLoadString(1073) + serverName}));
    EXPECT_EQ(newLogText().count(exitLine), 2);
}

TEST_F(CheckIfTalvoServer, ReportsAnUnreachableServerWithTheProvidersError)
{
    EXPECT_FALSE(checkIfTalvoServer(QStringLiteral("GONE"), statusBox()));

    ASSERT_EQ(statusTexts.size(), 2);
    // For an unreachable server, the last text is the name, a message, CRLF and then the
    // provider's error text, which must not be empty.
    const QString expectedStart = QStringLiteral("GONE") + myLoadString(1005) + QStringLiteral("\r\n");
    EXPECT_TRUE(statusTexts.last().startsWith(expectedStart)) << statusTexts.last().toStdString();
    EXPECT_GT(statusTexts.last().size(), expectedStart.size());
    const QString log = newLogText();
    // The failure is reported through the status box, not through the error-number log line.
    EXPECT_FALSE(log.contains(QStringLiteral("Err.Number = ")));
    // An unreachable server ends the check at once: entered, never left.
    EXPECT_TRUE(log.contains(entryLine));
    EXPECT_FALSE(log.contains(exitLine)) << log.toStdString();
}

TEST_F(CheckIfTalvoServer, ServerNameCannotChangeTheConnectionString)
{
    // Each would reach TALVO1 if the name were pasted into the string as it stands.
    const QString names[] = {
        QStringLiteral("GONE;Data Source=TALVO1"),
        QStringLiteral("\"TALVO1\""),
        QStringLiteral("'TALVO1'"),
        QStringLiteral(" TALVO1 "),
    };
    // Each name must fail and appear unchanged at the start of the last status text, so it was
    // used as one server name and was not split, unquoted or trimmed.
    for (const QString& name : names) {
        statusTexts.clear();
        EXPECT_FALSE(checkIfTalvoServer(name, statusBox())) << name.toStdString();
        EXPECT_TRUE(statusTexts.last().startsWith(name + myLoadString(1005))) << name.toStdString();
    }
}

class CapabilityProbes : public TalvoServerFixture {
protected:
    // The probes read the schema version of the server named by @PrimaryServer, so both rows are
    // needed.
    void recordPrimaryServerSchema(int major, int minor)
    {
        run(QStringLiteral("INSERT INTO Servers (Alias, SchemaMajorVersion, SchemaMinorVersion) VALUES (?, ?, ?)"),
            {serverName, major, minor});
        run(QStringLiteral("INSERT INTO TalvoSetupParameters (Name, Value) VALUES ('@PrimaryServer', ?)"), {serverName});
    }

    void addGlobalSubscriber(const QVariant& remoteNodeId)
    {
        // The counter gives each subscriber a distinct alias.
        run(QStringLiteral("INSERT INTO GlobalSubscriber (Alias, RemoteNodeId) VALUES (?, ?)"),
            {QStringLiteral("anna%1").arg(++m_subscribers), remoteNodeId});
    }

    void addLocation(int destinationType)
    {
        // The alias is built from the destination type, so the tests add one location per type.
        run(QStringLiteral("INSERT INTO GlobalLocation (Alias, DestinationType) VALUES (?, ?)"),
            {QStringLiteral("loc%1").arg(destinationType), destinationType});
    }

private:
    int m_subscribers = 0;
};

TEST_F(CapabilityProbes, SchemaVersionDecidesBridgeNetworkingAndAgencies)
{
    struct Case {
        int major;
        int minor;
        bool bridgeNetworking;
        bool agencies;
    };
    // Bridge networking starts at schema 3.11 and agencies at 3.12. 4.0 passes both and 2.15
    // neither, so the major number is compared before the minor.
    const Case cases[] = {
        {3, 10, false, false},
        {3, 11, true, false},
        {3, 12, true, true},
        {4, 0, true, true},
        {2, 15, false, false},
    };
    // Added once for all cases: one subscriber has no remote node and one has a node, so the
    // result depends on the version alone.
    addGlobalSubscriber(QVariant());
    addGlobalSubscriber(QStringLiteral("node-7"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        // The previous case's rows are removed, so each case has one primary server row.
        run(QStringLiteral("DELETE FROM Servers"));
        run(QStringLiteral("DELETE FROM TalvoSetupParameters WHERE Name = '@PrimaryServer'"));
        recordPrimaryServerSchema(c.major, c.minor);

        EXPECT_EQ(determineBridgeNetworking(connection), c.bridgeNetworking);
        EXPECT_EQ(determineAgencySupport(connection), c.agencies);
    }
}

TEST_F(CapabilityProbes, BridgeNetworkingNeedsASubscriberWithARemoteNode)
{
    recordPrimaryServerSchema(3, 11);
    addGlobalSubscriber(QVariant());

    // Version 3.11 allows bridge networking, but a subscriber whose remote node is null does not
    // count.
    EXPECT_FALSE(determineBridgeNetworking(connection));
}

TEST_F(CapabilityProbes, WithoutPrimaryServerNothingIsSupported)
{
    addGlobalSubscriber(QStringLiteral("node-7"));
    run(QStringLiteral("INSERT INTO TalvoSetupParameters (Name, Value) VALUES ('@PrimaryServer', 'ELSEWHERE')"));

    // The named primary server has no Servers row, so no version is known: bridge networking and
    // agencies are off, while views are still reported as supported.
    EXPECT_FALSE(determineBridgeNetworking(connection));
    EXPECT_FALSE(determineAgencySupport(connection));
    EXPECT_TRUE(determineViewsSupport(connection));
}

TEST_F(CapabilityProbes, TypeTenLocationsAreCounted)
{
    addLocation(1);
    EXPECT_FALSE(determineTypeTenLocations(connection));

    // Only a location of type 10 makes the probe true; type 1 alone does not.
    addLocation(10);
    EXPECT_TRUE(determineTypeTenLocations(connection));
}

TEST_F(CapabilityProbes, ProbesWithoutHandlerPassFailuresOn)
{
    connection.close();

    EXPECT_THROW(determineTypeTenLocations(connection), Failure);
    EXPECT_THROW(determineAgencySupport(connection), Failure);
    // On a closed connection two probes throw Failure, while the bridge networking probe returns
    // false instead.
    EXPECT_FALSE(determineBridgeNetworking(connection));
}

} // namespace
} // namespace talvo::rostavia::test
