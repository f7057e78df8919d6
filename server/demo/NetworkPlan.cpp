/*
 * Looks up parts of a NetworkPlan and appends the standard objects of a server or an agency to the
 * plan's lists. Each lookup returns a reference into the plan's own lists and throws Failure
 * rather than return nothing. domainOf goes through server(), so an unknown name throws before any
 * filtering. The add methods only append, so calling one twice for the same server or agency
 * duplicates its rows.
 */
#include "server/demo/NetworkPlan.h"

#include "platform/Failure.h"
#include "server/demo/DemoIds.h"

#include <algorithm>

namespace talvo::server::demo {
namespace {

// Alias of the administrator subscriber that addServerStandards creates on each server; it owns
// the standard handlers and the all-subscribers list.
const QString administrator = QStringLiteral("eadmin");
// Alias of the public list that both standard templates name as their default list, so every
// subscriber on those templates lands in it.
const QString allSubscribers = QStringLiteral("allsubscribers");

// Matches the server exactly but the alias without regard to case, so a subscriber naming
// "DefaultTemplate" finds "defaulttemplate". The first match wins when an alias repeats on a
// server, and a miss throws instead of returning a dangling reference.
template <typename Plan> const Plan& findIn(const QList<Plan>& plans, const QString& server, const QString& alias)
{
    const auto found = std::find_if(plans.cbegin(), plans.cend(), [&](const Plan& plan) {
        return plan.server == server && plan.alias.compare(alias, Qt::CaseInsensitive) == 0;
    });
    if (found == plans.cend())
        throw Failure(unspecifiedFailureNumber,
                      QStringLiteral("The network names %1 on %2, which it does not describe.").arg(alias, server));
    return *found;
}

} // namespace

CallAction CallAction::sendTo(QString conversation, QString targetId, int targetType)
{
    return {SendTo, std::move(conversation), std::move(targetId), targetType};
}

const ServerPlan& NetworkPlan::server(const QString& name) const
{
    // Server names compare case-sensitively here, unlike the aliases in findIn; the first server
    // with that name is returned.
    const auto found =
        std::find_if(servers.cbegin(), servers.cend(), [&](const ServerPlan& plan) { return plan.name == name; });
    if (found == servers.cend())
        throw Failure(unspecifiedFailureNumber,
                      QStringLiteral("The network names the server %1, which it does not describe.").arg(name));
    return *found;
}

QList<ServerPlan> NetworkPlan::domainOf(const QString& name) const
{
    const ServerPlan& own = server(name);
    // A server outside every dialing domain forms a domain of its own, holding only itself.
    if (own.dialingDomain.isEmpty())
        return {own};
    QList<ServerPlan> domain;
    // copy_if keeps the plan's order, so a domain's primary stays first as the plan lists it. The
    // result holds copies of the plans and includes the named server itself.
    std::copy_if(servers.cbegin(), servers.cend(), std::back_inserter(domain),
                 [&](const ServerPlan& plan) { return plan.dialingDomain == own.dialingDomain; });
    return domain;
}

const TemplatePlan& NetworkPlan::templateOf(const SubscriberPlan& subscriber) const
{
    return findIn(templates, subscriber.server, subscriber.templateAlias);
}

void NetworkPlan::addServerStandards(const QString& name, const QString& administratorExtension)
{
    // Each server gets two classes of service and two templates. Each template uses the class of
    // its own role and names allsubscribers as its default list.
    classesOfService.append({name, QStringLiteral("defaultsubscriber"), QStringLiteral("Default Subscriber")});
    classesOfService.append({name, QStringLiteral("defaultadministrator"), QStringLiteral("Default Administrator")});
    templates.append({name, QStringLiteral("defaulttemplate"), QStringLiteral("Default Subscriber Template"),
                      QStringLiteral("defaultsubscriber"), allSubscribers});
    templates.append({name, QStringLiteral("defaultadmintemplate"), QStringLiteral("Default Administrator Template"),
                      QStringLiteral("defaultadministrator"), allSubscribers});
    // Owned by eadmin, with no extension and no explicit members; its members come from the
    // templates' default list.
    publicLists.append({name, allSubscribers, QStringLiteral("All Subscribers"), {}, administrator, {}});

    // The owner is undeletable and uses the administrator class and template. The handlers below
    // name it by alias as owner and, for call handlers, as recipient.
    SubscriberPlan owner;
    owner.server = name;
    owner.alias = administrator;
    owner.firstName = QStringLiteral("Example");
    owner.lastName = QStringLiteral("Administrator");
    owner.displayName = QStringLiteral("Example Administrator");
    owner.extension = administratorExtension;
    owner.classOfService = QStringLiteral("defaultadministrator");
    owner.templateAlias = QStringLiteral("defaultadmintemplate");
    owner.undeletable = true;
    subscribers.append(owner);

    // Captures the server name, so each target id is that of the handler with this alias on the
    // same server.
    const auto handler = [&](const QString& alias) { return objectId(name, ObjectKind::CallHandler, alias); };
    const CallAction hangUp = CallAction::hangUp();
    // After a message the opening greeting leads to goodbye, and the directory exits to the
    // opening greeting; operator and goodbye hang up.
    const CallAction toGoodbye =
        CallAction::sendTo(QStringLiteral("PHGreeting"), handler(QStringLiteral("goodbyech")), CallAction::CallHandler);
    const CallAction toOpeningGreeting = CallAction::sendTo(
        QStringLiteral("PHGreeting"), handler(QStringLiteral("openinggreetingch")), CallAction::CallHandler);
    handlers.append({HandlerKind::Call,
                     name,
                     QStringLiteral("operatorch"),
                     QStringLiteral("Operator"),
                     {},
                     administrator,
                     administrator,
                     hangUp,
                     true});
    handlers.append({HandlerKind::Call,
                     name,
                     QStringLiteral("openinggreetingch"),
                     QStringLiteral("Opening Greeting"),
                     {},
                     administrator,
                     administrator,
                     toGoodbye,
                     true});
    handlers.append({HandlerKind::Call,
                     name,
                     QStringLiteral("goodbyech"),
                     QStringLiteral("Goodbye"),
                     {},
                     administrator,
                     administrator,
                     hangUp,
                     true});
    // Unlike the three call handlers, the directory handler has no recipient.
    handlers.append({HandlerKind::Directory,
                     name,
                     QStringLiteral("directorybylastname"),
                     QStringLiteral("Directory by Last Name"),
                     {},
                     administrator,
                     {},
                     toOpeningGreeting,
                     true});
}

void NetworkPlan::addAgency(const AgencyPlan& agency)
{
    // Runs once for each side, so agency North yields North-Admin and North-Client, each as a
    // class of service, a template and a public list with that alias.
    for (const QString& side : {QStringLiteral("Admin"), QStringLiteral("Client")}) {
        const QString alias = agency.name + QLatin1Char('-') + side;
        const bool clients = side == QLatin1String("Client");
        // Agency classes of service are deletable and have list-in-directory status 0, unlike the
        // standard ones.
        classesOfService.append({agency.server, alias, alias, false, 0});
        // The template uses its own side's class of service and makes its own side's list its
        // default list.
        TemplatePlan sideTemplate{agency.server, alias, alias + QStringLiteral(" Template"), alias, alias};
        sideTemplate.undeletable = false;
        sideTemplate.listInDirectory = false;
        // Client templates change only the conversation, to ConvCVM; admin templates keep
        // SubSignIn but set address mode 1.
        if (clients)
            sideTemplate.conversation = QStringLiteral("ConvCVM");
        else
            sideTemplate.addressMode = 1;
        sideTemplate.keyZeroLocked = true;
        sideTemplate.hasIndicator = false;
        templates.append(sideTemplate);
        publicLists.append({agency.server, alias, alias, {}, administrator, {}});
    }
    // The agency itself is stored after its side objects, with its extension ranges as given.
    agencies.append(agency);
}

} // namespace talvo::server::demo
