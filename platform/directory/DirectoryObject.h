#pragma once

#include "platform/directory/DirectoryEntry.h"
#include "platform/directory/DirectoryExport.h"
#include "platform/directory/DirectoryPath.h"
#include "platform/directory/LdapSession.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace talvo::directory {

class SessionPool;

// One directory object bound at its path, with the attributes it had when it was bound
// and the changes made to it since; the changes reach the directory with setInfo.
class TALVO_DIRECTORY_EXPORT DirectoryObject {
public:
    const DirectoryPath& path() const { return m_path; }
    // The object's own relative name as the directory writes it: "OU=Sales".
    QString name() const;

    bool has(const QString& attribute) const { return m_entry.has(attribute); }
    // The attribute's value as DirectoryEntry::value gives it; throws the
    // property-not-found Failure when the object has no value of it.
    QVariant get(const QString& attribute) const;
    // The object's GUID as 32 hexadecimal digits in upper case, its bytes in their
    // stored order; throws the property-not-found Failure when it has none.
    QString guid() const;

    // Clears the attribute, or gives it these values, when setInfo runs next.
    void clear(const QString& attribute);
    void put(const QString& attribute, const QStringList& values);
    // Writes the pending changes in one modify of the object. Throws a Failure when the
    // directory refuses them (a global catalog path: the unwilling-to-perform Failure),
    // and keeps them pending then.
    void setInfo();

private:
    friend class DirectoryConnection;
    DirectoryObject(std::shared_ptr<SessionPool> sessions, DirectoryPath path, DirectoryEntry entry);

    std::shared_ptr<SessionPool> m_sessions;
    DirectoryPath m_path;
    DirectoryEntry m_entry;
    QList<AttributeChange> m_pending;
};

} // namespace talvo::directory
