/*
 * Checks how ServerShares turns UNC paths into paths inside a registered server's share folder,
 * and how it refuses every other path. Each test gets a fresh fixture. Its TestFolder member
 * redirects the registry root first. The constructor then registers TALVO1 with a Share value
 * inside that folder and TALVO2 with none. The parameterised test passes each ShareCase through
 * localPath, and the plain test asks shareFolder by server name.
 */
#include "platform/Registry.h"
#include "platform/ServerShares.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

using platform::ServerShares;

struct ShareCase {
    const char* uncPath;
    const char* below; // the expected path below the share folder; nullptr: no path
};

// Quoted: CTest finds the tests in a list that shows each case after its test's name,
// where a path ending in a backslash would join the next test to it.
void PrintTo(const ShareCase& shareCase, std::ostream* out)
{
    *out << '"' << shareCase.uncPath << '"';
}

class ServerSharesTest : public ::testing::TestWithParam<ShareCase> {
protected:
    // Runs after the folder member is built, so these keys go into this test's own registry.
    ServerSharesTest()
    {
        const QString key = QStringLiteral("Software\\Ardentel\\Talvo\\Servers\\TALVO1");
        platform::Registry::createKey(platform::Hive::LocalMachine, key);
        platform::Registry::writeValue(platform::Hive::LocalMachine, key, QStringLiteral("Share"),
                                       platform::RegistryValue::text(share()));
        // A server the suite knows, without a share.
        platform::Registry::createKey(platform::Hive::LocalMachine,
                                      QStringLiteral("Software\\Ardentel\\Talvo\\Servers\\TALVO2"));
    }

    // The folder is never created, because only its path is compared. Its last name is the share
    // name that the UNC cases use.
    QString share() const { return folder.filePath(QStringLiteral("TALVO1/Vandrel/Zidodo Files")); }

    TestFolder folder;
};

TEST_P(ServerSharesTest, ResolvesPathsOnTheShareOnly)
{
    const std::optional<QString> local = ServerShares::localPath(QString::fromUtf8(GetParam().uncPath));
    if (!GetParam().below) {
        // The streamed message is evaluated only when the expectation fails, which is when local
        // holds a value.
        EXPECT_FALSE(local.has_value()) << qPrintable(*local);
        return;
    }
    const QString below = QString::fromUtf8(GetParam().below);
    // Expected paths use forward slashes whatever separators the input has. An empty below stands
    // for the share folder itself, as in the two cases that end at the share name.
    EXPECT_EQ(local, below.isEmpty() ? share() : share() + QLatin1Char('/') + below);
}

// Either separator and any case of server or share name are accepted. A ".." is refused even when
// it would stay inside the share. Drive letters, other shares, unknown servers, servers without a
// Share value, and paths not starting with two separators are refused as well.
INSTANTIATE_TEST_SUITE_P(
    UncPaths, ServerSharesTest,
    ::testing::Values(ShareCase{R"(\\TALVO1\Zidodo Files\Streams\1A2B.wav)", "Streams/1A2B.wav"},
                      ShareCase{R"(\\talvo1\zidodo files\Streams\1A2B.wav)", "Streams/1A2B.wav"},
                      ShareCase{R"(//Talvo1/ZIDODO FILES/Streams/1A2B.wav)", "Streams/1A2B.wav"},
                      ShareCase{R"(\\TALVO1/Zidodo Files\Streams/1A2B.wav)", "Streams/1A2B.wav"},
                      ShareCase{R"(\\TALVO1\Zidodo Files\TESTWRITEACCESSFILE.TMP)", "TESTWRITEACCESSFILE.TMP"},
                      ShareCase{R"(\\TALVO1\Zidodo Files\\.\Streams\\a.wav)", "Streams/a.wav"},
                      ShareCase{R"(\\TALVO1\Zidodo Files)", ""},
                      ShareCase{R"(\\TALVO1\Zidodo Files\)", ""},
                      ShareCase{R"(\\TALVO1\Zidodo Files\..\registry\HKLM)", nullptr},
                      ShareCase{R"(\\TALVO1\Zidodo Files\Streams\..\..\x)", nullptr},
                      ShareCase{R"(\\TALVO1\Zidodo Files\Streams\..\a.wav)", nullptr},
                      ShareCase{R"(\\TALVO1\Zidodo Files\C:\Windows\win.ini)", nullptr},
                      ShareCase{R"(\\TALVO1\C$\Vandrel\a.wav)", nullptr},
                      ShareCase{R"(\\TALVO1)", nullptr},
                      ShareCase{R"(\\TALVO2\Zidodo Files\a.wav)", nullptr},
                      ShareCase{R"(\\TALVO9\Zidodo Files\a.wav)", nullptr},
                      ShareCase{R"(\\\Zidodo Files\a.wav)", nullptr},
                      ShareCase{R"(\TALVO1\Zidodo Files\a.wav)", nullptr},
                      ShareCase{R"(C:\Vandrel\Zidodo Files\a.wav)", nullptr}));

TEST_F(ServerSharesTest, FindsTheShareFolderOfARegisteredServerInAnyCase)
{
    EXPECT_EQ(ServerShares::shareFolder(QStringLiteral("talvo1")), share());
    // A server registered without a Share value gives the same empty result as an unknown one.
    EXPECT_EQ(ServerShares::shareFolder(QStringLiteral("TALVO2")), std::nullopt);
    EXPECT_EQ(ServerShares::shareFolder(QStringLiteral("TALVO9")), std::nullopt);
}

} // namespace
} // namespace talvo::test
