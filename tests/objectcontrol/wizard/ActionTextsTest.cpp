/*
 * Checks the text and link helpers: how formatAction words a decision, how generateHREF builds the
 * address of an object's administration page with each variable part percent-encoded,
 * routingRulesAddress, and the converters that send empty text and zero to the server as null.
 * Each test walks a table of cases and compares results exactly.
 */
#include "objectcontrol/wizard/ActionTexts.h"
#include "tests/objectcontrol/wizard/TestPages.h"

#include <gtest/gtest.h>

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;

// As the cases show, no action prints only the name after a space, and hang-up drops the name. An
// action outside the enumeration yields an error text, and take-message ends with a space. The
// conversation suffix matches case-sensitively, so "phgreeting" gets none, and a null object type
// shows the conversation in place of the name.
TEST(ActionTextsTest, ADecisionReadsAsItsActionAndTarget)
{
    const struct {
        classTVC decision;
        const char* text;
    } cases[] = {
        {decisionOf(actionNoAction), " "},
        {decisionOf(actionNoAction, QStringLiteral("Bob Jones"), objecttypeSubscriber), " Bob Jones"},
        {decisionOf(actionHangup, QStringLiteral("ignored")), " -- Hangup"},
        {decisionOf(-1), " -- ******ERROR****** nCustomAction = -1 is not within the bounds of enumCustomActions"},
        {decisionOf(actionTakeMessage), " -- Take Message "},
        {decisionOf(actionSendCallerTo, QStringLiteral("Operator"), objecttypeCallHandler, {},
                    QStringLiteral("PHTransfer")),
         " -- Send Caller To Operator (Attempt transfer for)"},
        {decisionOf(actionSendCallerTo, QStringLiteral("Sales"), objecttypeCallHandler, {}, QStringLiteral("PHGreeting")),
         " -- Send Caller To Sales (Send to greeting for)"},
        {decisionOf(actionSendCallerTo, QStringLiteral("Sales"), objecttypeCallHandler, {}, QStringLiteral("phgreeting")),
         " -- Send Caller To Sales"},
        {decisionOf(actionSendCallerTo, QStringLiteral("not shown"), objecttypeNull, {},
                    QStringLiteral("GreetingsAdministrator")),
         " -- Send Caller To GreetingsAdministrator"},
        {decisionOf(actionSendCallerTo, QStringLiteral("Directory"), objecttypeDirectoryHandler, {}, QStringLiteral("AD")),
         " -- Send Caller To Directory"},
    };
    // Structured bindings unpack each case of the anonymous struct.
    for (const auto& [decision, text] : cases)
        EXPECT_EQ(formatAction(decision).toStdString(), text);
}

// As the cases show, the id is encoded braces and hyphens included, and an empty id leaves nothing
// after the prefix. A schedule's link carries its name, not its id, with space as %20 and & as
// %26. The server type gives the bare base address, and the server name is encoded too. Quotes, &
// and = in the id are escaped so they cannot start new query fields, and null and menu-entry types
// give an empty string.
TEST(ActionTextsTest, LinksLeadToTheObjectsPageOnItsServerWithEveryVariablePartEncoded)
{
    const QString id = QStringLiteral("{ABCDEFAB-CDEF-ABCD-EFAB-CDEFABCDEFAB}");
    // The same id with its braces and hyphens escaped; the hex digits pass through unchanged.
    const QString encodedId = QStringLiteral("%7BABCDEFAB%2DCDEF%2DABCD%2DEFAB%2DCDEFABCDEFAB%7D");
    const struct {
        QString name;
        QString id;
        QString server;
        qint32 type;
        QString link;
    } cases[] = {
        {{}, id, QStringLiteral("TALVO1"), objecttypeSubscriber,
         QStringLiteral("http://TALVO1/Web/SA/FrameASP/SubsFrame.asp?id=%01%0701%3A") + encodedId
             + QStringLiteral("&NavWidth=205")},
        {{}, id, QStringLiteral("TALVO1"), objecttypeSubscriberTemplate,
         QStringLiteral("http://TALVO1/Web/SA/FrameASP/TempFrame.asp?id=%01%070A%3A") + encodedId
             + QStringLiteral("&NavWidth=205")},
        {{}, id, QStringLiteral("TALVO2"), objecttypeCOS,
         QStringLiteral("http://TALVO2/Web/SA/FrameASP/COSFrame.asp?id=%01%0708%3A") + encodedId
             + QStringLiteral("&NavWidth=205")},
        {{}, {}, QStringLiteral("TALVO1"), objecttypeCallHandler,
         QStringLiteral("http://TALVO1/Web/SA/FrameASP/HandFrame.asp?id=%01%0703%3A&NavWidth=205")},
        {QStringLiteral("All Hours & Weekends"), id, QStringLiteral("TALVO2"), objecttypeSchedule,
         QStringLiteral("http://TALVO2/Web/SA/FrameASP/SchedFrame.asp?id=All%20Hours%20%26%20Weekends&NavWidth=205")},
        {QStringLiteral("x"), id, QStringLiteral("TALVO1"), objecttypeTalvoServer, QStringLiteral("http://TALVO1/Web/SA/")},
        {{}, QStringLiteral("x'&y=1"), QStringLiteral("evil/host?"), objecttypeDirectoryHandler,
         QStringLiteral("http://evil%2Fhost%3F/Web/SA/FrameASP/DirHFrame.asp?id=%01%0706%3Ax%27%26y%3D1&NavWidth=205")},
        {{}, id, QStringLiteral("TALVO1"), objecttypeNull, {}},
        {{}, id, QStringLiteral("TALVO1"), objecttypeMENUENTRY, {}},
    };
    // Printing the type names the failing case.
    for (const auto& [name, objectId, server, type, link] : cases)
        EXPECT_EQ(generateHREF(name, objectId, server, type), link) << type;
    // The routing rules address takes only a server and has no id part.
    EXPECT_EQ(routingRulesAddress(QStringLiteral("SRV1")),
              QStringLiteral("http://SRV1/Web/SA/FrameASP/RteFrame.asp?NavWidth=205"));
}

TEST(ActionTextsTest, EmptyTextsAndZeroReachTheServerAsNull)
{
    // A default QString is empty and becomes null; a single space is not empty and passes through.
    EXPECT_TRUE(emptyToNull({}).isNull());
    EXPECT_EQ(emptyToNull(QStringLiteral(" ")), QStringLiteral(" "));
    // Only zero becomes null; -1 is kept.
    EXPECT_TRUE(zeroToNull(0).isNull());
    EXPECT_EQ(zeroToNull(-1), -1);
}

} // namespace
} // namespace talvo::objectcontrol::test
