#pragma once

#include "platform/directory/DirectoryConnection.h"

#include <QString>

#include <optional>

namespace talvo::server {

class SqliteDatabase;
struct UnlinkedSubscriber;

// Writes what a Talvo server's synchronisation writes to the directory entry of a user it
// has linked to a subscriber, so that directory tools know the user as one: the
// subscriber's location (marroOvluUMLocationObjectId), extension (marroOvluDtmfId) and
// object type (marroOvluObjectType, 1 for a subscriber), with the auxiliary class that
// carries them. The user is found through the global catalog and written through its
// LDAP:// path.
class DirectoryEntryWriter {
public:
    // The writer of the directory that this computer's registry names; none when it
    // names none.
    static std::optional<DirectoryEntryWriter> configured();

    // Marks the entry of the user of the subscriber's alias whose object id is the
    // directory id. Never throws: the line for the synchronisation log says what was
    // written, or why nothing was.
    QString markSubscriber(SqliteDatabase& database, const UnlinkedSubscriber& subscriber,
                           const QString& directoryId);

private:
    explicit DirectoryEntryWriter(const directory::DirectorySettings& settings) : m_directory(settings) {}

    // The distinguished name of the user's entry; none when no user of the alias has
    // the directory id.
    std::optional<QString> userEntry(const QString& alias, const QString& directoryId);
    void writeMarks(const QString& distinguishedName, const QString& locationObjectId, const QString& extension);

    directory::DirectoryConnection m_directory;
};

} // namespace talvo::server
