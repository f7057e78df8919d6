#pragma once

#include "server/ServerExport.h"

#include <QString>

namespace talvo::server::demo {

// The kinds of named objects of a demo network. Each server's objects are named apart,
// so that "default" or "eadmin" on two servers are two objects.
enum class ObjectKind {
    Server,
    Location,
    Subscriber,
    PrimaryCallHandler,
    CallHandler,
    InterviewHandler,
    DirectoryHandler,
    PublicList,
    PrivateList,
    ClassOfService,
    Schedule,
    Template,
    TemplateCallHandler,
    Agency,
    RoutingRule,
};

// The id of an object of a demo network as canonical GUID text. It is derived from the
// names alone (aliases without regard to case), so that every network made from the
// same description has the same ids and tests can name them.
TALVO_SERVER_EXPORT QString objectId(const QString& server, ObjectKind kind, const QString& alias);

// The id of a part of an object (a caller-input key, a greeting, an extension row).
TALVO_SERVER_EXPORT QString partId(const QString& ownerId, const QString& part);

// The directory's id of an object: 32 upper-case hexadecimal digits. A subscriber's is that
// of the directory user of its alias, whichever server it lives on.
TALVO_SERVER_EXPORT QString directoryId(const QString& server, ObjectKind kind, const QString& alias);

} // namespace talvo::server::demo
