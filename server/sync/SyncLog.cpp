/*
 * Finds a server's SQLSYNC.TXT beside its share folder and appends timestamped sections to it;
 * each append opens, writes and closes the file again, so nothing is held open between sections.
 */
#include "server/sync/SyncLog.h"

#include "platform/Clock.h"
#include "platform/ServerShares.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvo::server {
namespace {

const QString lineEnd = QStringLiteral("\r\r\n");

} // namespace

std::optional<SyncLog> SyncLog::ofServer(const QString& serverName)
{
    const std::optional<QString> share = platform::ServerShares::shareFolder(serverName);
    if (!share)
        return std::nullopt;
    // dir() of the share gives its parent, so a share C:/Talvo/Zidodo Files puts the log at
    // C:/Talvo/LOGS/SQLSYNC.TXT.
    const QDir root = QFileInfo(QDir::cleanPath(*share)).dir();
    return SyncLog(root.filePath(QStringLiteral("LOGS/SQLSYNC.TXT")));
}

bool SyncLog::appendSection(const QString& heading, const QStringList& lines) const
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QFile log(m_path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;

    const QString time = platform::Clock::instance().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString section = QStringLiteral("***** %1 %2 *****").arg(heading, time) + lineEnd;
    for (const QString& line : lines)
        section += line + lineEnd;
    // toLatin1 turns characters outside Latin-1 into question marks; a short write gives false.
    const QByteArray bytes = section.toLatin1();
    return log.write(bytes) == bytes.size();
}

} // namespace talvo::server
