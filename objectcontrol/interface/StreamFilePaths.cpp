#include "objectcontrol/interface/StreamFilePaths.h"

#include "platform/ServerShares.h"

#include <algorithm>

namespace talvo::objectcontrol {
namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// A server name that is one part of a share path.
bool isPlainServerName(const QString& server)
{
    return !server.isEmpty() && std::none_of(server.cbegin(), server.cend(), isSeparator);
}

// Only the shape is judged here; ServerShares refuses ".." parts and drives.
bool isRelative(const QString& streamPath)
{
    return !streamPath.isEmpty() && !isSeparator(streamPath.front());
}

} // namespace

QString streamFilesSharePath(const QString& server)
{
    return QStringLiteral("\\\\") + server + QLatin1Char('\\') + platform::ServerShares::shareName;
}

std::optional<QString> streamFileLocalPath(const QString& server, const QString& streamPath)
{
    if (!isPlainServerName(server) || !isRelative(streamPath))
        return std::nullopt;
    return platform::ServerShares::localPath(streamFilesSharePath(server) + QLatin1Char('\\') + streamPath);
}

} // namespace talvo::objectcontrol
