/*
 * Maps a UNC path on a server's share to a local path: the server's Share folder is read from the
 * local-machine hive, the rest of the path is checked for drive parts, and both are handed to
 * ContainedPath::resolve.
 */
#include "platform/ServerShares.h"

#include "platform/ContainedPath.h"
#include "platform/Registry.h"

#include <QStringList>

#include <algorithm>

namespace talvo::platform {
namespace {

const QString serversKey = QStringLiteral("Software\\Ardentel\\Talvo\\Servers");

// A Windows drive ("C:") in a part of <rest> would lead elsewhere on the server.
bool namesADrive(const QStringList& rest)
{
    return std::any_of(rest.cbegin(), rest.cend(), [](const QString& part) { return part.contains(QLatin1Char(':')); });
}

} // namespace

const QString ServerShares::shareName = QStringLiteral("Zidodo Files");

std::optional<QString> ServerShares::shareFolder(const QString& serverName)
{
    // An empty name would read the Servers key itself instead of a server's key.
    if (serverName.isEmpty())
        return std::nullopt;
    const auto share =
        Registry::readValue(Hive::LocalMachine, serversKey + QLatin1Char('\\') + serverName, QStringLiteral("Share"));
    // An empty Share value counts as no registered share.
    if (!share || share->toText().isEmpty())
        return std::nullopt;
    return share->toText();
}

std::optional<QString> ServerShares::localPath(const QString& uncPath)
{
    QString path = uncPath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!path.startsWith(QLatin1String("\\\\")))
        return std::nullopt;

    const QStringList parts = path.mid(2).split(QLatin1Char('\\'));
    // For "//srv/zidodo files/a/b.txt" the parts are srv, zidodo files, a and b.txt; the share
    // name matches in any case and the rest becomes a/b.txt.
    if (parts.size() < 2 || parts.at(1).compare(shareName, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const std::optional<QString> folder = shareFolder(parts.at(0));
    QStringList rest = parts.mid(2);
    // Empty parts name no folder, as on the server.
    rest.removeAll(QString());
    if (!folder || namesADrive(rest))
        return std::nullopt;
    return ContainedPath::resolve(*folder, rest.join(QLatin1Char('/')));
}

} // namespace talvo::platform
