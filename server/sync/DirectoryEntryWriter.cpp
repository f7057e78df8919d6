/*
 * Marks a subscriber's user in the directory. markSubscriber reads the subscriber's location and
 * extension from vw_Subscriber, userEntry finds the user's distinguished name through the global
 * catalog, and writeMarks binds that entry by its LDAP path and writes the class and attributes in
 * one setInfo. Every Failure from the database or the directory is caught in markSubscriber and
 * turned into a log line, so a caller only ever gets text back. The writer holds one directory
 * connection, made from the registry's settings by configured.
 */
#include "server/sync/DirectoryEntryWriter.h"

#include "platform/Failure.h"
#include "platform/directory/DirectoryPath.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/sync/DirectoryLink.h"

namespace talvo::server {
namespace {

using directory::DirectoryPath;
using directory::DirectoryProvider;
using directory::DirectoryRows;
using directory::SearchScope;

const QString subscriberClass = QStringLiteral("marroOvluSubscriber");
const QString subscriberObjectType = QStringLiteral("1");

// A text between apostrophes in a directory query.
QString directoryQueryText(const QString& text)
{
    // Doubles each apostrophe before quoting, so O'Neil becomes 'O''Neil' and an alias cannot end
    // the quoted text early.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The values of a single-valued attribute: none for an empty text, which clears it.
QStringList valuesOf(const QString& text)
{
    return text.isEmpty() ? QStringList() : QStringList{text};
}

} // namespace

std::optional<DirectoryEntryWriter> DirectoryEntryWriter::configured()
{
    const directory::DirectorySettings settings = directory::DirectorySettings::fromRegistry();
    // Both URIs are needed because the user is searched through the global catalog and written
    // through LDAP, so a registry that names only one of them gives no writer.
    if (settings.ldapUri.isEmpty() || settings.globalCatalogUri.isEmpty())
        return std::nullopt;
    return DirectoryEntryWriter(settings);
}

QString DirectoryEntryWriter::markSubscriber(SqliteDatabase& database, const UnlinkedSubscriber& subscriber,
                                             const QString& directoryId)
{
    // %1 is filled now with the alias; %2 is filled later with the reason by whichever failure
    // return is taken.
    const QString notWritten = QStringLiteral("Subscriber %1: directory entry not written: %2").arg(subscriber.alias);
    try {
        const db::ResultSet rows = database.execute(
            QStringLiteral("SELECT LocationObjectId, DtmfAccessId FROM vw_Subscriber WHERE SubscriberObjectId = ?"),
            {subscriber.objectId});
        const std::optional<QString> entry = userEntry(subscriber.alias, directoryId);
        if (!entry)
            return notWritten.arg(QStringLiteral("no user of that alias has the directory id %1").arg(directoryId));
        // With no row in vw_Subscriber both values come out empty, and valuesOf then clears the
        // two attributes instead of writing empty text.
        writeMarks(*entry, rows.rows.value(0).value(0).toString(), rows.rows.value(0).value(1).toString());
        return QStringLiteral("Subscriber %1: directory entry %2 marked as a subscriber").arg(subscriber.alias, *entry);
    } catch (const Failure& failure) {
        return notWritten.arg(failure.description());
    }
}

std::optional<QString> DirectoryEntryWriter::userEntry(const QString& alias, const QString& directoryId)
{
    // The base-scope read of the catalog root yields the forest's naming context, the root under
    // which the subtree search below runs; without it no user can be found.
    DirectoryRows rootEntry = m_directory.execute(QStringLiteral("SELECT rootDomainNamingContext FROM 'GC://'"),
                                                  {0, SearchScope::Base});
    if (!rootEntry.next())
        return std::nullopt;
    const QString forest = rootEntry.value(0).toString();
    DirectoryRows users = m_directory.execute(
        QStringLiteral("SELECT AdsPath, objectGUID FROM %1 WHERE objectCategory='user' AND mailNickname=%2")
            .arg(directoryQueryText(QStringLiteral("GC://") + forest), directoryQueryText(alias)),
        {0, SearchScope::Subtree});
    // "*" in an alias matches other users too; only the user with the id counts.
    while (users.next())
        if (users.value(1).toByteArray().toHex().toUpper() == directoryId)
            return DirectoryPath::parse(users.value(0).toString()).distinguishedName();
    return std::nullopt;
}

void DirectoryEntryWriter::writeMarks(const QString& distinguishedName, const QString& locationObjectId,
                                      const QString& extension)
{
    directory::DirectoryObject user =
        m_directory.bindObject(DirectoryPath(DirectoryProvider::Ldap, {}, distinguishedName).toString());
    QStringList classes = user.get(QStringLiteral("objectClass")).toStringList();
    // The class test ignores case, so an entry that already carries the class in other casing does
    // not get it twice; the class goes out in the same setInfo as the attributes it carries.
    if (!classes.contains(subscriberClass, Qt::CaseInsensitive))
        user.put(QStringLiteral("objectClass"), classes << subscriberClass);
    user.put(QStringLiteral("marroOvluUMLocationObjectId"), valuesOf(locationObjectId));
    user.put(QStringLiteral("marroOvluDtmfId"), valuesOf(extension));
    user.put(QStringLiteral("marroOvluObjectType"), {subscriberObjectType});
    user.setInfo();
}

} // namespace talvo::server
