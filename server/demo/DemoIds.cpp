/*
 * Derives stable ids for demo-network objects by hashing names into version-5 UUIDs under one
 * fixed namespace. An object's name joins its server (upper-cased), its kind word and its alias
 * (lower-cased), so the same description always yields the same ids whatever the case of its
 * names. Part ids hash the owner's id text plus a lower-cased part key. Directory ids hash the
 * object name with a prefix and are rendered as bare hex.
 */
#include "server/demo/DemoIds.h"

#include "server/sync/DirectoryLink.h"

#include <QUuid>

namespace talvo::server::demo {
namespace {

// Changing it changes every id of every demo network.
const QUuid demoNamespace = QUuid::fromString(QStringLiteral("{5C0E2A47-9B1D-4F3E-8A62-7D14C9B0E3F5}"));

// Gives each kind the word used inside an object's name; two kinds must never share a word, or
// their objects with one alias on one server would get one id.
QString kindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Server:
        return QStringLiteral("server");
    case ObjectKind::Location:
        return QStringLiteral("location");
    case ObjectKind::Subscriber:
        return QStringLiteral("subscriber");
    case ObjectKind::PrimaryCallHandler:
        return QStringLiteral("primarycallhandler");
    case ObjectKind::CallHandler:
        return QStringLiteral("callhandler");
    case ObjectKind::InterviewHandler:
        return QStringLiteral("interviewhandler");
    case ObjectKind::DirectoryHandler:
        return QStringLiteral("directoryhandler");
    case ObjectKind::PublicList:
        return QStringLiteral("publiclist");
    case ObjectKind::PrivateList:
        return QStringLiteral("privatelist");
    case ObjectKind::ClassOfService:
        return QStringLiteral("cos");
    case ObjectKind::Schedule:
        return QStringLiteral("schedule");
    case ObjectKind::Template:
        return QStringLiteral("template");
    case ObjectKind::TemplateCallHandler:
        return QStringLiteral("templatecallhandler");
    case ObjectKind::Agency:
        return QStringLiteral("agency");
    case ObjectKind::RoutingRule:
        return QStringLiteral("routingrule");
    }
    // Reached only for a value outside the enumerators, such as a cast integer.
    Q_UNREACHABLE();
}

QUuid nameBased(const QString& name)
{
    return QUuid::createUuidV5(demoNamespace, name);
}

QString objectName(const QString& server, ObjectKind kind, const QString& alias)
{
    // Example: server "talvo01", kind Subscriber and alias "EAdmin" give
    // "TALVO01/subscriber/eadmin", so case differences in either name never change the id.
    return server.toUpper() + QLatin1Char('/') + kindName(kind) + QLatin1Char('/') + alias.toLower();
}

} // namespace

QString objectId(const QString& server, ObjectKind kind, const QString& alias)
{
    // Braced and upper-cased; partId hashes this exact text, so changing the format here changes
    // every part id too.
    return nameBased(objectName(server, kind, alias)).toString(QUuid::WithBraces).toUpper();
}

QString partId(const QString& ownerId, const QString& part)
{
    // The owner id is hashed as given, so it must be passed exactly as objectId returns it; only
    // the part key is lower-cased, so "greeting/Standard" and "greeting/standard" share an id.
    return nameBased(ownerId + QLatin1Char('/') + part.toLower()).toString(QUuid::WithBraces).toUpper();
}

QString directoryId(const QString& server, ObjectKind kind, const QString& alias)
{
    // A subscriber is the directory user of its alias, as the test directory has it.
    if (kind == ObjectKind::Subscriber)
        return directoryIdOf(alias);
    // The "directory/" prefix keeps these ids apart from objectId's hash of the same name; the 16
    // bytes in RFC 4122 order become 32 hex digits with no braces or dashes.
    return QString::fromLatin1(
               nameBased(QStringLiteral("directory/") + objectName(server, kind, alias)).toRfc4122().toHex())
        .toUpper();
}

} // namespace talvo::server::demo
