/*
 * Tests how the installed version is decoded from two registry numbers and compared. It also tests
 * how a directory connector's program id maps to a mailstore type, read either from this
 * computer's registry or from a registry row kept in the server's database. The
 * ServerMailstoreType fixture opens the program-wide connection to the server, makes that server
 * current and installs a fixed computer name. That name decides whether the local value is used.
 */
#include "rostavia/database/mdlTalvo.h"

#include "platform/Registry.h"
#include "tests/rostavia/database/TalvoServerFixture.h"

namespace talvo::rostavia::test {
namespace {

using platform::Hive;
using platform::Registry;
using platform::RegistryValue;

// Key that holds the installed version and build numbers.
const QString versionKey = QStringLiteral("Software\\Ardentel");
// Key that holds the connector's program id, both in this computer's registry and in the server's
// registry rows.
const QString systemParametersKey = QStringLiteral("SOFTWARE\\Ardentel\\SystemParameters\\1.0");

void writeInstalledVersion(quint32 versionNumber, quint32 buildNumber)
{
    Registry::createKey(Hive::LocalMachine, versionKey);
    Registry::writeValue(Hive::LocalMachine, versionKey, QStringLiteral("Version Number"),
                         RegistryValue::dword(versionNumber));
    Registry::writeValue(Hive::LocalMachine, versionKey, QStringLiteral("Build Number"),
                         RegistryValue::dword(buildNumber));
}

void writeLocalProgId(const QString& progId)
{
    Registry::createKey(Hive::LocalMachine, systemParametersKey);
    Registry::writeValue(Hive::LocalMachine, systemParametersKey, QStringLiteral("DXCProgID"),
                         RegistryValue::text(progId));
}

TEST(TalvoVersion, DecodesTheRegistryNumbers)
{
    struct Case {
        quint32 versionNumber;
        quint32 buildNumber;
        const char* text;
        const char* compareText;
    };
    const Case cases[] = {
        {0x00000000, 0x00000000, "0.0(0.0)", "000.000.000.000"},
        {0x00030001, 0x00020000, "3.1(2.0)", "003.001.002.000"},
        {0x00030001, 0x000100FF, "3.1(1.255)", "003.001.001.255"},
        {0x00040000, 0x0003007B, "4.0(3.123)", "004.000.003.123"},
        // Decimal halves read their hexadecimal digits; the build is a plain number.
        {0x00100010, 0x00100010, "10.10(10.16)", "010.010.010.016"},
        // A decimal half ends at its first letter digit.
        {0x00A101A0, 0x0B000000, "0.1(0.0)", "000.001.000.000"},
        // A build beyond the record's signed 16 bits keeps its number.
        {0x00040000, 0x0003FFFF, "4.0(3.65535)", "004.000.003.65535"},
    };
    for (const Case& c : cases) {
        const tTalvoVersion version = decodeTalvoVersion(c.versionNumber, c.buildNumber);
        EXPECT_EQ(version.sVersion, QLatin1String(c.text)) << std::hex << c.versionNumber << " " << c.buildNumber;
        EXPECT_EQ(getVersionCompareString(version), QLatin1String(c.compareText)) << c.text;
    }
}

using InstalledVersion = StartupFixture;

TEST_F(InstalledVersion, IsReadFromTheLocalRegistryAndCompared)
{
    // With no version in the registry, every part decodes as zero, which is below 3.1.2.0.
    EXPECT_EQ(getTalvoVersion().sVersion, QStringLiteral("0.0(0.0)"));
    EXPECT_FALSE(isVersionAtLeast(3, 1, 2, 0));

    writeInstalledVersion(0x00030001, 0x00020000);
    EXPECT_EQ(getTalvoVersion().nMajor, 3);
    EXPECT_TRUE(isVersionAtLeast(3, 1, 2, 0));

    writeInstalledVersion(0x00030001, 0x000100FF);
    EXPECT_FALSE(isVersionAtLeast(3, 1, 2, 0));

    writeInstalledVersion(0x00040000, 0x00000000);
    // 4.0(0.0) passes because its first part already exceeds 3.
    EXPECT_TRUE(isVersionAtLeast(3, 1, 2, 0));
}

TEST(MailstoreType, MapsDirectoryConnectorsIgnoringCase)
{
    struct Case {
        const char* progId;
        MAILSTORETYPE type;
    };
    // Letter case is ignored, but the trailing number must match: the .2 form of a known connector
    // is Unknown, as are unknown and empty ids.
    const Case cases[] = {
        {"KvDirDomino.KvConnDomino.1", MAILSTORETYPE::Domino},
        {"kvdirad.kvconnad.1", MAILSTORETYPE::Exchange2000},
        {"KVDIREX55.KVCONNEX55.1", MAILSTORETYPE::Exchange55},
        {"KvDirEx55.KvConnEx55.2", MAILSTORETYPE::Unknown},
        {"Unknown", MAILSTORETYPE::Unknown},
        {"", MAILSTORETYPE::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mailstoreTypeOfProgId(QLatin1String(c.progId)), c.type) << c.progId;
}

class ServerMailstoreType : public TalvoServerFixture {
protected:
    ServerMailstoreType()
    {
        ProgramState& state = programState();
        state.connTalvo.open(QStringLiteral("Data Source=") + serverName);
        // Makes the fixture's server the current one, the one the program-wide connection is open
        // to.
        state.strCurrentServer = serverName;
        setComputerName(QStringLiteral("WORKSTATION"));
    }

    ~ServerMailstoreType() override
    {
        programState().strCurrentServer.clear();
        programState().replaceWSInfo({});
    }

    static void setComputerName(const QString& name)
    {
        // The lookup compares the computer name from these host facts with the server name.
        programState().replaceWSInfo(std::make_unique<WSInfo>([name] {
            platform::HostFacts facts;
            facts.computerName = name;
            facts.workstationRead = true;
            return facts;
        }));
    }

    void writeServerProgId(const QString& progId)
    {
        // Stores the connector id as a row in the server's database, under the same key and value
        // name as the local registry.
        run(QStringLiteral("INSERT INTO _StandInRegistry (RootKey, KeyPath, ValueName, Data) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("HKEY_LOCAL_MACHINE"), systemParametersKey, QStringLiteral("DXCProgID"), progId});
    }
};

TEST_F(ServerMailstoreType, LocalValueCountsOnlyForThisComputer)
{
    writeLocalProgId(QStringLiteral("kvdirad.kvconnad.1"));
    writeServerProgId(QStringLiteral("KvDirEx55.KvConnEx55.1"));

    // The local connector is another computer's: the server tells its own.
    EXPECT_EQ(getMailstoreType(serverName), MAILSTORETYPE::Exchange55);

    // Once the computer's name equals the server's, the local value wins and the server is not
    // asked, so its journal stays empty.
    setComputerName(serverName);
    server::ServerControls::forServer(serverName).reset();
    EXPECT_EQ(getMailstoreType(serverName), MAILSTORETYPE::Exchange2000);
    EXPECT_TRUE(server::ServerControls::forServer(serverName).journal().isEmpty());
    // The computer's name in other letters is another computer.
    EXPECT_EQ(getMailstoreType(QStringLiteral("talvo1")), MAILSTORETYPE::Exchange55);
}

TEST_F(ServerMailstoreType, OnThisComputerWithoutLocalValueTheServerIsAsked)
{
    setComputerName(serverName);
    writeServerProgId(QStringLiteral("KvDirEx55.KvConnEx55.1"));

    // On this computer but with no local value, the lookup falls back to the server without
    // logging an error.
    EXPECT_EQ(getMailstoreType(serverName), MAILSTORETYPE::Exchange55);
    EXPECT_FALSE(newLogText().contains(QStringLiteral("Err.Number")));
}

TEST_F(ServerMailstoreType, AServerOtherThanTheConnectedOneIsAskedOnItsOwnConnection)
{
    writeServerProgId(QStringLiteral("KvDirAD.KvConnAD.1"));
    ProgramState& state = programState();
    state.connTalvo.close();
    state.strCurrentServer = QStringLiteral("TALVO2");

    // Asking about a server other than the current one uses a separate connection and leaves the
    // program-wide one closed.
    EXPECT_EQ(getMailstoreType(serverName), MAILSTORETYPE::Exchange2000);
    EXPECT_EQ(state.connTalvo.state(), db::ObjectState::Closed);
}

TEST_F(ServerMailstoreType, AnotherConnectorIsUnknownAndLoggedOnce)
{
    writeServerProgId(QStringLiteral("KvDirNotes.KvConnNotes.1"));

    EXPECT_EQ(getMailstoreType(serverName), MAILSTORETYPE::Unknown);
    const QString log = newLogText();
    // An unrecognised id gives Unknown and a single log line quoting it.
    EXPECT_EQ(log.count(QStringLiteral("Mailstore type returned as KvDirNotes.KvConnNotes.1.  This doesn't match a "
                                       "defined type.  Exiting.")),
              1);
}

TEST_F(ServerMailstoreType, ServerWithoutTheValueOrUnreachableGivesUnknown)
{
    // Neither a missing value nor an unreachable server throws: both give Unknown and log it, and
    // the unreachable server also logs an error number.
    EXPECT_EQ(getMailstoreType(serverName), MAILSTORETYPE::Unknown);
    registerUnreachableServer(QStringLiteral("TALVO8"));
    EXPECT_EQ(getMailstoreType(QStringLiteral("TALVO8")), MAILSTORETYPE::Unknown);
    const QString log = newLogText();
    EXPECT_EQ(log.count(QStringLiteral("Mailstore type returned as Unknown.")), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("Err.Number = ")));
}

} // namespace
} // namespace talvo::rostavia::test
