/*
 * Tests the checks run when a destination is chosen. The first test runs `schemaRefusal` over a
 * table of source and destination schema versions paired with legacy mailbox values, and expects
 * either the refusal text or an empty string. The second checks that `checkSchemaCompatibility`
 * stores both versions in a `WizardContext`. The last opens the fixture's demo databases to check
 * `checkMultiSwitch`, `readSchemaVersions` and the log line that reading the versions writes.
 */
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/DestinationChecks.h"
#include "objectcontrol/wizard/WizardContext.h"
#include "tests/objectcontrol/ObjectControlFixture.h"

namespace talvo::objectcontrol::test {
namespace {

// Refused cases expect exactly this text. Every other case expects an empty `QString`.
const QString refusal = QStringLiteral(
    "The subscriber being moved has Talvo Bridge networking features that are not available on the destination "
    "system.");

// By the table, refusal needs a source at 003.011 or later, a destination below 003.011 or empty,
// and a non-empty mailbox. For example, 003.011 to 003.010 is refused, but 003.010 to 003.009 and
// 003.012 to 003.011 are not.
TEST(SchemaRefusalTest, OnlyANewerBridgeSourceRefusesASubscriberWithALegacyMailboxToAnOlderServer)
{
    const QVariant mailbox = QStringLiteral("5550100");
    // An invalid `QVariant`, standing for a subscriber with no legacy mailbox.
    const QVariant none;
    const struct {
        const char* source;
        const char* destination;
        QVariant legacyMailbox;
        bool refused;
    } cases[] = {
        {"003.011", "003.011", mailbox, false}, {"003.010", "003.009", mailbox, false},
        {"003.011", "003.010", mailbox, true},  {"003.012", "003.011", mailbox, false},
        {"004.000", "003.009", mailbox, true},  {"004.000", "003.009", none, false},
        {"003.009", "003.011", mailbox, false}, {"003.012", "", mailbox, true},
        {"", "003.010", mailbox, false},        {"003.012", "003.010", QVariant(QString()), false},
        {"003.012", "003.010", QVariant(QMetaType::fromType<QString>()), false},
    };
    // `SCOPED_TRACE` labels each failure with its pair, such as "003.011 to 003.010", so a failing
    // row can be found in the table.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " to " + c.destination);
        EXPECT_EQ(schemaRefusal({QLatin1String(c.source), QLatin1String(c.destination)}, c.legacyMailbox),
                  c.refused ? refusal : QString());
    }
}

// Equal versions are not refused, yet both keys must still be filed in the context.
TEST(SchemaRefusalTest, BothVersionsAreFiledWhateverTheAnswer)
{
    WizardContext context;
    EXPECT_EQ(checkSchemaCompatibility(context, {QStringLiteral("003.012"), QStringLiteral("003.012")}), QString());
    EXPECT_EQ(context.value(WizardKeys::SourceSystemSchemaVersion), QStringLiteral("003.012"));
    EXPECT_EQ(context.value(WizardKeys::DestinationSystemSchemaVersion), QStringLiteral("003.012"));
}

class DestinationChecksTest : public ObjectControlFixture {};

TEST_F(DestinationChecksTest, TheServersOfTheDemoNetworkAnswerTheirSwitchesAndSchemas)
{
    db::Connection source;
    db::Connection destination;
    ASSERT_TRUE(openTalvoDB(source, talvo1));
    ASSERT_TRUE(openTalvoDB(destination, talvo2));

    // In the demo network, talvo1 answers false and talvo2 answers true.
    EXPECT_FALSE(checkMultiSwitch(source));
    EXPECT_TRUE(checkMultiSwitch(destination));
    const SchemaVersions versions = readSchemaVersions(source, destination);
    EXPECT_EQ(versions.source, QStringLiteral("003.012"));
    EXPECT_EQ(versions.destination, QStringLiteral("003.010"));
    // Two spaces separate the two halves of the logged line, and the match depends on them.
    EXPECT_TRUE(newLogText().contains(
        QStringLiteral("Source Schema Version = 003.012  Destination Schema Version = 003.010")));

    // Setting every subscriber's `SwitchId` to 0 turns talvo2's answer to false, so the check
    // follows the subscriber rows rather than a fixed property of the server.
    destination.execute(QStringLiteral("UPDATE Subscriber SET SwitchId = 0"));
    EXPECT_FALSE(checkMultiSwitch(destination));
}

} // namespace
} // namespace talvo::objectcontrol::test
