#pragma once

#include "server/ServerExport.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace talvo::server::demo {

// What a caller-input key, a greeting, an after-message or an exit does, numbered as
// the suite numbers actions and object types.
struct CallAction {
    enum Action { Ignore = 0, Hangup = 1, SendTo = 2, TakeMessage = 4 };
    enum TargetType {
        NoTarget = 0,
        Subscriber = 1,
        PublicList = 2,
        CallHandler = 3,
        InterviewHandler = 5,
        DirectoryHandler = 6
    };

    int action = Ignore;
    QString conversation;
    QString targetId; // empty: no object
    int targetType = NoTarget;

    static CallAction hangUp() { return withoutTarget(Hangup); }
    static CallAction takeMessage() { return withoutTarget(TakeMessage); }
    static CallAction withoutTarget(int action) { return {action, {}, {}, NoTarget}; }
    static CallAction sendTo(QString conversation, QString targetId = {}, int targetType = NoTarget);
};

struct MailStore {
    QString alias;
    QString homeServer;
};

struct ServerPlan {
    QString name;
    QString dialingDomain; // empty: the server belongs to no dialing domain
    int schemaMajorVersion = 3;
    int schemaMinorVersion = 12;
    QString directoryConnector; // the server's DXCProgID
    QList<MailStore> mailStores;
    bool hasDatabase = true; // false: registered, but unreachable
};

struct LocationPlan {
    QString server;
    QString alias;
    QString textName;
    QString extension;
    std::optional<int> destinationType; // none: the server's primary location
    QString remoteNodeId;
};

struct ClassOfServicePlan {
    QString server;
    QString alias;
    QString textName;
    bool undeletable = true;
    int listInDirectoryStatus = 1;
};

// A subscriber template with its call handler. New subscribers take its settings and
// copies of its handler's contents; it makes them members of its default list.
struct TemplatePlan {
    QString server;
    QString alias;
    QString textName;
    QString classOfService;
    QString defaultList; // a public list of the server; empty: none
    QString conversation = QStringLiteral("SubSignIn");
    bool undeletable = true;
    bool listInDirectory = true;
    int addressMode = 0;
    bool keyZeroLocked = false; // key 0 ignored and locked instead of reaching the operator
    bool hasIndicator = true;   // its own "MWI-1"
};

// What a subscriber set for itself where its template's settings would otherwise stand.
struct PersonalSettings {
    int maxMessageSeconds = 300;   // the primary call handler's longest message
    QString transferNumber;        // the Alternate transfer rule's number; empty: the rule stays off
    int greetingReprompts = 0;     // of the Standard greeting
    QString notificationPhone;     // the Work Phone device's number; empty: no device notifies
};

struct SubscriberPlan {
    QString server;
    QString alias;
    QString firstName;
    QString lastName;
    QString displayName;
    int type = 1;
    QString extension;
    QStringList alternateExtensions;
    QString location = QStringLiteral("default");
    QString classOfService = QStringLiteral("defaultsubscriber");
    QString templateAlias = QStringLiteral("defaulttemplate");
    QString mailStore;
    QString remoteAddress;
    QString remoteNodeId;
    QString legacyMailbox;
    bool undeletable = false;
    int switchId = 0;
    bool recorded = false;          // voice name, greetings and private-list names are on the share
    QMap<QString, CallAction> keys; // caller-input keys that differ from the template's
    std::optional<CallAction> standardGreeting;
    std::optional<CallAction> afterMessage;
    std::optional<CallAction> exit;
    PersonalSettings personal;
};

enum class HandlerKind { Call, Interview, Directory };

struct HandlerPlan {
    HandlerKind kind = HandlerKind::Call;
    QString server;
    QString alias;
    QString textName;
    QString extension;              // empty: none
    QString owner;                  // a subscriber of the server
    QString recipient;              // call and interview handlers: a subscriber of the server
    std::optional<CallAction> next; // after-message, or a directory handler's exit
    bool undeletable = false;
};

// A public list of the server at its primary location. Every subscriber is a member of
// its template's default list besides the members named here.
struct PublicListPlan {
    QString server;
    QString alias;
    QString displayName;
    QString extension;   // empty: none
    QString owner;       // a subscriber of the server
    QStringList members; // subscribers of the server
};

struct PrivateListMember {
    QString id;
    int type = CallAction::Subscriber;
    QString alias;
    QString displayName;
};

struct PrivateListPlan {
    QString server;
    QString owner; // a subscriber of the server
    QString alias;
    QString displayName;
    QString dtmfName;
    QList<PrivateListMember> members;
};

struct RoutingRulePlan {
    QString server;
    QString displayName;
    CallAction action;
};

// An agency named N of the server: its classes of service, templates and lists, named
// N-Admin and N-Client, are described beside it; the extension ranges are its own.
struct AgencyPlan {
    QString server;
    QString name;
    QList<std::pair<QString, QString>> extensionRanges;
};

// A whole network of Talvo servers with everything their databases hold. Servers of a
// dialing domain are listed primary first.
struct TALVO_SERVER_EXPORT NetworkPlan {
    QList<ServerPlan> servers;
    QString onBoxServer; // the server on this computer: its folder is the Root Path, it keeps the sync log
    QString startServer; // the server Rostavia connects to first
    QList<LocationPlan> locations;
    QList<ClassOfServicePlan> classesOfService;
    QList<TemplatePlan> templates;
    QList<SubscriberPlan> subscribers;
    QList<HandlerPlan> handlers;
    QList<PublicListPlan> publicLists;
    QList<PrivateListPlan> privateLists;
    QList<RoutingRulePlan> routingRules;
    QList<AgencyPlan> agencies;

    const ServerPlan& server(const QString& name) const;
    // The servers of the server's dialing domain, primary first; only itself when it has none.
    QList<ServerPlan> domainOf(const QString& server) const;
    const TemplatePlan& templateOf(const SubscriberPlan& subscriber) const;

    // Classes of service, templates and the public list "allsubscribers" that every server
    // has, the standard handlers and their owner "eadmin" with that extension.
    void addServerStandards(const QString& server, const QString& administratorExtension);
    // An agency with its classes of service, templates and lists.
    void addAgency(const AgencyPlan& agency);
};

} // namespace talvo::server::demo
