/*
 * Tests WizardContext, the keyed store that a wizard run's pages read and write. Unwritten keys
 * read as their type's default. Items keep the order in which they were first set, under their key
 * text. takeItemsOf merges another context into this one. WizardKeys::decision maps a topic and a
 * side to a key, or to none. The static asserts check at compile time that keys cannot be built
 * from a caller's text.
 */
#include "objectcontrol/wizard/WizardContext.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace talvo::objectcontrol::test {
namespace {

using K = WizardKeys;

// Only the table makes keys: no text of a caller's becomes one.
static_assert(!std::is_constructible_v<ContextKey<QString>, const char*>);
// Nor can one be built from a name plus a default value.
static_assert(!std::is_constructible_v<ContextKey<classTVC>, const char*, classTVC>);

// Each default follows the key's type: empty text, zero, false, an invalid variant, a classTVC
// with no custom action, and a report that tests false; holds is false for a key never set.
TEST(WizardContextTest, KeysNeverWrittenReadAsTheirDefaults)
{
    const WizardContext context;
    EXPECT_EQ(context.value(K::SourceSystem), QString());
    EXPECT_EQ(context.value(K::ObjectIdType), 0);
    EXPECT_FALSE(context.value(K::Undeletable));
    EXPECT_FALSE(context.value(K::DTMFAccessID).isValid());
    EXPECT_FALSE(context.value(K::ActionStartTime).isValid());
    EXPECT_EQ(context.value(K::SourceSystem_Owner).nCustomAction, MarroTVC::actionNoAction);
    EXPECT_FALSE(context.value(K::xmldocReport));
    EXPECT_FALSE(context.holds(K::Changed_Items));
}

// The stored text of a key can differ from its constant: Changed_Items is kept as "Changed Items".
// Setting SourceSystem again replaces its value but keeps its first place. A null variant of
// QString type still counts as held, so holds and isNull answer different questions.
TEST(WizardContextTest, ItemsKeepTheirKeysTextTheirFirstPlaceAndTheDatabasesNull)
{
    WizardContext context;
    context.set(K::SourceSystem, QStringLiteral("TALVO1"));
    context.set(K::Changed_Items, ChangedItems());
    context.set(K::DTMFAccessID, QVariant(QMetaType::fromType<QString>()));
    context.set(K::SourceSystem, QStringLiteral("TALVO2"));

    EXPECT_EQ(context.items().keys(), QStringList({"SourceSystem", "Changed Items", "DTMFAccessID"}));
    EXPECT_EQ(context.value(K::SourceSystem), QStringLiteral("TALVO2"));
    EXPECT_TRUE(context.holds(K::DTMFAccessID));
    EXPECT_TRUE(context.value(K::DTMFAccessID).isNull());

    context.remove(K::Changed_Items);
    EXPECT_FALSE(context.holds(K::Changed_Items));
}

// The record's values overwrite keys both contexts share, add keys only it has, and leave the
// others, such as DestinationSystem, in place.
TEST(WizardContextTest, ARecordTakenInReplacesAndAddsItsItems)
{
    WizardContext context;
    context.set(K::ObjectName, QStringLiteral("Alice Smith"));
    context.set(K::DestinationSystem, QStringLiteral("TALVO2"));
    WizardContext record;
    record.set(K::ObjectName, QStringLiteral("Bob Jones"));
    record.set(K::ObjectIdType, 1);

    context.takeItemsOf(record);

    EXPECT_EQ(context.value(K::ObjectName), QStringLiteral("Bob Jones"));
    EXPECT_EQ(context.value(K::ObjectIdType), 1);
    EXPECT_EQ(context.value(K::DestinationSystem), QStringLiteral("TALVO2"));
}

// A null entry means the topic has no key on that side. Owner, Recipient and DirectoryHandler are
// source-only, while ClassOfService and Schedule are destination-only; ClassOfService's key text
// is DestinationSystem_COS.
TEST(WizardContextTest, EachTopicHasItsKeyOnTheSidesThatDecideIt)
{
    const struct {
        DecisionTopic topic;
        const char* source;
        const char* destination;
    } topics[] = {
        {DecisionTopic::Owner, "SourceSystem_Owner", nullptr},
        {DecisionTopic::Recipient, "SourceSystem_Recipient", nullptr},
        {DecisionTopic::CallerInput, "SourceSystem_CallerInput", "DestinationSystem_CallerInput"},
        {DecisionTopic::AfterMessage, "SourceSystem_AfterMessage", "DestinationSystem_AfterMessage"},
        {DecisionTopic::AfterGreeting, "SourceSystem_AfterGreeting", "DestinationSystem_AfterGreeting"},
        {DecisionTopic::SubscriberExit, "SourceSystem_SubscriberExit", "DestinationSystem_SubscriberExit"},
        {DecisionTopic::DirectoryHandler, "SourceSystem_DirectoryHandler", nullptr},
        {DecisionTopic::ClassOfService, nullptr, "DestinationSystem_COS"},
        {DecisionTopic::Schedule, nullptr, "DestinationSystem_Schedule"},
    };
    // A null key becomes "none", so both the present and the absent cases compare as strings.
    const auto nameOf = [](const ContextKey<classTVC>* key) { return key ? key->name().toStdString() : "none"; };
    for (const auto& [topic, source, destination] : topics) {
        EXPECT_EQ(nameOf(WizardKeys::decision(topic, WizardSide::Source)), source ? source : "none");
        EXPECT_EQ(nameOf(WizardKeys::decision(topic, WizardSide::Destination)), destination ? destination : "none");
    }
}

} // namespace
} // namespace talvo::objectcontrol::test
