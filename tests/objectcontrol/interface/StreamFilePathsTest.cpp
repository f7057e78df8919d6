/*
 * Tests the stream-file path helpers against a share folder registered for TALVO1 in the registry.
 * streamFilesSharePath builds the UNC path of a server's share. streamFileLocalPath maps a
 * relative stream path onto the registered local folder, and it gives no result for paths that
 * climb out of it, absolute or drive paths, empty paths, or servers with no registered share.
 */
#include "objectcontrol/interface/StreamFilePaths.h"

#include "platform/Registry.h"
#include "tests/support/TestFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace talvo::objectcontrol::test {
namespace {

class StreamFilePathsTest : public ::testing::Test {
protected:
    StreamFilePathsTest()
    {
        // Only TALVO1 gets a Share value, so every other server name has no local folder.
        const QString key = QStringLiteral("Software\\Ardentel\\Talvo\\Servers\\TALVO1");
        platform::Registry::createKey(platform::Hive::LocalMachine, key);
        platform::Registry::writeValue(platform::Hive::LocalMachine, key, QStringLiteral("Share"),
                                       platform::RegistryValue::text(share));
    }

    talvo::test::TestFolder folder;
    // This member depends on folder, which is declared before it and is therefore built first.
    const QString share = folder.filePath(QStringLiteral("Zidodo Files"));
};

TEST_F(StreamFilePathsTest, SharePathNamesTheServer)
{
    EXPECT_EQ(streamFilesSharePath(QStringLiteral("TALVO1")), QStringLiteral("\\\\TALVO1\\Zidodo Files"));
}

TEST_F(StreamFilePathsTest, OnlyPathsBelowTheShareLeadToAFile)
{
    const struct {
        QString server;
        QString streamPath;
        std::optional<QString> local; // below the share
    } cases[] = {
        {"TALVO1", "Streams\\A1.wav", "Streams/A1.wav"},
        {"talvo1", "Streams/A1.wav", "Streams/A1.wav"},
        {"TALVO1", "Streams\\.\\A1.wav", "Streams/A1.wav"},
        {"TALVO1", "..\\secret.txt", std::nullopt},
        {"TALVO1", "Streams\\..\\..\\secret.txt", std::nullopt},
        {"TALVO1", "\\etc\\passwd", std::nullopt},
        {"TALVO1", "/etc/passwd", std::nullopt},
        {"TALVO1", "C:\\Windows\\win.ini", std::nullopt},
        {"TALVO1", "", std::nullopt},
        {"TALVO1\\Zidodo Files", "Streams\\A1.wav", std::nullopt},
        {"TALVO2", "Streams\\A1.wav", std::nullopt},
        {"", "Streams\\A1.wav", std::nullopt},
    };
    // Both separators and . segments are accepted, and the server name matches regardless of case.
    // Any .. that climbs above the share yields nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE((c.server + QLatin1Char(' ') + c.streamPath).toStdString());
        const std::optional<QString> local = streamFileLocalPath(c.server, c.streamPath);
        ASSERT_EQ(local.has_value(), c.local.has_value());
        if (local) {
            // The expected path is built from the share folder, so the check holds wherever the
            // test folder is.
            EXPECT_EQ(*local, QDir(share).filePath(*c.local));
        }
    }
}

} // namespace
} // namespace talvo::objectcontrol::test
