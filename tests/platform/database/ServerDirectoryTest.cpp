/*
 * Tests ServerDirectory::resolve, which turns a server name and catalog into a ServerTarget. A
 * name registered under ServerDirectory::serversKey gives that entry's driver and location. Any
 * other name is filled into an ODBC connection-string template, either the built-in one or one
 * stored in the registry. Names or catalogs that could alter that string are refused, and so is a
 * registry that cannot be read.
 */
#include "platform/database/ServerDirectory.h"

#include "platform/Failure.h"
#include "platform/Registry.h"
#include "platform/database/DataTypes.h"
#include "tests/support/TestFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace talvo::db {
namespace {

using platform::Hive;
using platform::Registry;
using platform::RegistryValue;

class ServerDirectoryTest : public ::testing::Test {
protected:
    // Creates the subkey serversKey\name in the local-machine hive and writes each pair as a text
    // value.
    static void registerServer(const QString& name, const QList<std::pair<QString, QString>>& values)
    {
        const QString key = ServerDirectory::serversKey + QLatin1Char('\\') + name;
        Registry::createKey(Hive::LocalMachine, key);
        for (const auto& [valueName, text] : values)
            Registry::writeValue(Hive::LocalMachine, key, valueName, RegistryValue::text(text));
    }

    talvo::test::TestFolder folder;
};

TEST_F(ServerDirectoryTest, FindsRegisteredServersWithoutRegardToCase)
{
    registerServer(QStringLiteral("TALVO1"), {{QStringLiteral("Driver"), QStringLiteral("embedded")},
                                              {QStringLiteral("Database"), QStringLiteral("/net/TALVO1.db")}});
    registerServer(QStringLiteral("Remote"), {{QStringLiteral("Driver"), QStringLiteral("odbc")},
                                              {QStringLiteral("ODBC Connection"), QStringLiteral("DSN=remote")}});

    // Registered names match without regard to case. The returned serverName and catalog are the
    // ones passed in, not the registry's spelling.
    const ServerTarget embedded = ServerDirectory::resolve(QStringLiteral("talvo1"), QStringLiteral("TalvoDb"));
    EXPECT_EQ(embedded.driver, QStringLiteral("embedded"));
    EXPECT_EQ(embedded.location, QStringLiteral("/net/TALVO1.db"));
    EXPECT_EQ(embedded.serverName, QStringLiteral("talvo1"));
    EXPECT_EQ(embedded.catalog, QStringLiteral("TalvoDb"));

    const ServerTarget odbc = ServerDirectory::resolve(QStringLiteral("REMOTE"), QStringLiteral("TalvoDb"));
    EXPECT_EQ(odbc.driver, QStringLiteral("odbc"));
    // For an odbc entry, the location comes from its "ODBC Connection" value instead of
    // "Database".
    EXPECT_EQ(odbc.location, QStringLiteral("DSN=remote"));
}

TEST_F(ServerDirectoryTest, ReachesOtherServersThroughTheTemplate)
{
    // With no template stored, a built-in FreeTDS string is used. The host\instance name is kept
    // whole, with port 1433 and the catalog as Database.
    EXPECT_EQ(ServerDirectory::resolve(QStringLiteral("SQL-7.corp\\INST_2"), QStringLiteral("TalvoDb")).location,
              QStringLiteral("Driver=FreeTDS;Server=SQL-7.corp\\INST_2;Port=1433;Database=TalvoDb;"
                             "Trusted_Connection=Yes;TDS_Version=7.4"));

    Registry::createKey(Hive::LocalMachine, ServerDirectory::serversKey);
    // A stored template replaces the built-in one. Every {server} and {catalog} in it is
    // substituted, and the driver becomes odbc.
    Registry::writeValue(Hive::LocalMachine, ServerDirectory::serversKey, QStringLiteral("ODBC Template"),
                         RegistryValue::text(QStringLiteral("DSN={server}_dsn;Database={catalog};Server={server}")));
    const ServerTarget target = ServerDirectory::resolve(QStringLiteral("TALVO5"), QStringLiteral("TalvoDb"));
    EXPECT_EQ(target.driver, QStringLiteral("odbc"));
    EXPECT_EQ(target.location, QStringLiteral("DSN=TALVO5_dsn;Database=TalvoDb;Server=TALVO5"));
}

TEST_F(ServerDirectoryTest, ARegistryThatCannotBeReadRefusesInsteadOfLookingOnTheNetwork)
{
    // Creating a directory where the hive file belongs makes the registry unreadable.
    ASSERT_TRUE(QDir().mkpath(Registry::hiveFilePath(Hive::LocalMachine))); // a folder in the file's place
    try {
        ServerDirectory::resolve(QStringLiteral("TALVO1"), QStringLiteral("TalvoDb"));
        ADD_FAILURE() << "resolved";
    } catch (const Failure& failure) {
        EXPECT_TRUE(failure.description().contains(QStringLiteral("cannot be read")))
            << failure.description().toStdString();
    }
}

// Names with separators, braces, spaces or line breaks are refused, as are a backslash without
// text on both sides, more than one backslash, an empty name, and a catalog with ';' or braces.
// Each gives ErrorNumber::Fail.
TEST_F(ServerDirectoryTest, RefusesNamesThatCouldChangeTheConnectionString)
{
    const QList<std::pair<QString, QString>> refused{
        {QStringLiteral("TALVO1;Driver=Evil"), QStringLiteral("TalvoDb")},
        {QStringLiteral("TALVO1}"), QStringLiteral("TalvoDb")},
        {QStringLiteral("a b"), QStringLiteral("TalvoDb")},
        {QStringLiteral("TALVO1\r\nforged"), QStringLiteral("TalvoDb")},
        {QStringLiteral("host\\inst\\more"), QStringLiteral("TalvoDb")},
        {QStringLiteral("\\inst"), QStringLiteral("TalvoDb")},
        {QStringLiteral("host\\"), QStringLiteral("TalvoDb")},
        {QString(), QStringLiteral("TalvoDb")},
        {QStringLiteral("TALVO1"), QStringLiteral("TalvoDb;Trusted_Connection=No")},
        {QStringLiteral("TALVO1"), QStringLiteral("{x}")},
    };
    for (const auto& [server, catalog] : refused) {
        SCOPED_TRACE((server + QLatin1Char('/') + catalog).toStdString());
        try {
            ServerDirectory::resolve(server, catalog);
            ADD_FAILURE() << "accepted";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), ErrorNumber::Fail);
        }
    }
}

TEST_F(ServerDirectoryTest, RefusesAnIncompleteEntry)
{
    // One entry lacks Driver and the other lacks Database. Each must be refused rather than
    // resolved with an empty field.
    registerServer(QStringLiteral("NODRIVER"), {{QStringLiteral("Database"), QStringLiteral("/x.db")}});
    registerServer(QStringLiteral("NOFILE"), {{QStringLiteral("Driver"), QStringLiteral("embedded")}});
    for (const QString& server : {QStringLiteral("NODRIVER"), QStringLiteral("NOFILE")}) {
        SCOPED_TRACE(server.toStdString());
        EXPECT_THROW(ServerDirectory::resolve(server, QStringLiteral("TalvoDb")), Failure);
    }
}

} // namespace
} // namespace talvo::db
