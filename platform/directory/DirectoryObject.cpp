/*
 * Keeps the entry read at bind time together with a list of pending attribute changes. put and
 * clear record a change; a later change to the same attribute, in any case, replaces the earlier
 * one. setInfo sends all pending changes in one modify on a pooled session. It then copies them
 * into the stored entry, so has and get show them without binding again.
 */
#include "platform/directory/DirectoryObject.h"

#include "platform/directory/DirectoryErrors.h"
#include "platform/directory/DistinguishedName.h"
#include "platform/directory/SessionPool.h"

namespace talvo::directory {

DirectoryObject::DirectoryObject(std::shared_ptr<SessionPool> sessions, DirectoryPath path, DirectoryEntry entry)
    : m_sessions(std::move(sessions)), m_path(std::move(path)), m_entry(std::move(entry))
{
}

QString DirectoryObject::name() const
{
    // The name is the first component of the entry's distinguished name. It is empty when that
    // name cannot be parsed or is empty, as for an entry a search did not find.
    const std::optional<DistinguishedName> name = DistinguishedName::parse(m_entry.distinguishedName);
    return name && !name->isEmpty() ? name->components().constFirst() : QString();
}

QVariant DirectoryObject::get(const QString& attribute) const
{
    QVariant value = m_entry.value(attribute);
    // Null covers both an absent attribute and one stored with no values.
    if (value.isNull())
        throw directoryFailure(errors::propertyNotFound,
                               QStringLiteral("The directory property cannot be found in the cache: %1").arg(attribute));
    return value;
}

QString DirectoryObject::guid() const
{
    // The GUID's bytes are hex-encoded in their stored order, with no braces or dashes.
    return get(QStringLiteral("objectGUID")).toByteArray().toHex().toUpper();
}

void DirectoryObject::clear(const QString& attribute)
{
    // An empty list of values; setInfo then drops the attribute from the stored entry.
    put(attribute, {});
}

void DirectoryObject::put(const QString& attribute, const QStringList& values)
{
    // The last put for an attribute wins, whatever the case of its name.
    m_pending.removeIf([&](const AttributeChange& change) {
        return change.attribute.compare(attribute, Qt::CaseInsensitive) == 0;
    });
    m_pending.append({attribute, values});
}

void DirectoryObject::setInfo()
{
    if (m_pending.isEmpty())
        return;
    const QString uri = m_sessions->settings().uriFor(m_path);
    // If the modify throws, the copying and clearing below are skipped, so the changes stay
    // pending for another try.
    m_sessions->run(uri, [&](SessionPool::Lease& leased) {
        leased.session().modify(m_entry.distinguishedName, m_pending);
        return true;
    });
    for (const AttributeChange& change : std::as_const(m_pending)) {
        // The key is lowercased to match DirectoryEntry's lookup, and values are stored as UTF-8.
        // operator[] creates a missing key, which is removed again when the new value list is
        // empty.
        QList<QByteArray>& stored = m_entry.attributes[change.attribute.toLower()];
        stored.clear();
        for (const QString& value : change.values)
            stored.append(value.toUtf8());
        if (stored.isEmpty())
            m_entry.attributes.remove(change.attribute.toLower());
    }
    m_pending.clear();
}

} // namespace talvo::directory
