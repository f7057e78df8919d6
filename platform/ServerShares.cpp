#include "platform/ServerShares.h"

#include "platform/Registry.h"

#include <QDir>
#include <QStringList>

namespace talvo::platform {
namespace {

const QString serversKey = QStringLiteral("Software\\Ardentel\\Talvo\\Servers");

// The parts of <rest> that lead to a file below the share; none when a part could lead
// elsewhere. Empty and "." parts name no folder, as on the server.
std::optional<QStringList> partsBelowShare(const QStringList& rest)
{
    QStringList parts;
    for (const QString& part : rest) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..") || part.contains(QLatin1Char(':')))
            return std::nullopt;
        parts.append(part);
    }
    return parts;
}

} // namespace

const QString ServerShares::shareName = QStringLiteral("Zidodo Files");

std::optional<QString> ServerShares::shareFolder(const QString& serverName)
{
    if (serverName.isEmpty())
        return std::nullopt;
    const auto share =
        Registry::readValue(Hive::LocalMachine, serversKey + QLatin1Char('\\') + serverName, QStringLiteral("Share"));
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
    if (parts.size() < 2 || parts.at(1).compare(shareName, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const std::optional<QString> folder = shareFolder(parts.at(0));
    const std::optional<QStringList> below = partsBelowShare(parts.mid(2));
    if (!folder || !below)
        return std::nullopt;
    return QDir::cleanPath(QStringList{*folder, below->join(QLatin1Char('/'))}.join(QLatin1Char('/')));
}

} // namespace talvo::platform
