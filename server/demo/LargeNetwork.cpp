/*
 * Generates a large NetworkPlan: twenty servers over three dialing domains, each with eight
 * locations and its standard objects, and the requested number of subscribers spread over the
 * servers in ascending runs. Each subscriber's name, alias, extension and type are derived from
 * its index alone, with type proportions set per hundred. Contacts are placed at the location of
 * their kind and get a remote address, a node or a mailbox. The same count always yields the same
 * plan.
 */
#include "server/demo/LargeNetwork.h"

#include <algorithm>
#include <array>

namespace talvo::server::demo {
namespace {

struct Domain {
    const char* name;
    int servers;
};
constexpr std::array<Domain, 3> domains = {{{"East", 8}, {"West", 7}, {"Central", 5}}};
constexpr int serverCount = 20;
// largeNetwork uses serverCount both to reserve space and to spread subscribers, so the sizes of
// the domains must add up to it.
static_assert(domains[0].servers + domains[1].servers + domains[2].servers == serverCount);

// The locations of every server: alias, type (0 for the primary location) and name.
struct LocationKind {
    const char* alias;
    int type;
    const char* name;
};
// The order matters: a kind's index is the last digit of its location extension, and index 0 must
// be the primary location, which locationKindOf returns for types up to 3.
constexpr std::array<LocationKind, 8> locationKinds = {{{"default", 0, "Primary"},
                                                        {"amis", 5, "AMIS"},
                                                        {"bridge", 7, "Bridge"},
                                                        {"vpim", 8, "VPIM"},
                                                        {"trusted", 9, "Trusted Partner"},
                                                        {"pellan", 10, "Pellan Gateway"},
                                                        {"smtp", 2, "Partner Mail"},
                                                        {"legacy", 1, "Legacy Talvo Site"}}};

// Out of every hundred subscribers, how many are of each type.
struct TypeShare {
    int type;
    int share;
};
// The shares add up to 100, so every position from 0 to 99 falls within exactly one type.
constexpr std::array<TypeShare, 8> typeShares = {{{1, 70}, {2, 6}, {3, 3}, {5, 6}, {7, 3}, {8, 5}, {9, 3}, {10, 4}}};

const QStringList firstNames = {
    QStringLiteral("Ada"),  QStringLiteral("Ben"),   QStringLiteral("Cora"),  QStringLiteral("Dev"),
    QStringLiteral("Elin"), QStringLiteral("Finn"),  QStringLiteral("Greta"), QStringLiteral("Hugo"),
    QStringLiteral("Ines"), QStringLiteral("Jonas"), QStringLiteral("Kira"),  QStringLiteral("Lars"),
    QStringLiteral("Mona"), QStringLiteral("Nils"),  QStringLiteral("Olga"),  QStringLiteral("Per"),
    QStringLiteral("Rita"), QStringLiteral("Sven"),  QStringLiteral("Tara"),  QStringLiteral("Uwe"),
    QStringLiteral("Vera"), QStringLiteral("Wim"),   QStringLiteral("Xenia"), QStringLiteral("Yusuf"),
    QStringLiteral("Zoe"),  QStringLiteral("Åsa"),   QStringLiteral("Émile"), QStringLiteral("Øyvind"),
    QStringLiteral("Léa"),  QStringLiteral("Mateo"), QStringLiteral("Noor"),  QStringLiteral("Oskar"),
};
const QStringList lastNames = {
    QStringLiteral("Andersen"), QStringLiteral("Berg"),    QStringLiteral("Costa"),    QStringLiteral("Dahl"),
    QStringLiteral("Eriksen"),  QStringLiteral("Fischer"), QStringLiteral("García"),   QStringLiteral("Hansen"),
    QStringLiteral("Ivanova"),  QStringLiteral("Jensen"),  QStringLiteral("Kowalski"), QStringLiteral("Lindqvist"),
    QStringLiteral("Müller"),   QStringLiteral("Nowak"),   QStringLiteral("Olsen"),    QStringLiteral("Petrov"),
    QStringLiteral("Quinn"),    QStringLiteral("Rossi"),   QStringLiteral("Schmidt"),  QStringLiteral("Tanaka"),
    QStringLiteral("Urban"),    QStringLiteral("Vogel"),   QStringLiteral("Weber"),    QStringLiteral("Young"),
    QStringLiteral("Zhang"),    QStringLiteral("Öberg"),   QStringLiteral("Lefèvre"),  QStringLiteral("Smith"),
    QStringLiteral("Jones"),    QStringLiteral("Brown"),   QStringLiteral("Taylor"),   QStringLiteral("Wilson"),
    QStringLiteral("Moore"),    QStringLiteral("Clark"),   QStringLiteral("Lewis"),    QStringLiteral("Walker"),
    QStringLiteral("Hall"),
};

// Servers are numbered from 1, with two digits.
QString serverNumber(int index)
{
    // Example: index 0 gives "01" and index 19 gives "20".
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

QString serverName(int index)
{
    return QStringLiteral("TALVO") + serverNumber(index);
}

// Four digits, which no subscriber's extension has.
QString locationExtension(const QString& serverNumber, std::size_t kind)
{
    // Example: server "03" with kind 2 (bridge) gives "9032"; subscriber extensions start at
    // 100000, so they never take four digits.
    return QLatin1Char('9') + serverNumber + QString::number(kind);
}

QString bridgeNode(const QString& serverNumber)
{
    // Example: "03" gives "20300", which the bridge location and the type-7 subscribers of that
    // server share.
    return QLatin1Char('2') + serverNumber + QStringLiteral("00");
}

// Consecutive subscribers, who share a server, get positions far apart, so that even a
// small server has subscribers of several types.
int typeOf(int subscriber)
{
    // 61 and 100 have no common factor, so each run of 100 subscribers takes every position once.
    // Example: subscriber 3 lands on 83, which leaves 4 after the 70, 6 and 3 of types 1, 2 and 3;
    // 4 falls inside type 5's share of 6. qint64 keeps the product from overflowing.
    int position = int((qint64(subscriber) * 61) % 100);
    for (const TypeShare& share : typeShares) {
        if (position < share.share)
            return share.type;
        position -= share.share;
    }
    // Not reached while the shares add up to 100.
    return 1;
}

// Full, Internet and Domino subscribers live at the primary location, contacts at the
// location of their kind.
std::size_t locationKindOf(int subscriberType)
{
    // Types 1 to 3 map to kind 0; every other type in typeShares has a location kind of that type.
    if (subscriberType <= 3)
        return 0;
    const auto found = std::find_if(locationKinds.cbegin(), locationKinds.cend(),
                                    [subscriberType](const LocationKind& kind) { return kind.type == subscriberType; });
    return static_cast<std::size_t>(found - locationKinds.cbegin());
}

void addServer(NetworkPlan& network, int index, const QString& dialingDomain)
{
    const QString name = serverName(index);
    const QString number = serverNumber(index);
    network.servers.append({name,
                            dialingDomain,
                            3,
                            12,
                            QStringLiteral("KvDirAD.KvConnAD.1"),
                            {{QStringLiteral("MAIL%1 Store").arg(number), QStringLiteral("MAIL%1").arg(number)}}});
    for (std::size_t kind = 0; kind < locationKinds.size(); ++kind) {
        const LocationKind& location = locationKinds[kind];
        const QString textName = QStringLiteral("%1 %2").arg(name, QLatin1String(location.name));
        network.locations.append({name, QLatin1String(location.alias), textName, locationExtension(number, kind),
                                  location.type == 0 ? std::nullopt : std::optional<int>(location.type),
                                  location.type == 7 ? bridgeNode(number) : QString()});
    }
    network.addServerStandards(name, QStringLiteral("8%1").arg(number));
}

SubscriberPlan generatedSubscriber(int serverIndex, int index)
{
    const QString number = serverNumber(serverIndex);
    SubscriberPlan subscriber;
    subscriber.server = serverName(serverIndex);
    subscriber.type = typeOf(index);
    subscriber.firstName = firstNames[index % firstNames.size()];
    // The last name moves on once per full cycle of first names, so indices 0 to 31 are all
    // Andersen and 32 starts Berg. Names repeat after 32 × 37 = 1184 subscribers, but the index at
    // the end of the alias keeps aliases apart.
    subscriber.lastName = lastNames[(index / firstNames.size()) % lastNames.size()];
    subscriber.displayName = subscriber.firstName + QLatin1Char(' ') + subscriber.lastName;
    // Type-10 subscribers whose index falls in the first hundred of each five hundred get the
    // KOBAR_ prefix, which dialingDomainSubscriberList leaves out.
    const QString prefix = subscriber.type == 10 && index % 500 < 100 ? QStringLiteral("KOBAR_") : QString();
    // Example: index 0 is Ada Andersen, type 1, alias "aandersen0".
    subscriber.alias = prefix + (subscriber.firstName.left(1) + subscriber.lastName).toLower() + QString::number(index);
    subscriber.extension = QString::number(100000 + index);
    const std::size_t locationKind = locationKindOf(subscriber.type);
    subscriber.location = QLatin1String(locationKinds[locationKind].alias);
    switch (subscriber.type) {
    case 1:
        // Every tenth subscriber of type 1 also gets an eight-digit alternate extension, for
        // example 10000040 for index 40.
        if (index % 10 == 0)
            subscriber.alternateExtensions = {QString::number(10000000 + index)};
        break;
    case 2:
        subscriber.remoteAddress = QStringLiteral("SMTP:%1@partner.example").arg(subscriber.alias);
        break;
    case 5:
        // Example: server "03", location kind 1 (amis) and index 7 give "AMIS:9031_557".
        subscriber.remoteAddress =
            QStringLiteral("AMIS:%1_55%2").arg(locationExtension(number, locationKind)).arg(index);
        break;
    case 7:
        subscriber.remoteNodeId = bridgeNode(number);
        subscriber.legacyMailbox = QStringLiteral("55%1").arg(index);
        break;
    case 8:
        subscriber.remoteAddress = QStringLiteral("VPIM:%1@branch.example").arg(subscriber.alias);
        break;
    case 9:
        subscriber.remoteAddress = QStringLiteral("SMTP:%1@trusted.example").arg(subscriber.alias);
        break;
    }
    return subscriber;
}

} // namespace

NetworkPlan largeNetwork(int subscribers)
{
    NetworkPlan network;
    int index = 0;
    for (const Domain& domain : domains)
        for (int i = 0; i < domain.servers; ++i)
            addServer(network, index++, QLatin1String(domain.name));
    // The first server, TALVO01 in East, serves as both the on-box server and the start server.
    network.onBoxServer = network.servers.first().name;
    network.startServer = network.onBoxServer;

    // Each server's administrator counts among the subscribers.
    const int generated = std::max(0, subscribers - serverCount);
    network.subscribers.reserve(serverCount + generated);
    for (int i = 0; i < generated; ++i)
        network.subscribers.append(generatedSubscriber(int(qint64(i) * serverCount / generated), i));
    return network;
}

} // namespace talvo::server::demo
