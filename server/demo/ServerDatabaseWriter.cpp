/*
 * Writes one server's database for the demo network as rows in named tables, drawn from the whole
 * NetworkPlan. The constructor indexes this server's subscribers by lower-cased alias, and write()
 * then fills the tables section by section. Most sections skip plan entries whose server is not
 * this one. Locations, the servers of the dialing domain and the subscribers of the other domain
 * servers are copied into every database of the domain. Handler contents and notifications go
 * through m_contents, and recorded names come from m_recordings, whose returned values become
 * StreamPath columns.
 */
#include "server/demo/ServerDatabaseWriter.h"

#include "platform/Failure.h"
#include "server/demo/BatchedInserts.h"
#include "server/demo/Recordings.h"
#include "server/demo/RowValues.h"

#include <QSet>

namespace talvo::server::demo {
namespace {

// Object types of parents and members, as the server numbers them; private lists are
// the number the suite's own list of object types leaves out.
enum ParentType {
    SubscriberType = 1,
    PublicListType = 2,
    CallHandlerType = 3,
    PrivateListType = 4,
    InterviewHandlerType = 5,
    DirectoryHandlerType = 6,
    LocationType = 9
};

// Alias of the public list that every subscriber of this server joins in writeSubscriber; the
// check against a template's default list compares it case-sensitively.
const QString allSubscribers = QStringLiteral("allsubscribers");
const QString allHours = QStringLiteral("All Hours");
// Both schedules are written to every database, but every call handler row points at allHours
// only.
const QStringList schedules = {allHours, QStringLiteral("Weekdays")};

// The product version every server reports: 4.0, revision 1, build 0.
constexpr int versionNumber = 0x00040000;
constexpr int buildNumber = 0x00010000;

// "<prefix>Action", "<prefix>Conversation", "<prefix>ObjectId" and "<prefix>ObjectIdType".
QList<ColumnValue> actionColumns(const QString& prefix, const CallAction& action)
{
    // Callers append these four columns to a row, so one CallAction can fill the AfterMessage or
    // the Exit columns of any table; the conversation, target id and target type go through
    // orNull.
    return {{prefix + QStringLiteral("Action"), action.action},
            {prefix + QStringLiteral("Conversation"), orNull(action.conversation)},
            {prefix + QStringLiteral("ObjectId"), orNull(action.targetId)},
            {prefix + QStringLiteral("ObjectIdType"), orNull(action.targetType)}};
}

// Builds one registry value row; the root key is HKEY_LOCAL_MACHINE for every value written here.
QList<ColumnValue> registryValue(const QString& key, const QString& valueName, const QVariant& data)
{
    return {{QStringLiteral("RootKey"), QStringLiteral("HKEY_LOCAL_MACHINE")},
            {QStringLiteral("KeyPath"), key},
            {QStringLiteral("ValueName"), valueName},
            {QStringLiteral("Data"), data}};
}

} // namespace

// m_contents is built from the same rows, recordings and server name, so handler contents land in
// the same batch as this writer's rows.
ServerDatabaseWriter::ServerDatabaseWriter(const NetworkPlan& network, const ServerPlan& server, BatchedInserts& rows,
                                           Recordings& recordings)
    : m_network(network), m_server(server), m_rows(rows), m_recordings(recordings),
      m_contents(rows, recordings, server.name)
{
    // The stored pointers refer to elements of the network passed in, so that plan's subscriber
    // list must stay alive and unchanged while the writer is used; keys are lower-cased so lookups
    // in ownSubscriber ignore case.
    for (const SubscriberPlan& subscriber : network.subscribers)
        if (subscriber.server == server.name)
            m_ownSubscribers.insert(subscriber.alias.toLower(), &subscriber);
}

// Each section appends rows to m_rows in the order of these calls, so rows reach each table in
// this order.
void ServerDatabaseWriter::write()
{
    writeIdentity();
    writeLocations();
    writeSchedules();
    writeClassesOfService();
    writeTemplates();
    writePublicLists();
    writeSubscribers();
    writeHandlers();
    writePrivateLists();
    writeRoutingRules();
    writeAgencies();
    writeDomainSubscribers();
}

// The own row comes first: callers take the first row of Servers as the server's own.
void ServerDatabaseWriter::writeIdentity()
{
    // The first entry of this list is recorded as @PrimaryServer below without a check, so
    // domainOf must return at least one server for this server.
    const QList<ServerPlan> domain = m_network.domainOf(m_server.name);
    // Seeding the list with m_server and skipping it in the loop puts the own row first and writes
    // it once; if domainOf gave TALVO1, TALVO2 for TALVO2, the rows are TALVO2 then TALVO1, and
    // @PrimaryServer is TALVO1.
    QList<ServerPlan> servers{m_server};
    for (const ServerPlan& other : domain)
        if (other.name != m_server.name)
            servers.append(other);
    for (const ServerPlan& server : servers)
        m_rows.insert(QStringLiteral("Servers"),
                      {{QStringLiteral("Alias"), server.name},
                       {QStringLiteral("SchemaMajorVersion"), server.schemaMajorVersion},
                       {QStringLiteral("SchemaMinorVersion"), server.schemaMinorVersion},
                       {QStringLiteral("ServerObjectId"), objectId(server.name, ObjectKind::Server, server.name)}});
    m_rows.insert(QStringLiteral("TalvoSetupParameters"), {{QStringLiteral("Name"), QStringLiteral("@PrimaryServer")},
                                                           {QStringLiteral("Value"), domain.first().name}});
    // One MailboxStore row per mail store of this server; the first store also serves as the
    // default home server in writeSubscriber.
    for (const MailStore& store : m_server.mailStores)
        m_rows.insert(QStringLiteral("MailboxStore"),
                      {{QStringLiteral("Alias"), store.alias}, {QStringLiteral("HomeServer"), store.homeServer}});

    // Three registry values follow: the directory connector of this server, then the version and
    // build numbers defined above.
    m_rows.insert(QStringLiteral("_StandInRegistry"),
                  registryValue(QStringLiteral("SOFTWARE\\Ardentel\\SystemParameters\\1.0"),
                                QStringLiteral("DXCProgID"), m_server.directoryConnector));
    m_rows.insert(QStringLiteral("_StandInRegistry"),
                  registryValue(QStringLiteral("Software\\Ardentel"), QStringLiteral("Version Number"), versionNumber));
    m_rows.insert(QStringLiteral("_StandInRegistry"),
                  registryValue(QStringLiteral("Software\\Ardentel"), QStringLiteral("Build Number"), buildNumber));
}

// Every database knows every location of the network, with its extension.
void ServerDatabaseWriter::writeLocations()
{
    // Not filtered by server: locations of every server are written, so each needs the objectId
    // overload that takes the location's home server.
    for (const LocationPlan& location : m_network.locations) {
        const QString locationId = objectId(location.server, ObjectKind::Location, location.alias);
        // A location without a destination type is the primary one; it gets a null DestinationType
        // and is marked undeletable, while any other gets its destination type and can be deleted.
        const bool primary = !location.destinationType;
        m_rows.insert(
            QStringLiteral("GlobalLocation"),
            {{QStringLiteral("LocationObjectId"), locationId},
             {QStringLiteral("Alias"), location.alias},
             {QStringLiteral("TextName"), location.textName},
             {QStringLiteral("DirectoryId"), directoryId(location.server, ObjectKind::Location, location.alias)},
             {QStringLiteral("DialingDomainName"), orNull(m_network.server(location.server).dialingDomain)},
             {QStringLiteral("HomeServer"), location.server},
             {QStringLiteral("DestinationType"), primary ? QVariant() : QVariant(*location.destinationType)},
             {QStringLiteral("Undeletable"), primary},
             {QStringLiteral("RemoteNodeId"), orNull(location.remoteNodeId)}});
        // Each location's extension is written as its primary DTMF access id, with LocationType as
        // parent type.
        writeExtension(locationId, location.extension, LocationType, true);
    }
}

// Both schedules get ids from id() keyed by their display names, which the handler rows rebuild
// with id(ObjectKind::Schedule, allHours).
void ServerDatabaseWriter::writeSchedules()
{
    for (const QString& schedule : schedules)
        m_rows.insert(QStringLiteral("Schedule"),
                      {{QStringLiteral("ScheduleObjectId"), id(ObjectKind::Schedule, schedule)},
                       {QStringLiteral("DisplayName"), schedule}});
}

// Only this server's classes of service are written; message and greeting limits are fixed at 300
// and 90 for all of them, and the alias doubles as Uid.
void ServerDatabaseWriter::writeClassesOfService()
{
    for (const ClassOfServicePlan& cos : m_network.classesOfService) {
        // Plan entries of other servers are skipped, as in every per-server section below.
        if (cos.server != m_server.name)
            continue;
        m_rows.insert(QStringLiteral("Cos"),
                      {{QStringLiteral("CosObjectId"), id(ObjectKind::ClassOfService, cos.alias)},
                       {QStringLiteral("Alias"), cos.alias},
                       {QStringLiteral("TextName"), cos.textName},
                       {QStringLiteral("Uid"), cos.alias},
                       {QStringLiteral("Undeletable"), cos.undeletable},
                       {QStringLiteral("ListInDirectoryStatus"), cos.listInDirectoryStatus},
                       {QStringLiteral("MaxMsgLen"), 300},
                       {QStringLiteral("MaxGreetingLen"), 90},
                       {QStringLiteral("CanRecordName"), true}});
    }
}

// A template's call handler belongs to no one (AdministratorObjectId Null); its
// notification settings hang on the template itself.
void ServerDatabaseWriter::writeTemplates()
{
    for (const TemplatePlan& subscriberTemplate : m_network.templates) {
        if (subscriberTemplate.server != m_server.name)
            continue;
        // The template and its call handler get ids of different kinds built from the same alias,
        // so they do not clash.
        const QString templateId = id(ObjectKind::Template, subscriberTemplate.alias);
        const QString handlerId = id(ObjectKind::TemplateCallHandler, subscriberTemplate.alias);
        m_rows.insert(
            QStringLiteral("SubscriberTemplate"),
            {{QStringLiteral("SubscriberTemplateObjectId"), templateId},
             {QStringLiteral("Alias"), subscriberTemplate.alias},
             {QStringLiteral("TextName"), subscriberTemplate.textName},
             {QStringLiteral("CosObjectId"), id(ObjectKind::ClassOfService, subscriberTemplate.classOfService)},
             {QStringLiteral("CallHandlerObjectId"), handlerId},
             {QStringLiteral("Undeletable"), subscriberTemplate.undeletable},
             {QStringLiteral("ListInDirectory"), subscriberTemplate.listInDirectory},
             {QStringLiteral("AddressMode"), subscriberTemplate.addressMode},
             {QStringLiteral("ConversationName"), subscriberTemplate.conversation},
             {QStringLiteral("SwitchId"), 0}});
        // The template's handler sits at the "default" location with the all-hours schedule and
        // hangs up after a message.
        m_rows.insert(QStringLiteral("CallHandler"),
                      QList<ColumnValue>{{QStringLiteral("CallHandlerObjectId"), handlerId},
                                         {QStringLiteral("Alias"), subscriberTemplate.alias},
                                         {QStringLiteral("TextName"), subscriberTemplate.textName},
                                         {QStringLiteral("IsPrimary"), false},
                                         {QStringLiteral("Undeletable"), subscriberTemplate.undeletable},
                                         {QStringLiteral("LocationObjectId"), primaryLocation()},
                                         {QStringLiteral("ScheduleObjectId"), id(ObjectKind::Schedule, allHours)},
                                         {QStringLiteral("EditMsg"), true},
                                         {QStringLiteral("MaxMsgLen"), 300},
                                         {QStringLiteral("OneKeyDelay"), 1500},
                                         {QStringLiteral("SendUrgentMsg"), 0}}
                          + actionColumns(QStringLiteral("AfterMessage"), CallAction::hangUp()));
        // Of the handler choices only the key-zero lock comes from the template; the rest keep the
        // Choices defaults, and the handler has no extension.
        HandlerContents::Choices byTemplate;
        byTemplate.keyZeroLocked = subscriberTemplate.keyZeroLocked;
        m_contents.writeHandlerContents({handlerId, subscriberTemplate.alias, {}}, byTemplate);
        // Notifications hang on the template id, with an empty extension, switch 0 and the
        // template's indicator flag.
        m_contents.writeNotifications(templateId, {}, 0, subscriberTemplate.hasIndicator);
        // A template without a default list gets no membership row; with one, the row id is
        // derived from the template id, so each template has at most one.
        if (!subscriberTemplate.defaultList.isEmpty()) {
            const QString listId = id(ObjectKind::PublicList, subscriberTemplate.defaultList);
            m_rows.insert(
                QStringLiteral("DefaultDlistMembership"),
                {{QStringLiteral("DefaultDlistMembershipObjectId"), partId(templateId, QStringLiteral("defaultlist"))},
                 {QStringLiteral("ObjectId"), listId},
                 {QStringLiteral("ParentObjectId"), templateId}});
        }
    }
}

void ServerDatabaseWriter::writePublicLists()
{
    for (const PublicListPlan& list : m_network.publicLists) {
        if (list.server != m_server.name)
            continue;
        // The list id is keyed by alias; writeListMember rebuilds the same id from the list alias,
        // which is how members find their list.
        const QString listId = id(ObjectKind::PublicList, list.alias);
        m_rows.insert(QStringLiteral("SystemDList"),
                      {{QStringLiteral("SystemDListObjectId"), listId},
                       {QStringLiteral("Alias"), list.alias},
                       {QStringLiteral("DisplayName"), list.displayName},
                       {QStringLiteral("DirectoryId"), directoryId(m_server.name, ObjectKind::PublicList, list.alias)},
                       {QStringLiteral("LocationObjectId"), primaryLocation()},
                       {QStringLiteral("AdministratorObjectId"), id(ObjectKind::Subscriber, list.owner)},
                       {QStringLiteral("AdministratorObjectIdType"), SubscriberType}});
        // Lists without an extension get no DTMF access id row.
        if (!list.extension.isEmpty())
            writeExtension(listId, list.extension, PublicListType, true);
        // Members are looked up among this server's subscribers, so a member living on another
        // server, or an alias the plan does not have, throws a Failure.
        for (const QString& member : list.members)
            writeListMember(list.alias, ownSubscriber(member));
    }
}

void ServerDatabaseWriter::writeSubscribers()
{
    for (const SubscriberPlan& subscriber : m_network.subscribers)
        if (subscriber.server == m_server.name)
            writeSubscriber(subscriber);
}

// Every subscriber is a member of "allsubscribers" and of its template's default list.
void ServerDatabaseWriter::writeSubscriber(const SubscriberPlan& subscriber)
{
    // The template supplies the conversation, directory listing, address mode, default list and
    // key-zero lock used in this subscriber's rows.
    const TemplatePlan& from = m_network.templateOf(subscriber);
    const QString subscriberId = id(ObjectKind::Subscriber, subscriber.alias);
    // Only subscribers of type 1 get a mailbox DN and address type "EX"; for every other type
    // those columns are null.
    const bool full = subscriber.type == SubscriberType;
    // A subscriber without its own mail store takes the home server of this server's first mail
    // store; with no mail stores, value(0) yields a default MailStore and so an empty home server.
    const QString mailStore =
        subscriber.mailStore.isEmpty() ? m_server.mailStores.value(0).homeServer : subscriber.mailStore;
    m_rows.insert(
        QStringLiteral("Subscriber"),
        QList<ColumnValue>{
            {QStringLiteral("SubscriberObjectId"), subscriberId},
            {QStringLiteral("Alias"), subscriber.alias},
            {QStringLiteral("DisplayName"), subscriber.displayName},
            {QStringLiteral("FirstName"), subscriber.firstName},
            {QStringLiteral("LastName"), subscriber.lastName},
            {QStringLiteral("SubscriberType"), subscriber.type},
            {QStringLiteral("DirectoryId"), directoryId(m_server.name, ObjectKind::Subscriber, subscriber.alias)},
            {QStringLiteral("LocationObjectId"), id(ObjectKind::Location, subscriber.location)},
            {QStringLiteral("CallHandlerObjectId"), id(ObjectKind::PrimaryCallHandler, subscriber.alias)},
            {QStringLiteral("CosObjectId"), id(ObjectKind::ClassOfService, subscriber.classOfService)},
            {QStringLiteral("SmtpAddress"),
             subscriber.alias.toLower() + QLatin1Char('@') + m_server.name.toLower() + QStringLiteral(".example")},
            {QStringLiteral("MailboxDn"),
             full ? QVariant(QStringLiteral("/o=Demo/ou=%1/cn=Recipients/cn=%2").arg(m_server.name, subscriber.alias))
                  : QVariant()},
            {QStringLiteral("AddrType"), full ? QVariant(QStringLiteral("EX")) : QVariant()},
            {QStringLiteral("Uid"), subscriber.alias},
            {QStringLiteral("AddressByExtension"), 0},
            {QStringLiteral("RemoteAddress"), orNull(subscriber.remoteAddress)},
            {QStringLiteral("RemoteNodeId"), orNull(subscriber.remoteNodeId)},
            {QStringLiteral("LegacyMailbox"), orNull(subscriber.legacyMailbox)},
            {QStringLiteral("HomeServer"), orNull(mailStore)},
            {QStringLiteral("Undeletable"), subscriber.undeletable},
            {QStringLiteral("StreamPath"), subscriber.recorded ? QVariant(m_recordings.add(subscriberId)) : QVariant()},
            {QStringLiteral("SwitchId"), subscriber.switchId},
            {QStringLiteral("ConversationName"), from.conversation},
            {QStringLiteral("LastCallStatus"), 0},
            {QStringLiteral("ListInDirectory"), from.listInDirectory},
            {QStringLiteral("Language"), 1033},
            {QStringLiteral("AddressMode"), from.addressMode}}
            + actionColumns(QStringLiteral("Exit"), subscriber.exit.value_or(CallAction::hangUp())));
    writePrimaryCallHandler(subscriber, from);
    // Notifications use the subscriber's extension, switch and notification phone, with the
    // indicator flag always set.
    m_contents.writeNotifications(subscriberId, subscriber.extension, subscriber.switchId, true,
                                  subscriber.personal.notificationPhone);
    // The subscriber's own database also gets its GlobalSubscriber copy and its extensions; those
    // of other domain servers come from writeDomainSubscribers.
    writeGlobalSubscriber(subscriber);

    writeListMember(allSubscribers, subscriber);
    // The check avoids a second membership in allsubscribers, which would repeat the member row id
    // built in writeListMember.
    if (!from.defaultList.isEmpty() && from.defaultList != allSubscribers)
        writeListMember(from.defaultList, subscriber);
}

void ServerDatabaseWriter::writePrimaryCallHandler(const SubscriberPlan& subscriber, const TemplatePlan& from)
{
    const QString subscriberId = id(ObjectKind::Subscriber, subscriber.alias);
    // The handler id is keyed by the subscriber alias, matching the CallHandlerObjectId written in
    // the Subscriber row.
    const QString handlerId = id(ObjectKind::PrimaryCallHandler, subscriber.alias);
    m_rows.insert(
        QStringLiteral("CallHandler"),
        QList<ColumnValue>{
            {QStringLiteral("CallHandlerObjectId"), handlerId},
            {QStringLiteral("Alias"), subscriber.alias},
            {QStringLiteral("TextName"), subscriber.displayName},
            {QStringLiteral("IsPrimary"), true},
            {QStringLiteral("Undeletable"), subscriber.undeletable},
            {QStringLiteral("LocationObjectId"), id(ObjectKind::Location, subscriber.location)},
            {QStringLiteral("AdministratorObjectId"), subscriberId},
            {QStringLiteral("AdministratorObjectIdType"), SubscriberType},
            {QStringLiteral("RecipientObjectId"), subscriberId},
            {QStringLiteral("RecipientObjectIdType"), SubscriberType},
            {QStringLiteral("ScheduleObjectId"), id(ObjectKind::Schedule, allHours)},
            {QStringLiteral("StreamPath"), subscriber.recorded ? QVariant(m_recordings.add(handlerId)) : QVariant()},
            {QStringLiteral("EditMsg"), true},
            {QStringLiteral("MaxMsgLen"), subscriber.personal.maxMessageSeconds},
            {QStringLiteral("OneKeyDelay"), 1500},
            {QStringLiteral("SendUrgentMsg"), 0}}
            + actionColumns(QStringLiteral("AfterMessage"), subscriber.afterMessage.value_or(CallAction::hangUp())));
    // Keys, greeting, recording flag, transfer number and reprompts come from the subscriber; only
    // the key-zero lock comes from the template.
    m_contents.writeHandlerContents({handlerId, subscriber.alias, subscriber.extension},
                                    {from.keyZeroLocked, subscriber.keys, subscriber.standardGreeting,
                                     subscriber.recorded, subscriber.personal.transferNumber,
                                     subscriber.personal.greetingReprompts});
}

// The dialing domain's copy of a subscriber, with every extension it has.
void ServerDatabaseWriter::writeGlobalSubscriber(const SubscriberPlan& subscriber)
{
    // Ids and location use the subscriber's own server rather than m_server, so the same method
    // writes copies of other servers' subscribers.
    const QString subscriberId = objectId(subscriber.server, ObjectKind::Subscriber, subscriber.alias);
    m_rows.insert(
        QStringLiteral("GlobalSubscriber"),
        {{QStringLiteral("SubscriberObjectId"), subscriberId},
         {QStringLiteral("Alias"), subscriber.alias},
         {QStringLiteral("DirectoryId"), directoryId(subscriber.server, ObjectKind::Subscriber, subscriber.alias)},
         {QStringLiteral("DisplayName"), subscriber.displayName},
         {QStringLiteral("FirstName"), subscriber.firstName},
         {QStringLiteral("LastName"), subscriber.lastName},
         {QStringLiteral("IsSubscriber"), true},
         {QStringLiteral("SubscriberType"), subscriber.type},
         {QStringLiteral("HomeServer"), subscriber.server},
         {QStringLiteral("LocationObjectId"), objectId(subscriber.server, ObjectKind::Location, subscriber.location)},
         {QStringLiteral("RemoteAddress"), orNull(subscriber.remoteAddress)},
         {QStringLiteral("RemoteNodeId"), orNull(subscriber.remoteNodeId)},
         {QStringLiteral("LegacyMailbox"), orNull(subscriber.legacyMailbox)}});
    // The main extension is the primary DTMF access id; each alternate extension gets a
    // non-primary row under the same parent.
    writeExtension(subscriberId, subscriber.extension, SubscriberType, true);
    for (const QString& alternate : subscriber.alternateExtensions)
        writeExtension(subscriberId, alternate, SubscriberType, false);
}

void ServerDatabaseWriter::writeHandlers()
{
    for (const HandlerPlan& handler : m_network.handlers) {
        if (handler.server != m_server.name)
            continue;
        // Each kind goes to its own table: CallHandler, InterviewHandler or NameLookupHandler.
        switch (handler.kind) {
        case HandlerKind::Call:
            writeCallHandler(handler);
            break;
        case HandlerKind::Interview:
            writeInterviewHandler(handler);
            break;
        case HandlerKind::Directory:
            writeDirectoryHandler(handler);
            break;
        }
    }
}

void ServerDatabaseWriter::writeCallHandler(const HandlerPlan& handler)
{
    // The handler gets this server's "default" location, the all-hours schedule and a 300-second
    // message limit.
    const QString handlerId = id(ObjectKind::CallHandler, handler.alias);
    m_rows.insert(
        QStringLiteral("CallHandler"),
        QList<ColumnValue>{{QStringLiteral("CallHandlerObjectId"), handlerId},
                           {QStringLiteral("Alias"), handler.alias},
                           {QStringLiteral("TextName"), handler.textName},
                           {QStringLiteral("IsPrimary"), false},
                           {QStringLiteral("Undeletable"), handler.undeletable},
                           {QStringLiteral("LocationObjectId"), primaryLocation()},
                           {QStringLiteral("AdministratorObjectId"), id(ObjectKind::Subscriber, handler.owner)},
                           {QStringLiteral("AdministratorObjectIdType"), SubscriberType},
                           {QStringLiteral("RecipientObjectId"), id(ObjectKind::Subscriber, handler.recipient)},
                           {QStringLiteral("RecipientObjectIdType"), SubscriberType},
                           {QStringLiteral("ScheduleObjectId"), id(ObjectKind::Schedule, allHours)},
                           {QStringLiteral("EditMsg"), true},
                           {QStringLiteral("MaxMsgLen"), 300},
                           {QStringLiteral("OneKeyDelay"), 1500},
                           {QStringLiteral("SendUrgentMsg"), 0}}
            + actionColumns(QStringLiteral("AfterMessage"), handler.next.value_or(CallAction::hangUp())));
    // Contents get the default Choices; only the id, alias and extension come from the handler.
    m_contents.writeHandlerContents({handlerId, handler.alias, handler.extension}, {});
    // A handler without an extension gets no DTMF access id row.
    if (!handler.extension.isEmpty())
        writeExtension(handlerId, handler.extension, CallHandlerType, true);
}

void ServerDatabaseWriter::writeInterviewHandler(const HandlerPlan& handler)
{
    // Interview handlers get no schedule, message settings or handler contents, only the
    // after-message action.
    const QString handlerId = id(ObjectKind::InterviewHandler, handler.alias);
    m_rows.insert(
        QStringLiteral("InterviewHandler"),
        QList<ColumnValue>{{QStringLiteral("InterviewHandlerObjectId"), handlerId},
                           {QStringLiteral("Alias"), handler.alias},
                           {QStringLiteral("TextName"), handler.textName},
                           {QStringLiteral("Undeletable"), handler.undeletable},
                           {QStringLiteral("LocationObjectId"), primaryLocation()},
                           {QStringLiteral("AdministratorObjectId"), id(ObjectKind::Subscriber, handler.owner)},
                           {QStringLiteral("AdministratorObjectIdType"), SubscriberType},
                           {QStringLiteral("RecipientObjectId"), id(ObjectKind::Subscriber, handler.recipient)},
                           {QStringLiteral("RecipientObjectIdType"), SubscriberType}}
            + actionColumns(QStringLiteral("AfterMessage"), handler.next.value_or(CallAction::hangUp())));
    if (!handler.extension.isEmpty())
        writeExtension(handlerId, handler.extension, InterviewHandlerType, true);
}

void ServerDatabaseWriter::writeDirectoryHandler(const HandlerPlan& handler)
{
    // Directory handlers have an administrator but no recipient, and their action fills the Exit
    // columns rather than AfterMessage.
    const QString handlerId = id(ObjectKind::DirectoryHandler, handler.alias);
    m_rows.insert(
        QStringLiteral("NameLookupHandler"),
        QList<ColumnValue>{{QStringLiteral("NameLookupHandlerObjectId"), handlerId},
                           {QStringLiteral("Alias"), handler.alias},
                           {QStringLiteral("TextName"), handler.textName},
                           {QStringLiteral("Undeletable"), handler.undeletable},
                           {QStringLiteral("LocationObjectId"), primaryLocation()},
                           {QStringLiteral("AdministratorObjectId"), id(ObjectKind::Subscriber, handler.owner)},
                           {QStringLiteral("AdministratorObjectIdType"), SubscriberType}}
            + actionColumns(QStringLiteral("Exit"), handler.next.value_or(CallAction::hangUp())));
    if (!handler.extension.isEmpty())
        writeExtension(handlerId, handler.extension, DirectoryHandlerType, true);
}

void ServerDatabaseWriter::writePrivateLists()
{
    for (const PrivateListPlan& list : m_network.privateLists) {
        if (list.server != m_server.name)
            continue;
        // The owner must be one of this server's subscribers, found case-insensitively; otherwise
        // a Failure is thrown before any row is written.
        const SubscriberPlan& owner = ownSubscriber(list.owner);
        // Keying by owner and alias lets two owners each have a list with the same alias: owner
        // "ann" and list "team" give id(PrivateList, "ann/team") and Uid "ann-team".
        const QString listId = id(ObjectKind::PrivateList, list.owner + QLatin1Char('/') + list.alias);
        m_rows.insert(QStringLiteral("PersonalDList"),
                      {{QStringLiteral("PersonalDlistObjectId"), listId},
                       {QStringLiteral("ObjectId"), partId(listId, QStringLiteral("object"))},
                       {QStringLiteral("Alias"), list.alias},
                       {QStringLiteral("DisplayName"), list.displayName},
                       {QStringLiteral("DtmfName"), orNull(list.dtmfName)},
                       {QStringLiteral("StreamPath"), owner.recorded ? QVariant(m_recordings.add(listId)) : QVariant()},
                       {QStringLiteral("ParentAlias"), owner.alias},
                       {QStringLiteral("ParentObjectId"), id(ObjectKind::Subscriber, owner.alias)},
                       {QStringLiteral("ParentObjectIdType"), SubscriberType},
                       {QStringLiteral("Uid"), owner.alias + QLatin1Char('-') + list.alias},
                       {QStringLiteral("ObjectType"), PrivateListType}});
        // Member ids and types are copied as the plan gives them, without a lookup; each member
        // row id is derived from the list id and member id.
        for (const PrivateListMember& member : list.members)
            m_rows.insert(
                QStringLiteral("PersonalDlistMember"),
                {{QStringLiteral("PersonalDlistMemberObjectId"), partId(listId, QStringLiteral("member/") + member.id)},
                 {QStringLiteral("ParentObjectId"), listId},
                 {QStringLiteral("ParentAlias"), list.alias},
                 {QStringLiteral("ParentObjectIdType"), PrivateListType},
                 {QStringLiteral("ObjectId"), member.id},
                 {QStringLiteral("ObjectType"), member.type},
                 {QStringLiteral("Uid"), member.alias},
                 {QStringLiteral("DisplayName"), member.displayName},
                 {QStringLiteral("Alias"), member.alias}});
    }
}

void ServerDatabaseWriter::writeRoutingRules()
{
    for (const RoutingRulePlan& rule : m_network.routingRules) {
        if (rule.server != m_server.name)
            continue;
        m_rows.insert(QStringLiteral("RoutingRule"),
                      {{QStringLiteral("RoutingRuleObjectId"), id(ObjectKind::RoutingRule, rule.displayName)},
                       {QStringLiteral("DisplayName"), rule.displayName},
                       {QStringLiteral("Action"), rule.action.action},
                       {QStringLiteral("ActionObjectHeader"), orNull(rule.action.conversation)},
                       {QStringLiteral("ActionObjectType"), orNull(rule.action.targetType)},
                       {QStringLiteral("ActionObjectId"), orNull(rule.action.targetId)}});
    }
}

void ServerDatabaseWriter::writeAgencies()
{
    for (const AgencyPlan& agency : m_network.agencies) {
        if (agency.server != m_server.name)
            continue;
        const QString agencyId = id(ObjectKind::Agency, agency.name);
        // Derived names: agency "North" points at class of service and template "North-Admin" for
        // administrators and "North-Client" for clients.
        const QString administrators = agency.name + QStringLiteral("-Admin");
        const QString clients = agency.name + QStringLiteral("-Client");
        m_rows.insert(QStringLiteral("Agency"),
                      {{QStringLiteral("AgencyObjectId"), agencyId},
                       {QStringLiteral("TextName"), agency.name},
                       {QStringLiteral("AdministratorCOSObjectId"), id(ObjectKind::ClassOfService, administrators)},
                       {QStringLiteral("AdministratorTemplateObjectId"), id(ObjectKind::Template, administrators)},
                       {QStringLiteral("ClientCOSObjectId"), id(ObjectKind::ClassOfService, clients)},
                       {QStringLiteral("ClientTemplateObjectId"), id(ObjectKind::Template, clients)}});
        // One row per extension range, with an id derived from the agency id and the range's first
        // extension.
        for (const auto& [first, last] : agency.extensionRanges)
            m_rows.insert(QStringLiteral("AgencyExtensionRange"), {{QStringLiteral("AgencyExtensionRangeObjectId"),
                                                                    partId(agencyId, QStringLiteral("range/") + first)},
                                                                   {QStringLiteral("AgencyObjectId"), agencyId},
                                                                   {QStringLiteral("MinExtensionNumber"), first},
                                                                   {QStringLiteral("MaxExtensionNumber"), last}});
    }
}

void ServerDatabaseWriter::writeDomainSubscribers()
{
    // Collects the other servers of this server's dialing domain; this server's own subscribers
    // are already copied in writeSubscriber.
    QSet<QString> others;
    for (const ServerPlan& server : m_network.domainOf(m_server.name))
        if (server.name != m_server.name)
            others.insert(server.name);
    // A server alone in its dialing domain gets no copies of other subscribers.
    if (others.isEmpty())
        return;
    // Each subscriber of the other domain servers gets a GlobalSubscriber row with its extensions
    // in this database.
    for (const SubscriberPlan& subscriber : m_network.subscribers)
        if (others.contains(subscriber.server))
            writeGlobalSubscriber(subscriber);
}

void ServerDatabaseWriter::writeListMember(const QString& listAlias, const SubscriberPlan& member)
{
    // Ids are rebuilt from the list alias and the subscriber alias, and the row id combines both,
    // so a second membership of the same subscriber in the same list repeats the row id.
    const QString listId = id(ObjectKind::PublicList, listAlias);
    const QString memberId = id(ObjectKind::Subscriber, member.alias);
    m_rows.insert(QStringLiteral("SystemDlistMember"),
                  {{QStringLiteral("SystemDlistMemberObjectId"), partId(listId, QStringLiteral("member/") + memberId)},
                   {QStringLiteral("ObjectId"), memberId},
                   {QStringLiteral("ObjectType"), SubscriberType},
                   {QStringLiteral("DirectoryId"), directoryId(m_server.name, ObjectKind::Subscriber, member.alias)},
                   {QStringLiteral("ParentObjectId"), listId},
                   {QStringLiteral("ParentObjectIdType"), PublicListType},
                   {QStringLiteral("ParentAlias"), listAlias},
                   {QStringLiteral("ParentDirectoryId"), directoryId(m_server.name, ObjectKind::PublicList, listAlias)},
                   {QStringLiteral("Alias"), member.alias},
                   {QStringLiteral("DisplayName"), member.displayName}});
}

// Shared by locations, public lists, subscribers and handlers; parentType is one of the ParentType
// numbers and primary marks the main access id.
void ServerDatabaseWriter::writeExtension(const QString& parentId, const QString& extension, int parentType,
                                          bool primary)
{
    m_rows.insert(QStringLiteral("DtmfAccessId"),
                  {{QStringLiteral("DtmfAccessIdObjectId"), partId(parentId, QStringLiteral("extension/") + extension)},
                   {QStringLiteral("DtmfAccessId"), extension},
                   {QStringLiteral("ParentObjectId"), parentId},
                   {QStringLiteral("ParentObjectIdType"), parentType},
                   {QStringLiteral("IsPrimaryId"), primary}});
}

// The id of this server's location with alias "default", used by templates, public lists and
// non-primary handlers.
QString ServerDatabaseWriter::primaryLocation() const
{
    return id(ObjectKind::Location, QStringLiteral("default"));
}

// Looks up a subscriber of this server by alias, ignoring case; an alias not indexed by the
// constructor throws a Failure that names the alias and this server.
const SubscriberPlan& ServerDatabaseWriter::ownSubscriber(const QString& alias) const
{
    const SubscriberPlan* subscriber = m_ownSubscribers.value(alias.toLower());
    if (!subscriber)
        throw Failure(
            unspecifiedFailureNumber,
            QStringLiteral("The network names %1 on %2, which it does not describe.").arg(alias, m_server.name));
    return *subscriber;
}

} // namespace talvo::server::demo
