#pragma once

#include "common/util/Dictionary.h"
#include "objectcontrol/interface/classTVC.h"
#include "objectcontrol/wizard/ChangedItems.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <type_traits>

namespace talvo::xml {
class XmlDocument;
}

namespace talvo::objectcontrol {

class WizardKeys;

// A key of the wizard context: its text, as logs and reports show it, the type of its
// item and the item a key never written reads as. Only WizardKeys makes keys, so the
// context holds nothing under a key that table does not define.
template <typename T>
class ContextKey {
public:
    using Item = T;

    const QString& name() const { return m_name; }
    const T& defaultValue() const { return m_default; }

private:
    friend class WizardKeys;
    explicit ContextKey(const char* name, T defaultValue = T{})
        : m_name(QString::fromLatin1(name)), m_default(std::move(defaultValue))
    {
    }

    QString m_name;
    T m_default;
};

// The side of the run a decision is about: what stays on the source server, or the
// moved object on the destination server.
enum class WizardSide { Source, Destination };

// What a page decides about; a topic stands on one side or on both.
enum class DecisionTopic {
    Owner,
    Recipient,
    CallerInput,
    AfterMessage,
    AfterGreeting,
    SubscriberExit,
    DirectoryHandler,
    ClassOfService,
    Schedule,
};

// Every key of the wizard context and of the per-object records. A column value
// (QVariant) is kept as the database gave it, Null included.
class WizardKeys {
public:
    // The object: one set in the context of a single run, one per record of a run over
    // several objects.
    static inline const ContextKey<QString> SourceSystem{"SourceSystem"};
    static inline const ContextKey<QString> ObjectId{"ObjectId"};
    static inline const ContextKey<qint32> ObjectIdType{"ObjectIdType"};
    static inline const ContextKey<QString> ObjectName{"ObjectName"};
    static inline const ContextKey<QString> Alias{"Alias"};
    static inline const ContextKey<QVariant> DTMFAccessID{"DTMFAccessID"};
    static inline const ContextKey<bool> Undeletable{"Undeletable"};
    static inline const ContextKey<QString> DialingDomainName{"DialingDomainName"};
    static inline const ContextKey<QDateTime> ActionStartTime{"ActionStartTime"};
    static inline const ContextKey<QString> SubscriberDirectoryId{"SubscriberDirectoryId"};
    static inline const ContextKey<qint32> SubscriberType{"SubscriberType"};
    static inline const ContextKey<QVariant> SubscriberFirstName{"SubscriberFirstName"};
    static inline const ContextKey<QVariant> SubscriberLastName{"SubscriberLastName"};
    static inline const ContextKey<QVariant> SubscriberSmtpAddress{"SubscriberSmtpAddress"};
    static inline const ContextKey<QVariant> SubscriberMailboxDn{"SubscriberMailboxDn"};
    static inline const ContextKey<QVariant> SubscriberAddrType{"SubscriberAddrType"};
    static inline const ContextKey<QVariant> SubscriberUid{"SubscriberUid"};
    static inline const ContextKey<QVariant> SubscriberAddressByExtension{"SubscriberAddressByExtension"};
    static inline const ContextKey<QVariant> SubscriberRemoteAddress{"SubscriberRemoteAddress"};
    static inline const ContextKey<QString> SubscriberPCHObjectId{"SubscriberPCHObjectId"};
    static inline const ContextKey<QString> SubscriberHomeServer{"SubscriberHomeServer"};
    static inline const ContextKey<QVariant> SubscriberLegacyMailbox{"SubscriberLegacyMailbox"};
    static inline const ContextKey<QVariant> SubscriberRemoteNodeId{"SubscriberRemoteNodeId"};
    // "1" in the context of a move over several objects.
    static inline const ContextKey<QString> MultipleSubscribers{"MultipleSubscribers"};

    // The destination of a move.
    static inline const ContextKey<QString> DestinationSystem{"DestinationSystem"};
    static inline const ContextKey<QString> DestinationSystemLocationObjectID{"DestinationSystemLocationObjectID"};
    static inline const ContextKey<bool> DestinationSystemMultiSwitch{"DestinationSystemMultiSwitch"};
    static inline const ContextKey<QString> SourceSystemSchemaVersion{"SourceSystemSchemaVersion"};
    static inline const ContextKey<QString> DestinationSystemSchemaVersion{"DestinationSystemSchemaVersion"};

    // The pages' decisions.
    static inline const ContextKey<classTVC> SourceSystem_Owner{"SourceSystem_Owner"};
    static inline const ContextKey<classTVC> SourceSystem_Recipient{"SourceSystem_Recipient"};
    static inline const ContextKey<classTVC> SourceSystem_CallerInput{"SourceSystem_CallerInput"};
    static inline const ContextKey<classTVC> SourceSystem_AfterMessage{"SourceSystem_AfterMessage"};
    static inline const ContextKey<classTVC> SourceSystem_AfterGreeting{"SourceSystem_AfterGreeting"};
    static inline const ContextKey<classTVC> SourceSystem_SubscriberExit{"SourceSystem_SubscriberExit"};
    static inline const ContextKey<classTVC> SourceSystem_DirectoryHandler{"SourceSystem_DirectoryHandler"};
    static inline const ContextKey<classTVC> DestinationSystem_CallerInput{"DestinationSystem_CallerInput"};
    static inline const ContextKey<classTVC> DestinationSystem_AfterMessage{"DestinationSystem_AfterMessage"};
    static inline const ContextKey<classTVC> DestinationSystem_AfterGreeting{"DestinationSystem_AfterGreeting"};
    static inline const ContextKey<classTVC> DestinationSystem_SubscriberExit{"DestinationSystem_SubscriberExit"};
    static inline const ContextKey<classTVC> DestinationSystem_COS{"DestinationSystem_COS"};
    static inline const ContextKey<classTVC> DestinationSystem_Schedule{"DestinationSystem_Schedule"};

    // What the engine made of the object.
    static inline const ContextKey<QString> moved_ObjectId{"moved_ObjectId"};
    static inline const ContextKey<QString> moved_PCHObjectId{"moved_PCHObjectId"};
    static inline const ContextKey<QString> DirectorySyncTicket_CopySubscriberEntries{
        "DirectorySyncTicket_CopySubscriberEntries"};
    static inline const ContextKey<QString> DirectorySyncTicket_Delete{"DirectorySyncTicket_Delete"};
    // Why the object was not deleted.
    static inline const ContextKey<QString> DeleteFailure{"DeleteFailure"};
    // "Field: <column> (Table: <table>)" entries joined by "|".
    static inline const ContextKey<QString> NotCopied{"NotCopied"};
    static inline const ContextKey<ChangedItems> Changed_Items{"Changed Items"};
    static inline const ContextKey<QDateTime> ActionEndTime{"ActionEndTime"};
    // Why the object was not moved; absent when it was.
    static inline const ContextKey<QString> MoveFailure{"MoveFailure"};
    // That the directory did not confirm the change of a deleted or moved object (the
    // source's synchronisation of a delete, the destination's of a move), and why;
    // absent when it did.
    static inline const ContextKey<QString> DirectorySyncProblem{"DirectorySyncProblem"};

    // The report of one object of a run over several, in its record.
    static inline const ContextKey<std::shared_ptr<xml::XmlDocument>> xmldocReport{"xmldocReport"};

    // The key of the topic's decision on that side: "SourceSystem_" or
    // "DestinationSystem_" and the topic's word. None for a topic the side does not
    // decide (the owner on the destination, the class of service on the source).
    static const ContextKey<classTVC>* decision(DecisionTopic topic, WizardSide side);
};

// The dictionary of one wizard run (or of one object's record): texts, numbers,
// dates, Booleans, column values, decisions, the changed objects and reports, each
// under its key of WizardKeys. A key never written reads as its default.
class WizardContext {
public:
    template <typename T>
    T value(const ContextKey<T>& key) const
    {
        const QVariant item = m_items.item(key.name());
        return item.isValid() ? item.value<T>() : key.defaultValue();
    }

    template <typename T>
    void set(const ContextKey<T>& key, const std::type_identity_t<T>& item)
    {
        const QVariant stored = QVariant::fromValue(item);
        if (m_items.exists(key.name()))
            m_items.replace(key.name(), stored);
        else
            m_items.add(key.name(), stored);
    }

    template <typename T>
    bool holds(const ContextKey<T>& key) const
    {
        return m_items.exists(key.name());
    }

    template <typename T>
    void remove(const ContextKey<T>& key)
    {
        m_items.remove(key.name());
    }

    // Writes every item of the other context here, replacing those under the same key:
    // an object's record taken into the context before the object is processed.
    void takeItemsOf(const WizardContext& other);

    bool isEmpty() const { return m_items.isEmpty(); }
    void clear() { m_items.clear(); }

    // The items in the order their keys were first written, as the log shows them.
    const Dictionary& items() const { return m_items; }

private:
    Dictionary m_items;
};

} // namespace talvo::objectcontrol
