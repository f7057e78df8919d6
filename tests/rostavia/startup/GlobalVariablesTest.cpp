/*
 * Checks that initGlobalVariables fills the shared program state. It builds the subscriber-type
 * dictionary in a fixed order with fixed numbers and renames types that a language names alike. It
 * lists location-type names, reads column definitions from the program folder and picks the
 * current server from the registry or the computer name. It creates a reports folder, falling back
 * to the user's data folder. The StartupFixture gives each test its own program folder and
 * registry, and newLogText returns only the log lines written since the test began. A last test
 * checks that oSearchRequest hands out one shared object on every call.
 */
#include "rostavia/startup/GlobalVariables.h"

#include "common/localize/Localize.h"
#include "common/registry/RegistryAPI.h"
#include "rostavia/startup/ProgramState.h"
#include "tests/rostavia/startup/StartupFixture.h"
#include "tests/support/ScopedEnvironmentVariable.h"

#include <QDir>

namespace talvo::rostavia::test {
namespace {

// Registry key whose TalvoServer value initGlobalVariables reads as the last used server.
const QString rostaviaKey = QStringLiteral("Software\\Ardentel\\Rostavia");

// Every test below runs with its own program folder, so config and language files written with
// folder.write are the only ones found.
class GlobalVariables : public StartupFixture {};

TEST_F(GlobalVariables, BuildsTheTypeTablesInTheirOrder)
{
    initGlobalVariables();
    const ProgramState& state = programState();

    // ASSERT_EQ compares whole lists, so names and their order must both match; failing here stops
    // the test before item() is asked for a name that is not there.
    const QStringList typeNames = {"All Subscribers", "Full Subscribers", "Internet Subscribers",
                                   "Domino Subscribers", "AMIS Subscribers", "Bridge Subscribers",
                                   "VPIM Subscribers", "Trusted Internet Subscribers",
                                   "Pellan Networking Subscribers"};
    // Paired by index with typeNames, so "All Subscribers" is -1 and "Pellan Networking
    // Subscribers" is 10; numbers 4 and 6 have no entry.
    const QList<int> typeNumbers = {-1, 1, 2, 3, 5, 7, 8, 9, 10};
    ASSERT_EQ(state.dictSubscriberTypes.keys(), typeNames);
    for (int i = 0; i < typeNames.size(); ++i)
        EXPECT_EQ(state.dictSubscriberTypes.item(typeNames.at(i)).toInt(), typeNumbers.at(i));

    // Indexed by location type number: index 0 is "", 5 is "AMIS" and 7 is "Bridge", the same
    // numbers as the matching subscriber types; indices 0, 3, 4 and 6 hold empty names.
    const QStringList locationNames = {"", "Talvo", "SMTP", "", "", "AMIS", "", "Bridge", "VPIM",
                                       "Trusted Internet", "Pellan Networking"};
    EXPECT_EQ(state.vLocationTypeNames, locationNames);
}

TEST_F(GlobalVariables, TypesThatALanguageNamesAlikeAreAllKept)
{
    // Gives three text ids one translation, so three subscriber types would end up with the same
    // display name.
    folder.write(QStringLiteral("TSTbrandingres_DEU.lang"),
                 "1042\tTeilnehmer\n1048\tTeilnehmer\n1123\tTeilnehmer\n");
    // The language is switched and reloaded before the tables are built, so the names come from
    // the file just written.
    setLanguageId(1031);
    InitalizeLanguages();
    initGlobalVariables();
    // Restores language 1033 for later tests; the dictionary built above keeps the names it was
    // built with, as the checks below show.
    setLanguageId(1033);
    InitalizeLanguages();

    const Dictionary& types = programState().dictSubscriberTypes;
    // The first type keeps the shared name and the later ones get " (2)" and " (3)" in order, so
    // no key is lost and each number stays with its own type.
    const QStringList names = {"All Subscribers", "Teilnehmer", "Teilnehmer (2)", "Teilnehmer (3)",
                               "AMIS Subscribers", "Bridge Subscribers", "VPIM Subscribers",
                               "Trusted Internet Subscribers", "Pellan Networking Subscribers"};
    ASSERT_EQ(types.keys(), names);
    QList<int> numbers;
    for (const QString& name : names)
        numbers.append(types.item(name).toInt());
    EXPECT_EQ(numbers, (QList<int>{-1, 1, 2, 3, 5, 7, 8, 9, 10}));
    // The log line names the renamed type, the type whose name it repeats and the text id;
    // streaming the log into the failure message shows what was actually written.
    EXPECT_TRUE(newLogText().contains(
        QStringLiteral("Subscriber type 2 has the name \"Teilnehmer\" of type 1 (text 1048); it is listed as "
                       "\"Teilnehmer (2)\"")))
        << newLogText().toStdString();
}

TEST_F(GlobalVariables, RebuildingReplacesTheTablesAndForgetsViewsSupport)
{
    // Defines one Subscriber column, Alias, which the dictionary stores under the lower-case key
    // "alias".
    folder.write(QStringLiteral("ColumnDefiniations.cfg"), "[Subscriber]\nAlias,0,False,\n");
    ProgramState& state = programState();
    // Both flags are set before the rebuild so the test can tell which one initGlobalVariables
    // resets and which it leaves alone.
    state.fViewsSupported = true;
    state.fBridgeNetworking = true;
    initGlobalVariables();
    // Running twice still gives 9 types and a single column, so a rebuild replaces the tables
    // rather than adding to them.
    initGlobalVariables();

    EXPECT_EQ(state.dictSubscriberTypes.count(), 9);
    EXPECT_EQ(state.dictColumnDefinitions.keys(), QStringList{QStringLiteral("alias")});
    EXPECT_FALSE(state.fViewsSupported);
    EXPECT_TRUE(state.fBridgeNetworking);
}

TEST_F(GlobalVariables, CurrentServerIsTheLastUsedOneOrThisComputer)
{
    initGlobalVariables();
    // With no registry value the current server is this computer's name; the non-empty check keeps
    // two empty strings from passing the comparison.
    EXPECT_EQ(programState().strCurrentServer, programState().oWSInfo().ComputerName());
    EXPECT_FALSE(programState().strCurrentServer.isEmpty());

    // Once the registry holds TalvoServer, a rebuild takes that name instead of the computer name.
    createRegistryKey(HKEY_LOCAL_MACHINE, rostaviaKey);
    setRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, QStringLiteral("TalvoServer"), REG_SZ, QStringLiteral("TALVO7"));
    initGlobalVariables();
    EXPECT_EQ(programState().strCurrentServer, QStringLiteral("TALVO7"));
}

TEST_F(GlobalVariables, ReportsFolderIsMadeBesideTheProgram)
{
    initGlobalVariables();
    // The fixture made the test folder the program folder, so the reports folder is expected
    // directly inside it.
    const QString expected = folder.filePath(QStringLiteral("REPORTS"));
    EXPECT_EQ(programState().strReportsFolder, expected);
    EXPECT_TRUE(QDir(expected).exists());
}

TEST_F(GlobalVariables, ReportsGoToTheUsersFolderWhenTheProgramFolderCannotHoldThem)
{
    // A plain file named REPORTS blocks creating a folder of that name beside the program.
    folder.write(QStringLiteral("REPORTS"), "a file where the folder should be");
    {
        // The variable is set only inside this block, around the single init call, and points the
        // user data folder into the test folder.
        const talvo::test::ScopedEnvironmentVariable dataHome("XDG_DATA_HOME",
                                                              folder.filePath(QStringLiteral("home")).toLocal8Bit());
        initGlobalVariables();
    }

    // The fallback path lies under the data home given above.
    const QString expected = folder.filePath(QStringLiteral("home/Ardentel/Talvo/REPORTS"));
    EXPECT_EQ(programState().strReportsFolder, expected);
    EXPECT_TRUE(QDir(expected).exists());
    // The chosen folder is also reported in the log.
    EXPECT_TRUE(newLogText().contains(QStringLiteral("reports go to ") + expected));
}

// Needs no fixture: it only checks that each call returns the same shared object.
TEST(ProgramStateObjects, SearchRequestIsMadeOnceAndShared)
{
    const std::shared_ptr<classRSV> request = programState().oSearchRequest();
    ASSERT_NE(request, nullptr);
    std::shared_ptr<classRSV> searchResultsTag = request;
    // A change made through a fresh call is seen through the copy taken earlier, and the pointer
    // compares equal, so the request is created once and then shared.
    programState().oSearchRequest()->setStrSearchLevel(QStringLiteral("TALVO1"));
    EXPECT_EQ(searchResultsTag->strSearchLevel(), QStringLiteral("TALVO1"));
    EXPECT_EQ(programState().oSearchRequest(), request);
}

} // namespace
} // namespace talvo::rostavia::test
