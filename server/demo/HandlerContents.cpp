/*
 * Writes the standard child rows of a call handler and of a subscriber or template into
 * BatchedInserts. Each handler gets twelve caller-input keys, six greetings and three contact
 * rules; each owner gets three notification devices with a rule each, plus an optional indicator.
 * Each row's id comes from partId over the owner's id and an alias with a kind prefix, so
 * rewriting the same plan gives the same ids. Choices override the standard actions. Recorded
 * greetings get a stream path from Recordings, which is later made into share files.
 */
#include "server/demo/HandlerContents.h"

#include "server/demo/BatchedInserts.h"
#include "server/demo/DemoIds.h"
#include "server/demo/Recordings.h"
#include "server/demo/RowValues.h"

namespace talvo::server::demo {
namespace {

// These lists set the order in which rows are inserted, and BatchedInserts writes rows in the
// order given.
const QStringList keyAliases = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("*"), QStringLiteral("#")};
const QStringList greetingAliases = {QStringLiteral("Alternate"), QStringLiteral("Busy"),
                                     QStringLiteral("Error"),     QStringLiteral("Internal"),
                                     QStringLiteral("OffHours"),  QStringLiteral("Standard")};
const QStringList contactRuleAliases = {QStringLiteral("Alternate"), QStringLiteral("OffHours"),
                                        QStringLiteral("Standard")};

struct Device {
    QString alias;
    int type; // 1 a phone, 2 a pager
};
const QList<Device> devices = {
    {QStringLiteral("Home Phone"), 1}, {QStringLiteral("Pager"), 2}, {QStringLiteral("Work Phone"), 1}};

// Written as the ParentObjectIdType of every contact rule, whatever kind of handler owns it.
constexpr int callHandlerParentType = 3;

} // namespace

void HandlerContents::writeHandlerContents(const Handler& handler, const Choices& choices)
{
    writeKeys(handler, choices);
    writeGreetings(handler, choices);
    writeContactRules(handler, choices);
}

void HandlerContents::writeKeys(const Handler& handler, const Choices& choices)
{
    // Built once and used only for key 0 when that key is not locked.
    const CallAction toOperator = CallAction::sendTo(
        QStringLiteral("PHTransfer"), standardHandler(QStringLiteral("operatorch")), CallAction::CallHandler);
    for (const QString& key : keyAliases) {
        // Only key 0 can be locked; when it is, its standard action stays default-constructed
        // instead of reaching the operator.
        const bool locked = key == QLatin1String("0") && choices.keyZeroLocked;
        CallAction standard;
        if (key == QLatin1String("0") && !locked)
            standard = toOperator;
        else if (key == QLatin1String("*"))
            standard = CallAction::sendTo(QStringLiteral("SubSignIn"));
        // A chosen action replaces the standard one for that key, including a locked key 0. Keys
        // missing from the map keep the standard: key 5 gets a default-constructed action and key
        // * goes to SubSignIn. Map entries that are none of the twelve aliases are never written.
        const CallAction action = choices.keys.value(key, standard);
        m_rows.insert(QStringLiteral("MenuEntry"),
                      {{QStringLiteral("MenuEntryObjectId"), partId(handler.id, QStringLiteral("key/") + key)},
                       {QStringLiteral("ParentObjectId"), handler.id},
                       {QStringLiteral("Alias"), key},
                       {QStringLiteral("Locked"), locked},
                       {QStringLiteral("Action"), action.action},
                       {QStringLiteral("ConversationName"), orNull(action.conversation)},
                       {QStringLiteral("DestinationObjectId"), orNull(action.targetId)},
                       {QStringLiteral("DestinationObjectIdType"), orNull(action.targetType)}});
    }
}

void HandlerContents::writeGreetings(const Handler& handler, const Choices& choices)
{
    const CallAction takeMessage = CallAction::takeMessage();
    for (const QString& alias : greetingAliases) {
        const QString id = partId(handler.id, QStringLiteral("greeting/") + alias);
        // Only Standard and Error are enabled. Standard may take a chosen action, Error sends
        // callers to the opening greeting handler, and the other four take a message.
        const bool standard = alias == QLatin1String("Standard");
        const bool error = alias == QLatin1String("Error");
        CallAction action = takeMessage;
        if (standard)
            action = choices.standardGreeting.value_or(takeMessage);
        else if (error)
            action = CallAction::sendTo(QStringLiteral("PHGreeting"),
                                        standardHandler(QStringLiteral("openinggreetingch")), CallAction::CallHandler);
        // Only Standard and Alternate can be recorded, and m_recordings.add runs only for them;
        // every other greeting gets a null StreamPath and no file.
        const bool recorded = choices.recorded && (standard || alias == QLatin1String("Alternate"));
        m_rows.insert(QStringLiteral("MessagingRule"),
                      {{QStringLiteral("MessagingRuleObjectId"), id},
                       {QStringLiteral("ParentObjectId"), handler.id},
                       {QStringLiteral("Alias"), alias},
                       {QStringLiteral("StreamPath"), recorded ? QVariant(m_recordings.add(id)) : QVariant()},
                       {QStringLiteral("Action"), action.action},
                       {QStringLiteral("ConversationName"), orNull(action.conversation)},
                       {QStringLiteral("DestinationObjectId"), orNull(action.targetId)},
                       {QStringLiteral("DestinationObjectIdType"), orNull(action.targetType)},
                       {QStringLiteral("IgnoreDigits"), false},
                       {QStringLiteral("PlayWhat"), 0},
                       {QStringLiteral("RepromptDelay"), 2},
                       {QStringLiteral("Reprompts"), standard ? choices.standardReprompts : 0},
                       {QStringLiteral("PlayPleaseRecordPrompt"), true},
                       {QStringLiteral("Enabled"), standard || error}});
    }
}

void HandlerContents::writeContactRules(const Handler& handler, const Choices& choices)
{
    for (const QString& alias : contactRuleAliases) {
        // The Alternate rule transfers only when a transfer number is chosen. For example, with
        // "5551234" Alternate is active with TransferType 1 and that number, and Standard stays
        // active with the handler's extension. With no number only Standard is active, and every
        // rule holds the extension with type 0.
        const bool transfers = alias == QLatin1String("Alternate") && !choices.transferNumber.isEmpty();
        m_rows.insert(
            QStringLiteral("ContactRule"),
            {{QStringLiteral("ContactRuleObjectId"), partId(handler.id, QStringLiteral("contactrule/") + alias)},
             {QStringLiteral("ParentObjectId"), handler.id},
             {QStringLiteral("Alias"), alias},
             {QStringLiteral("ParentAlias"), handler.alias},
             {QStringLiteral("ParentObjectIdType"), callHandlerParentType},
             {QStringLiteral("Uid"), handler.alias + QLatin1Char('-') + alias},
             {QStringLiteral("Active"), alias == QLatin1String("Standard") || transfers},
             {QStringLiteral("TransferType"), transfers ? 1 : 0},
             {QStringLiteral("TransferNumber"),
              transfers ? QVariant(choices.transferNumber) : orNull(handler.extension)},
             {QStringLiteral("TransferRings"), 4}});
    }
}

void HandlerContents::writeNotifications(const QString& ownerId, const QString& extension, int switchId,
                                         bool withIndicator, const QString& notificationPhone)
{
    for (const Device& device : devices) {
        // Only the Work Phone notifies, and only when a phone number is given; Home Phone and
        // Pager are always written inactive with no number.
        const bool notifies = !notificationPhone.isEmpty() && device.alias == QLatin1String("Work Phone");
        m_rows.insert(
            QStringLiteral("NotificationDevice"),
            {{QStringLiteral("NotificationDeviceObjectId"), partId(ownerId, QStringLiteral("device/") + device.alias)},
             {QStringLiteral("Alias"), device.alias},
             {QStringLiteral("ParentObjectId"), ownerId},
             {QStringLiteral("DlvdeviceActive"), notifies},
             {QStringLiteral("DlvdevicePhoneNumber"), notifies ? QVariant(notificationPhone) : QVariant()},
             {QStringLiteral("DlvdeviceBusyRetryInterval"), 5},
             {QStringLiteral("DlvdeviceType"), device.type},
             {QStringLiteral("DlvdeviceDialDelay"), 1},
             {QStringLiteral("DlvdeviceMaxBody"), 512},
             {QStringLiteral("DlvdeviceMaxSubject"), 64},
             {QStringLiteral("DlvdeviceRetriesOnBusy"), 4},
             {QStringLiteral("DlvdeviceRetriesOnRna"), 4},
             {QStringLiteral("DlvdeviceRingsToWait"), 4},
             {QStringLiteral("DlvdeviceRnaRetryInterval"), 15},
             {QStringLiteral("DlvdeviceSendCount"), 1},
             {QStringLiteral("DlvdeviceWaitConnect"), 30},
             {QStringLiteral("SwitchId"), switchId},
             {QStringLiteral("MobilityActive"), false}});
        // One rule per device, named by the device alias. A notifying rule uses criteria id 2 with
        // the text "Urgent" and delays of 5 and 15, with repeat on; otherwise those values are 0,
        // null and off.
        m_rows.insert(
            QStringLiteral("NotificationRule"),
            {{QStringLiteral("NotificationRuleObjectId"), partId(ownerId, QStringLiteral("rule/") + device.alias)},
             {QStringLiteral("Alias"), device.alias},
             {QStringLiteral("ParentObjectId"), ownerId},
             {QStringLiteral("DlvruleCriteriaId"), notifies ? 2 : 0},
             {QStringLiteral("DlvruleCriteriaText"), notifies ? QVariant(QStringLiteral("Urgent")) : QVariant()},
             {QStringLiteral("DlvruleDevice"), device.alias},
             {QStringLiteral("DlvruleEvent"), 1},
             {QStringLiteral("DlvruleInitialDelay"), notifies ? 5 : 0},
             {QStringLiteral("DlvruleRepeatInterval"), notifies ? 15 : 0},
             {QStringLiteral("DlvruleRepeatNotify"), notifies},
             {QStringLiteral("DlvruleSchedule"), QStringLiteral("All Hours")}});
    }
    // The indicator's id comes from the fixed part key "indicator/MWI-1", so an owner has at most
    // one.
    if (withIndicator)
        m_rows.insert(QStringLiteral("NotificationMwi"),
                      {{QStringLiteral("NotificationMwiObjectId"), partId(ownerId, QStringLiteral("indicator/MWI-1"))},
                       {QStringLiteral("ParentObjectId"), ownerId},
                       {QStringLiteral("Alias"), QStringLiteral("MWI-1")},
                       {QStringLiteral("MwiExtension"), orNull(extension)},
                       {QStringLiteral("MwiOn"), true},
                       {QStringLiteral("MwiUpdateDisplay"), false},
                       {QStringLiteral("MwiMediaTypes"), 1},
                       {QStringLiteral("MwiMessageTypes"), 1},
                       {QStringLiteral("MwiPortNumber"), 0}});
}

QString HandlerContents::standardHandler(const QString& alias) const
{
    // Resolved on m_server, so a server's keys and greetings point at that server's own handlers
    // and never at another server's.
    return objectId(m_server, ObjectKind::CallHandler, alias);
}

} // namespace talvo::server::demo
