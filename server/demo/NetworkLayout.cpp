/*
 * Builds each path of a network folder by joining onto the folder given at construction. Every
 * per-server path starts from serverFolder, and because rootPath ends in "/", the share and log
 * names are added to it without a separator.
 */
#include "server/demo/NetworkLayout.h"

#include "platform/ServerShares.h"

namespace talvo::server::demo {

QString NetworkLayout::serverFolder(const QString& server) const
{
    // Nothing is normalised here, so a folder given with a trailing "/" yields a doubled separator
    // before the server name.
    return m_folder + QLatin1Char('/') + server;
}

QString NetworkLayout::databaseFile(const QString& server) const
{
    return serverFolder(server) + QStringLiteral("/TalvoDb.sqlite");
}

QString NetworkLayout::rootPath(const QString& server) const
{
    return serverFolder(server) + QStringLiteral("/Vandrel/");
}

QString NetworkLayout::shareFolder(const QString& server) const
{
    return rootPath(server) + platform::ServerShares::shareName;
}

QString NetworkLayout::syncLogFile(const QString& server) const
{
    return rootPath(server) + QStringLiteral("LOGS/SQLSYNC.TXT");
}

QString NetworkLayout::descriptionFile() const
{
    return m_folder + QStringLiteral("/TalvoDemoNetwork.txt");
}

} // namespace talvo::server::demo
