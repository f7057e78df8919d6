/*
 * Reads one requested object from the source database into the wizard context. A subscriber is
 * found by directory id and has its subscriber columns copied, plus the move columns when the
 * reader was built for a move; other types copy only their name. Every object then gets its access
 * id, alias, start time, server, dialing domain, braced id and type. The reader keeps the row
 * between read and readMoveKeys and caches the schema check across reads. read returns false only
 * when a subscriber's row is missing.
 */
#include "objectcontrol/wizard/SourceObjectReader.h"

#include "common/error/ErrorHandler.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/WizardContext.h"
#include "platform/Clock.h"

namespace talvo::objectcontrol {
namespace {

using namespace MarroTVC;
using K = WizardKeys;

// A subscriber is found by its directory id, whatever id comes with it.
db::Recordset rowOf(const RequestedObject& object, const db::Connection& connection)
{
    // The directory id is used for subscribers, and object.id is ignored.
    if (object.type == objecttypeSubscriber)
        return getSubscriberByDirectoryId(object.directoryId, connection, false);
    return getObjectRow(object.type, object.id, connection);
}

template <typename T>
void copyColumn(Routine& routine, const db::Recordset& row, WizardContext& keys, const ContextKey<T>& key,
                const char* column)
{
    // Each column is its own routine step and is converted to the key's type.
    routine.step([&] { keys.set(key, row.fields().item(QLatin1String(column)).value().template value<T>()); });
}

} // namespace

SourceObjectReader::SourceObjectReader(Routine& routine, const db::Connection& connection, QString server,
                                       bool withMoveKeys)
    : m_routine(routine), m_connection(connection), m_server(std::move(server)), m_withMoveKeys(withMoveKeys)
{
}

bool SourceObjectReader::read(const RequestedObject& object, WizardContext& keys, QString& dialingDomain)
{
    const auto copy = [&](const auto& key, const char* column) { copyColumn(m_routine, m_row, keys, key, column); };
    // Kept as a member so that readMoveKeys reads the same row.
    m_row = rowOf(object, m_connection);
    QString id = object.id;
    if (object.type == objecttypeSubscriber) {
        // Only subscribers are checked for a missing row; other types go on to copy columns from
        // whatever row came back.
        if (m_row.state() != db::ObjectState::Open || m_row.eof())
            return false;
        copy(K::SubscriberDirectoryId, "DirectoryId");
        copy(K::SubscriberType, "SubscriberType");
        copy(K::SubscriberFirstName, "FirstName");
        copy(K::SubscriberLastName, "LastName");
        copy(K::ObjectName, "DisplayName");
        copy(K::SubscriberSmtpAddress, "SmtpAddress");
        copy(K::SubscriberMailboxDn, "MailboxDn");
        copy(K::SubscriberAddrType, "AddrType");
        copy(K::SubscriberUid, "Uid");
        copy(K::SubscriberAddressByExtension, "AddressByExtension");
        copy(K::SubscriberRemoteAddress, "RemoteAddress");
        copy(K::SubscriberPCHObjectId, "CallHandlerObjectId");
        if (m_withMoveKeys)
            readMoveKeys(keys);
        // The subscriber's object id replaces the requested id for the dialing-domain lookup and
        // for ObjectId.
        m_routine.step([&] { id = m_row.fields().item(QStringLiteral("SubscriberObjectId")).value().toString(); });
    } else if (object.type != objecttypeNull) {
        copy(K::ObjectName, "TextName");
    }
    copy(K::DTMFAccessID, "DtmfAccessId");
    copy(K::Alias, "Alias");
    keys.set(K::ActionStartTime, platform::Clock::instance().now());
    copy(K::Undeletable, "Undeletable");
    keys.set(K::SourceSystem, m_server);
    // The caller's dialingDomain is looked up only while it is empty. Once filled, it is reused
    // unchanged for every later read that passes the same string.
    if (dialingDomain.isEmpty())
        dialingDomain = getDialingDomainName(id, static_cast<enumObjectType>(object.type), m_connection);
    keys.set(K::DialingDomainName, dialingDomain);
    // The braced id is what the context and the reports hold.
    m_routine.step([&] { keys.set(K::ObjectId, addBraces(id)); });
    keys.set(K::ObjectIdType, object.type);
    return true;
}

void SourceObjectReader::readMoveKeys(WizardContext& keys)
{
    // A mail store of Null is none.
    copyColumn(m_routine, m_row, keys, K::SubscriberHomeServer, "HomeServer");
    // The schema version is read once per reader, and later subscribers reuse the result.
    if (!m_schemaRead) {
        // This is a string comparison: "003.011" is newer, while "003.010" itself is not.
        m_newerSchema = getSchemaVersion(m_connection) > QStringLiteral("003.010");
        m_schemaRead = true;
    }
    if (!m_newerSchema)
        return;
    copyColumn(m_routine, m_row, keys, K::SubscriberLegacyMailbox, "LegacyMailbox");
    copyColumn(m_routine, m_row, keys, K::SubscriberRemoteNodeId, "RemoteNodeId");
}

} // namespace talvo::objectcontrol
