/*
 * Builds the small seed network: TALVO1 and TALVO2 in dialing domain East, TALVO3 in West, and
 * TALVO9 outside any domain and without a database. seedNetwork sets the servers, the on-box and
 * start server and the locations, and then fills each server in turn. Each server is filled by
 * adding its standard objects through addServerStandards and then its own subscribers, handlers
 * and lists. The local helpers only fill plan structs, and objects point at one another by alias
 * or by the id that objectId returns for a server, kind and alias. TALVO1 holds the move and
 * delete example, with references of every kind, and its two agencies.
 */
#include "server/demo/SeedNetwork.h"

#include "server/demo/DemoIds.h"

namespace talvo::server::demo {
namespace {

const QString talvo1 = QStringLiteral("TALVO1");
const QString talvo2 = QStringLiteral("TALVO2");
const QString talvo3 = QStringLiteral("TALVO3");
// Listed among the servers but given no objects, since its plan has no database.
const QString talvo9 = QStringLiteral("TALVO9");
// The alias addServerStandards gives each server's administrator; the TALVO2 and TALVO3 handlers
// use it as owner and recipient.
const QString administrator = QStringLiteral("eadmin");

SubscriberPlan person(const QString& server, const QString& alias, const QString& displayName, int type,
                      const QString& extension)
{
    // Splits the display name at its first space: "Alice Smith" gives Alice and Smith, "Mary Ann
    // Lee" gives Mary and "Ann Lee", and a name without a space leaves the last name empty. All
    // other fields keep the SubscriberPlan defaults.
    SubscriberPlan subscriber;
    subscriber.server = server;
    subscriber.alias = alias;
    subscriber.displayName = displayName;
    subscriber.firstName = displayName.section(QLatin1Char(' '), 0, 0);
    subscriber.lastName = displayName.section(QLatin1Char(' '), 1);
    subscriber.type = type;
    subscriber.extension = extension;
    return subscriber;
}

SubscriberPlan contact(const QString& server, const QString& alias, const QString& displayName, int type,
                       const QString& extension, const QString& location, const QString& remoteAddress = {})
{
    // A person placed at a given location, with an optional remote address; nothing else differs
    // from person.
    SubscriberPlan subscriber = person(server, alias, displayName, type, extension);
    subscriber.location = location;
    subscriber.remoteAddress = remoteAddress;
    return subscriber;
}

SubscriberPlan agencyMember(const QString& alias, const QString& displayName, const QString& extension,
                            const QString& side)
{
    // Agency members always live on TALVO1 with type 1. Their class of service and template are
    // the side alias, such as North-Client, that addAgency creates.
    SubscriberPlan subscriber = person(talvo1, alias, displayName, 1, extension);
    subscriber.classOfService = side;
    subscriber.templateAlias = side;
    return subscriber;
}

LocationPlan location(const QString& server, const QString& alias, const QString& textName, const QString& extension,
                      std::optional<int> destinationType = std::nullopt, const QString& remoteNodeId = {})
{
    // Leaving destinationType empty marks the server's primary location; the remote node id is
    // empty unless given.
    return {server, alias, textName, extension, destinationType, remoteNodeId};
}

CallAction toHandler(const QString& server, ObjectKind kind, const QString& alias, const QString& conversation)
{
    // Interview and directory handlers get their own target types, and every other kind,
    // PrimaryCallHandler included, counts as a call handler.
    const int type = kind == ObjectKind::InterviewHandler   ? CallAction::InterviewHandler
                     : kind == ObjectKind::DirectoryHandler ? CallAction::DirectoryHandler
                                                            : CallAction::CallHandler;
    return CallAction::sendTo(conversation, objectId(server, kind, alias), type);
}

HandlerPlan handler(HandlerKind kind, const QString& server, const QString& alias, const QString& textName,
                    const QString& extension, const QString& owner, const CallAction& next)
{
    // Directory handlers get an empty recipient, while call and interview handlers use the owner
    // as recipient too; undeletable keeps its default, false.
    return {kind, server, alias, textName, extension, owner, kind == HandlerKind::Directory ? QString() : owner, next};
}

void addLocations(NetworkPlan& network)
{
    // Every server has a default location without a destination type. Each other location carries
    // a destination type, and only bridgelab has a remote node id, which the bridge contact
    // repeats.
    network.locations = {
        location(talvo1, QStringLiteral("default"), QStringLiteral("TALVO1 Primary"), QStringLiteral("100")),
        location(talvo1, QStringLiteral("legacysite"), QStringLiteral("Legacy Talvo Site"), QStringLiteral("401"), 1),
        location(talvo1, QStringLiteral("partnersmtp"), QStringLiteral("Partner Mail"), QStringLiteral("402"), 2),
        location(talvo1, QStringLiteral("amiseast"), QStringLiteral("East AMIS"), QStringLiteral("403"), 5),
        location(talvo1, QStringLiteral("bridgelab"), QStringLiteral("Lab"), QStringLiteral("404"), 7,
                 QStringLiteral("12345")),
        location(talvo1, QStringLiteral("vpimbranch"), QStringLiteral("Branch VPIM"), QStringLiteral("405"), 8),
        location(talvo1, QStringLiteral("trustedpartner"), QStringLiteral("Trusted Partner"), QStringLiteral("406"), 9),
        location(talvo1, QStringLiteral("pellangw"), QStringLiteral("Pellan Gateway"), QStringLiteral("407"), 10),
        location(talvo2, QStringLiteral("default"), QStringLiteral("TALVO2 Primary"), QStringLiteral("200")),
        location(talvo2, QStringLiteral("amisbranch"), QStringLiteral("Branch AMIS"), QStringLiteral("409"), 5),
        location(talvo3, QStringLiteral("default"), QStringLiteral("TALVO3 Primary"), QStringLiteral("300")),
        location(talvo3, QStringLiteral("vpimwest"), QStringLiteral("West VPIM"), QStringLiteral("410"), 8),
        location(talvo9, QStringLiteral("default"), QStringLiteral("TALVO9 Primary"), QStringLiteral("900")),
    };
}

// The full move and delete example: every kind of reference the move and the delete
// hand over points at or away from asmith.
SubscriberPlan aliceSmith()
{
    // Type 1 at extension 1001, with two alternate extensions and recordings on the share.
    SubscriberPlan alice =
        person(talvo1, QStringLiteral("asmith"), QStringLiteral("Alice Smith"), 1, QStringLiteral("1001"));
    alice.alternateExtensions = {QStringLiteral("1901"), QStringLiteral("1902")};
    alice.recorded = true;
    // Keys 1 to 5 reach a standard call handler, a TALVO1 call handler, the standard directory,
    // the survey interview handler and bjones's primary call handler, so each target type appears
    // once.
    alice.keys = {
        {QStringLiteral("1"),
         toHandler(talvo1, ObjectKind::CallHandler, QStringLiteral("operatorch"), QStringLiteral("PHTransfer"))},
        {QStringLiteral("2"),
         toHandler(talvo1, ObjectKind::CallHandler, QStringLiteral("supportch"), QStringLiteral("PHGreeting"))},
        {QStringLiteral("3"),
         toHandler(talvo1, ObjectKind::DirectoryHandler, QStringLiteral("directorybylastname"), QStringLiteral("AD"))},
        {QStringLiteral("4"),
         toHandler(talvo1, ObjectKind::InterviewHandler, QStringLiteral("surveyih"), QStringLiteral("CHInterview"))},
        {QStringLiteral("5"),
         toHandler(talvo1, ObjectKind::PrimaryCallHandler, QStringLiteral("bjones"), QStringLiteral("PHTransfer"))},
    };
    // Greeting, after-message and exit point at three different call handlers: one of this
    // server's own and two standard ones.
    alice.standardGreeting =
        toHandler(talvo1, ObjectKind::CallHandler, QStringLiteral("salesch"), QStringLiteral("PHGreeting"));
    alice.afterMessage =
        toHandler(talvo1, ObjectKind::CallHandler, QStringLiteral("openinggreetingch"), QStringLiteral("PHGreeting"));
    alice.exit = toHandler(talvo1, ObjectKind::CallHandler, QStringLiteral("goodbyech"), QStringLiteral("PHGreeting"));
    // In field order this sets a 600-second message limit, an alternate transfer number, 2
    // greeting reprompts and a work phone number, each differing from the PersonalSettings
    // defaults.
    alice.personal = {600, QStringLiteral("5551001"), 2, QStringLiteral("5550100")};
    return alice;
}

void addTalvo1(NetworkPlan& network)
{
    // Standards go first, so eadmin and the standard templates, lists and handlers precede
    // TALVO1's own entries in each list.
    network.addServerStandards(talvo1, QStringLiteral("1098"));
    // North has two extension ranges, 5000-5049 and 5050-5099, and South one, 5100-5199. The North
    // members below, at 5001, 5002 and 5050, fall within North's ranges.
    network.addAgency(
        {talvo1,
         QStringLiteral("North"),
         {{QStringLiteral("5000"), QStringLiteral("5049")}, {QStringLiteral("5050"), QStringLiteral("5099")}}});
    network.addAgency({talvo1, QStringLiteral("South"), {{QStringLiteral("5100"), QStringLiteral("5199")}}});

    SubscriberPlan bob =
        person(talvo1, QStringLiteral("bjones"), QStringLiteral("Bob Jones"), 1, QStringLiteral("1002"));
    // Bob names MAIL02, the home server of TALVO1's second mail store; every other subscriber
    // leaves the store empty.
    bob.mailStore = QStringLiteral("MAIL02");
    SubscriberPlan carl = person(talvo1, QStringLiteral("clee"), QStringLiteral("Carl Lee"), 1, QStringLiteral("1003"));
    carl.legacyMailbox = QStringLiteral("5550100");
    // The bridge contact, type 7, sits at bridgelab, whose destination type is also 7. It carries
    // that location's remote node id 12345 and a legacy mailbox.
    SubscriberPlan partner = contact(talvo1, QStringLiteral("bpartner"), QStringLiteral("Bridge Partner"), 7,
                                     QStringLiteral("1010"), QStringLiteral("bridgelab"));
    partner.remoteNodeId = QStringLiteral("12345");
    partner.legacyMailbox = QStringLiteral("5550001");
    SubscriberPlan example =
        person(talvo1, QStringLiteral("esubscriber"), QStringLiteral("Example Subscriber"), 1, QStringLiteral("1099"));

    // Contacts of types 5, 7, 8 and 9 sit at the location whose destination type equals their
    // type. Types 2 and 10, and the type 3 person, stay at the default location. The list ends
    // with TALVO1's agency members, and the administrator is already added by the standards.
    network.subscribers += {
        aliceSmith(),
        bob,
        carl,
        person(talvo1, QStringLiteral("dfox"), QStringLiteral("Dana Fox"), 1, QStringLiteral("1004")),
        person(talvo1, QStringLiteral("gking"), QStringLiteral("Gil King"), 1, QStringLiteral("1005")),
        partner,
        contact(talvo1, QStringLiteral("amiscontact"), QStringLiteral("AMIS Contact"), 5, QStringLiteral("1011"),
                QStringLiteral("amiseast"), QStringLiteral("AMIS:403_5551234")),
        contact(talvo1, QStringLiteral("inetcontact"), QStringLiteral("Internet Contact"), 2, QStringLiteral("1012"),
                QStringLiteral("default"), QStringLiteral("SMTP:inetcontact@partner.example")),
        person(talvo1, QStringLiteral("dominouser"), QStringLiteral("Domino User"), 3, QStringLiteral("1013")),
        contact(talvo1, QStringLiteral("vpimcontact"), QStringLiteral("VPIM Contact"), 8, QStringLiteral("1014"),
                QStringLiteral("vpimbranch"), QStringLiteral("VPIM:vpimcontact@branch.example")),
        contact(talvo1, QStringLiteral("trustedcontact"), QStringLiteral("Trusted Contact"), 9, QStringLiteral("1015"),
                QStringLiteral("trustedpartner"), QStringLiteral("SMTP:trustedcontact@trusted.example")),
        person(talvo1, QStringLiteral("pellancontact"), QStringLiteral("Pellan Contact"), 10, QStringLiteral("1016")),
        person(talvo1, QStringLiteral("KOBAR_relay"), QStringLiteral("Kobar Relay"), 10, QStringLiteral("1017")),
        person(talvo1, QStringLiteral("KOBARX"), QStringLiteral("Kobar X"), 10, QStringLiteral("1018")),
        example,
        agencyMember(QStringLiteral("nclient1"), QStringLiteral("North Client 1"), QStringLiteral("5001"),
                     QStringLiteral("North-Client")),
        agencyMember(QStringLiteral("nclient2"), QStringLiteral("North Client 2"), QStringLiteral("5002"),
                     QStringLiteral("North-Client")),
        agencyMember(QStringLiteral("nadmin"), QStringLiteral("North Admin"), QStringLiteral("5050"),
                     QStringLiteral("North-Admin")),
    };

    const QString alice = QStringLiteral("asmith");
    // Sends callers to Alice's primary call handler; several handlers below share it, so asmith is
    // the target of references from many kinds of object.
    const CallAction toAlice = toHandler(talvo1, ObjectKind::PrimaryCallHandler, alice, QStringLiteral("PHGreeting"));
    // Alice owns every handler here except supportch, which bjones owns. Sales falls back to the
    // standard operator by transfer, and the others lead to Alice.
    network.handlers += {
        handler(HandlerKind::Call, talvo1, QStringLiteral("salesch"), QStringLiteral("Sales"), QStringLiteral("500"),
                alice,
                toHandler(talvo1, ObjectKind::CallHandler, QStringLiteral("operatorch"), QStringLiteral("PHTransfer"))),
        handler(HandlerKind::Call, talvo1, QStringLiteral("supportch"), QStringLiteral("Support"),
                QStringLiteral("501"), QStringLiteral("bjones"), toAlice),
        handler(HandlerKind::Interview, talvo1, QStringLiteral("surveyih"), QStringLiteral("Customer Survey"),
                QStringLiteral("600"), alice, toAlice),
        handler(HandlerKind::Directory, talvo1, QStringLiteral("directorybyfirstname"),
                QStringLiteral("Directory by First Name"), QStringLiteral("700"), alice,
                toHandler(talvo1, ObjectKind::PrimaryCallHandler, alice, QStringLiteral("PHTransfer"))),
    };
    // Owned by asmith, with asmith and bjones as explicit members besides the members its template
    // default list brings.
    network.publicLists.append({talvo1,
                                QStringLiteral("salesteam"),
                                QStringLiteral("Sales Team"),
                                QStringLiteral("800"),
                                alice,
                                {alice, QStringLiteral("bjones")}});
    // Alice's private list holds one member of each kind: a local subscriber, cwhite on TALVO2, a
    // public list and a call handler. Each member is given with its id, target type, alias and
    // display name.
    network.privateLists.append({talvo1,
                                 alice,
                                 QStringLiteral("Team"),
                                 QStringLiteral("Team"),
                                 QStringLiteral("8326"),
                                 {{objectId(talvo1, ObjectKind::Subscriber, QStringLiteral("bjones")),
                                   CallAction::Subscriber, QStringLiteral("bjones"), QStringLiteral("Bob Jones")},
                                  {objectId(talvo2, ObjectKind::Subscriber, QStringLiteral("cwhite")),
                                   CallAction::Subscriber, QStringLiteral("cwhite"), QStringLiteral("Carol White")},
                                  {objectId(talvo1, ObjectKind::PublicList, QStringLiteral("salesteam")),
                                   CallAction::PublicList, QStringLiteral("salesteam"), QStringLiteral("Sales Team")},
                                  {objectId(talvo1, ObjectKind::CallHandler, QStringLiteral("salesch")),
                                   CallAction::CallHandler, QStringLiteral("salesch"), QStringLiteral("Sales")}}});
    // Both rules point into the example: one transfers to Alice's primary call handler and one
    // sends to the Sales greeting.
    network.routingRules += {
        {talvo1, QStringLiteral("VIP Line"),
         toHandler(talvo1, ObjectKind::PrimaryCallHandler, alice, QStringLiteral("PHTransfer"))},
        {talvo1, QStringLiteral("After Hours"),
         toHandler(talvo1, ObjectKind::CallHandler, QStringLiteral("salesch"), QStringLiteral("PHGreeting"))},
    };
}

// The move destination of the dialing domain East.
void addTalvo2(NetworkPlan& network)
{
    // TALVO2's administrator gets extension 2098, within this server's 2xxx numbering.
    network.addServerStandards(talvo2, QStringLiteral("2098"));
    // A second default for subscribers, and two classes of service of one name.
    network.classesOfService += {
        {talvo2, QStringLiteral("nightshift"), QStringLiteral("Default Subscriber Night Shift"), false},
        {talvo2, QStringLiteral("salesstaff"), QStringLiteral("Sales Staff"), false},
        {talvo2, QStringLiteral("salesstaffnew"), QStringLiteral("Sales Staff"), false},
    };
    // Dan differs from the defaults only in switch id 1; every other subscriber keeps 0.
    SubscriberPlan dan =
        person(talvo2, QStringLiteral("dgreen"), QStringLiteral("Dan Green"), 1, QStringLiteral("2002"));
    dan.switchId = 1;
    // The AMIS branch contact, type 5, sits at amisbranch, TALVO2's only location with destination
    // type 5.
    network.subscribers += {
        person(talvo2, QStringLiteral("cwhite"), QStringLiteral("Carol White"), 1, QStringLiteral("2001")),
        dan,
        contact(talvo2, QStringLiteral("amisbranchcontact"), QStringLiteral("AMIS Branch Contact"), 5,
                QStringLiteral("2010"), QStringLiteral("amisbranch"), QStringLiteral("AMIS:409_5552010")),
    };
    // All TALVO2 handlers are owned by its eadmin and go to this server's own standard goodbye
    // handler after a message.
    const CallAction toGoodbye =
        toHandler(talvo2, ObjectKind::CallHandler, QStringLiteral("goodbyech"), QStringLiteral("PHGreeting"));
    network.handlers += {
        handler(HandlerKind::Call, talvo2, QStringLiteral("helpdeskch"), QStringLiteral("Help Desk"),
                QStringLiteral("510"), administrator, toGoodbye),
        handler(HandlerKind::Call, talvo2, QStringLiteral("visitorsdeskch"), QStringLiteral("Visitor's Desk"),
                QStringLiteral("511"), administrator, toGoodbye),
        handler(HandlerKind::Interview, talvo2, QStringLiteral("feedbackih"), QStringLiteral("Feedback"),
                QStringLiteral("610"), administrator, toGoodbye),
    };
}

// The only server of the dialing domain West.
void addTalvo3(NetworkPlan& network)
{
    // TALVO3 has only the standard classes of service and templates, and its administrator takes
    // extension 3098.
    network.addServerStandards(talvo3, QStringLiteral("3098"));
    network.subscribers += {
        person(talvo3, QStringLiteral("ewest"), QStringLiteral("Erin West"), 1, QStringLiteral("3001")),
        person(talvo3, QStringLiteral("fwest"), QStringLiteral("Frank West"), 1, QStringLiteral("3002")),
    };
    // West's one extra handler, owned by eadmin, goes to TALVO3's own goodbye handler after a
    // message.
    network.handlers.append(
        handler(HandlerKind::Call, talvo3, QStringLiteral("westreceptionch"), QStringLiteral("West Reception"),
                QStringLiteral("520"), administrator,
                toHandler(talvo3, ObjectKind::CallHandler, QStringLiteral("goodbyech"), QStringLiteral("PHGreeting"))));
}

} // namespace

NetworkPlan seedNetwork()
{
    // The fields are given in order: name, dialing domain, schema major and minor version,
    // directory connector and mail stores. TALVO1 leads East, so it is that domain's primary, and
    // TALVO2 and TALVO3 run older minor versions. TALVO9 leaves the domain, connector and stores
    // empty and sets hasDatabase to false.
    NetworkPlan network;
    network.servers = {
        {talvo1,
         QStringLiteral("East"),
         3,
         12,
         QStringLiteral("KvDirAD.KvConnAD.1"),
         {{QStringLiteral("MAIL01 Store"), QStringLiteral("MAIL01")},
          {QStringLiteral("MAIL02 Store"), QStringLiteral("MAIL02")}}},
        {talvo2,
         QStringLiteral("East"),
         3,
         10,
         QStringLiteral("KvDirAD.KvConnAD.1"),
         {{QStringLiteral("MAIL01 Store"), QStringLiteral("MAIL01")}}},
        {talvo3,
         QStringLiteral("West"),
         3,
         11,
         QStringLiteral("KvDirEx55.KvConnEx55.1"),
         {{QStringLiteral("MAIL03 Store"), QStringLiteral("MAIL03")}}},
        {talvo9, {}, 3, 12, {}, {}, false},
    };
    // TALVO1 keeps the root path and sync log and is also the server connected to first.
    network.onBoxServer = talvo1;
    network.startServer = talvo1;
    // addLocations assigns the whole location list, and the calls after it only append
    // subscribers, handlers, lists, rules and agencies.
    addLocations(network);
    // Each add function starts with its server's standards, so a server's eadmin precedes its
    // other subscribers.
    addTalvo1(network);
    addTalvo2(network);
    addTalvo3(network);
    return network;
}

} // namespace talvo::server::demo
