/*
 * Checks initGlobalVariables, which fills the shared ControlGlobals returned by controlGlobals().
 * It sets up the ordered subscriber-type table with its codes, the action names, the stream-files
 * share name and a 101-entry object-type name list, and it resets the failed count. Because the
 * globals are shared between tests, each test initialises them itself and clears any flag it sets.
 */
#include "objectcontrol/interface/ControlGlobals.h"
#include "objectcontrol/interface/MarroTVC.h"

#include <gtest/gtest.h>

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;

TEST(ControlGlobalsTest, InitialisationBuildsTheNameTablesAndDefaults)
{
    ControlGlobals& globals = controlGlobals();
    // The count is made nonzero first so that the reset to zero can be seen.
    globals.nFailedCount = 3;

    initGlobalVariables();

    EXPECT_EQ(globals.subscriberTypes.keys(),
              QStringList({"All Subscribers", "Full Subscribers", "Internet Subscribers", "Domino Subscribers",
                           "AMIS Subscribers", "Bridge Subscribers", "VPIM Subscribers"}));
    QList<int> codes;
    // entries() gives name and code pairs in the same order as keys(), so the codes line up with
    // the names: All Subscribers is -1, Full is 1, and so on up to VPIM at 8.
    for (const auto& [name, code] : globals.subscriberTypes.entries())
        codes.append(code.toInt());
    EXPECT_EQ(codes, QList<int>({-1, 1, 2, 3, 5, 7, 8}));
    EXPECT_EQ(globals.actionNames, QStringList({"actionMove", "actionDelete", "actionCopy"}));
    EXPECT_EQ(globals.strStreamFilesShare, QStringLiteral("Zidodo Files"));
    EXPECT_EQ(globals.nFailedCount, 0);
}

TEST(ControlGlobalsTest, ObjectTypesHaveNamesFrom0To100)
{
    initGlobalVariables();
    const QStringList& names = controlGlobals().objectTypeNames;

    // Indices run from 0 to 100, so every type up to 100 can be read with at().
    ASSERT_EQ(names.size(), 101);
    // Some types have fixed names. Index 4 and objecttypeNoObject both read NO OBJECT ERROR. Index
    // 8, COS, Schedule, the server type and 100 are empty strings.
    const std::pair<int, const char*> expected[] = {
        {objecttypeNull, "Null Object"},
        {objecttypeSubscriber, "Subscriber"},
        {objecttypePublicDistributionList, "Distribution List"},
        {objecttypeCallHandler, "Call Handler"},
        {4, "NO OBJECT ERROR"},
        {objecttypeInterviewHandler, "Interview Handler"},
        {objecttypeDirectoryHandler, "Directory Handler"},
        {objecttypeNoObject, "NO OBJECT ERROR"},
        {8, ""},
        {objecttypeMENUENTRY, "MenuEntry"},
        {objecttypeMESSAGINGRULE, "MessagingRule"},
        {objecttypeSubscriberTemplate, "Subscriber Template"},
        {objecttypeCOS, ""},
        {objecttypeSchedule, ""},
        {objecttypeTalvoServer, ""},
        {100, ""},
    };
    for (const auto& [type, name] : expected)
        EXPECT_EQ(names.at(type), QLatin1String(name)) << type;
}

TEST(ControlGlobalsTest, InitialisingAgainLeavesARunningWizardAndRepeatsTheTables)
{
    initGlobalVariables();
    ControlGlobals& globals = controlGlobals();
    // A running-wizard flag must survive a second initialisation. The tables are rebuilt without
    // duplicates, so there are still seven subscriber types.
    globals.fWizardRunning = true;

    initGlobalVariables();

    EXPECT_TRUE(globals.fWizardRunning);
    EXPECT_EQ(globals.subscriberTypes.count(), 7);
    // The flag is cleared so the shared globals do not carry it into later tests.
    globals.fWizardRunning = false;
}

} // namespace
} // namespace talvo::objectcontrol::test
