/*
 * Wraps the checks that follow an import's commit. waitforDirSync delegates to the shared wait,
 * with tracing on and reading on past a missing ticket, and logs only a finished result.
 * doublecheckDirectorySync asks whether the subscriber row now carries a directory id.
 * appendSqlSynkLog locates the server's sync log from its share folder and copies the log's last
 * section into the control's log under its own tag.
 */
#include "importcontrol/database/DirectorySyncCheck.h"

#include "common/error/ErrorHandler.h"
#include "importcontrol/database/TalvoDbQueries.h"
#include "platform/ServerShares.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace talvo::importcontrol {
namespace {

const QString sectionMarker = QStringLiteral("*****");
// The section starts this many characters before its marker.
constexpr qsizetype sectionLead = 25;
const QString syncLogLineEnd = QStringLiteral("\r\r\n");
const QString syncLogLineTag = QStringLiteral("SQLSYNK.TXT");

// The log lies in LOGS beside the share folder, both below the server's install root.
std::optional<QString> syncLogPathOf(const QString& serverName)
{
    const std::optional<QString> share = platform::ServerShares::shareFolder(serverName);
    if (!share)
        return std::nullopt;
    // cleanPath drops a trailing slash so that dir() gives the share's parent. A share of
    // C:/Root/Share/ becomes C:/Root/Share, then C:/Root, then C:/Root/LOGS/SQLSYNC.TXT.
    return QFileInfo(QDir::cleanPath(*share)).dir().filePath(QStringLiteral("LOGS/SQLSYNC.TXT"));
}

} // namespace

DirSyncOutcome waitforDirSync(const QString& ticket, const db::Connection& conn)
{
    const QString tag = talvoDbTag("waitforDirSync");
    const DirSyncOutcome outcome = waitForDirectorySync(ticket, conn, tag, Tracing::Traced, MissingTicket::ReadOn);
    // Only a finished wait is logged here. Any other status is returned for the caller to handle.
    if (outcome.status == DirSyncOutcome::Status::Done)
        oLog().log(QStringLiteral("Directory Sync Result = %1 :%2").arg(outcome.result).arg(outcome.resultString),
                   LogLevel::VerInfo, tag);
    return outcome;
}

bool doublecheckDirectorySync(const QString& subscriberObjectId, const db::Connection& conn)
{
    Routine routine(talvoDbTag("doublecheckDirectorySync"), ErrorForm::BoundedWithStep);
    bool linked = false;
    routine.run([&] {
        routine.step(
            [&] {
                // Any row means linked. A failed step leaves linked false, which looks the same as
                // not linked.
                linked = !conn.execute(QStringLiteral("SELECT 1 FROM Subscriber WHERE SubscriberObjectId = ? "
                                                      "AND DirectoryId IS NOT NULL"),
                                       {subscriberObjectId})
                              .eof();
            },
            2);
    });
    return linked;
}

bool appendSqlSynkLog(const QString& serverName)
{
    classLog& log = oLog();
    const QString tag = talvoDbTag("appendSqlSynkLog");
    const std::optional<QString> path = syncLogPathOf(serverName);
    if (!path) {
        log.log(QStringLiteral("The Talvo server %1 has no directory sync log on this computer.").arg(serverName),
                LogLevel::Error, tag);
        return false;
    }

    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        log.log(QStringLiteral("Cannot open the directory sync log %1: %2").arg(*path, file.errorString()),
                LogLevel::Error, tag);
        return false;
    }
    // Read as Latin-1, one byte per character, so the marker offsets below count bytes of the
    // file.
    const QString text = QString::fromLatin1(file.readAll());
    // An empty log counts as read and adds nothing to the control's log.
    if (text.isEmpty())
        return true;

    const qsizetype marker = text.lastIndexOf(sectionMarker);
    // The marker must sit at least sectionLead characters in. A marker found at 10 would put the
    // start before the text, so it counts as no section.
    if (marker < sectionLead) {
        log.log(QStringLiteral("The directory sync log %1 has no section to copy.").arg(*path), LogLevel::Error, tag);
        return true;
    }
    // With the marker at 100, the copy starts at 75. The piece before the first line end is
    // skipped, and each later piece is logged, including an empty one after a trailing line end.
    const QStringList lines = text.mid(marker - sectionLead).split(syncLogLineEnd);
    for (qsizetype at = 1; at < lines.size(); ++at)
        log.log(lines.at(at), LogLevel::VerInfo, syncLogLineTag);
    return true;
}

} // namespace talvo::importcontrol
