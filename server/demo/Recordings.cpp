/*
 * Derives each recording's StreamPath from an object id and keeps every path it hands out, in
 * order, duplicates included.
 */
#include "server/demo/Recordings.h"

#include <QUuid>

namespace talvo::server::demo {

QString Recordings::add(const QString& objectId)
{
    // The id is parsed as a UUID and its 16 bytes are written as upper-case hex, so
    // "{12345678-9abc-def0-1234-56789abcdef0}" gives
    // "Streams\123456789ABCDEF0123456789ABCDEF0.wav".
    const QString path = QStringLiteral("Streams\\")
                         + QString::fromLatin1(QUuid::fromString(objectId).toRfc4122().toHex()).toUpper()
                         + QStringLiteral(".wav");
    m_streamPaths.append(path);
    return path;
}

} // namespace talvo::server::demo
