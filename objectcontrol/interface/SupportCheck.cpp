/*
 * Answers whether a wizard action is supported on a server as a set of enumTVCErrors bits.
 * internalisSupported first tests the recorded-file share, then connects to TalvoDb. It then
 * checks that the server can see the mailstore, that the needed stored procedure exists and, for a
 * move destination, that the server is not older than the source. Each test runs as a Routine
 * step, so a test that throws keeps its negative default. The version helpers read registry
 * numbers through xp_regread and compare dotted version texts field by field. supportResultText
 * turns the bits into the phrases used in the log.
 */
#include "objectcontrol/interface/SupportCheck.h"

#include "common/error/ErrorHandler.h"
#include "common/version/TalvoVersion.h"
#include "objectcontrol/interface/StreamFilePaths.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "platform/FreshFile.h"
#include "platform/ServerShares.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"

#include <QFileInfo>

#include <limits>

namespace talvo::objectcontrol {
namespace {

using namespace MarroTVC;

const QString routineTag = QStringLiteral("[mdlUtilities]internalisSupported");
// The probe file is created and removed again under this fixed name by shareTakesFiles.
const QString testFileName = QStringLiteral("TESTWRITEACCESSFILE.TMP");

void logLine(const QString& text, int level)
{
    oLog().log(text, level, routineTag);
}

// A value outside the three actions gives an empty text, so the final log line names no action.
QString actionText(enumWizardActions action)
{
    switch (action) {
    case actionmove:
        return QStringLiteral("Move Object");
    case actionDelete:
        return QStringLiteral("Delete Object");
    case actionCopy:
        return QStringLiteral("Copy Object");
    }
    return {};
}

// Writes and removes a file on the share; false when that is refused. What the share
// holds under the file's name, a link planted there included, is replaced, never
// written through.
bool shareTakesFiles(const QString& path)
{
    const QString testFile = path + QStringLiteral("\\") + testFileName;
    logLine(QStringLiteral("Checking destination system to see if ") + testFile + QStringLiteral(" can be created."),
            LogLevel::Info);
    // A share path that ServerShares cannot map to a local folder is refused before any file is
    // made.
    const std::optional<QString> folder = platform::ServerShares::localPath(path);
    if (!folder)
        return false;
    std::optional<platform::FreshFile> file = platform::FreshFile::create(*folder, testFileName);
    if (!file)
        return false;
    logLine(QStringLiteral("Created ") + testFile + QStringLiteral(", writing to file now"), LogLevel::Info);
    const bool written = file->write(QByteArrayLiteral("Testing, Testing, Testing.\n"));
    const bool closed = file->close();
    logLine(QStringLiteral("Deleting ") + testFile, LogLevel::Info);
    // remove is evaluated first, so the probe is deleted even when writing or closing failed; all
    // three must succeed for true.
    return file->remove() && written && closed;
}

struct ShareOutcome {
    bool confirmed = false;
    bool writeRefused = false;
};

// A share whose lookup throws counts as missing. The write test runs only when the server is not a
// move source; a source only needs the share to exist.
ShareOutcome testShare(Routine& routine, const tSupportInformation& info)
{
    const QString path = streamFilesSharePath(info.strTalvoServer);
    ShareOutcome outcome;
    logLine(QStringLiteral("Checking source system to see if ") + path + QStringLiteral(" exists."), LogLevel::Info);
    routine.step([&] {
        const std::optional<QString> folder = platform::ServerShares::localPath(path);
        outcome.confirmed = folder && QFileInfo(*folder).isDir();
    });
    logLine(QStringLiteral("Folder ") + path
                + (outcome.confirmed ? QStringLiteral(" exists.") : QStringLiteral(" does not exists.")),
            LogLevel::Info);
    if (!info.fSourceSystemForMove) {
        bool writable = false;
        // A throw inside the probe leaves writable false, so it counts as a refused write.
        routine.step([&] { writable = shareTakesFiles(path); });
        outcome.writeRefused = !writable;
    }
    return outcome;
}

// The destination must not be older than the source, up to the revision.
qint16 versionBits(Routine& routine, const QString& source, const QString& destination,
                   db::Connection& destinationConnection)
{
    qint16 bits = errorNone;
    logLine(QStringLiteral("Checking Source and Destination System Version Compatability."), LogLevel::VerInfo);

    std::optional<QString> sourceVersion;
    routine.step([&] { sourceVersion = serverVersionText(source); });
    // Both versions are always looked up, so a single call can set both missing-version bits.
    if (!sourceVersion) {
        bits |= errorNoVersionSourceSystem;
        logLine(QStringLiteral("Could not retrieve version information from ") + source
                    + QStringLiteral(", move is not allowed."),
                LogLevel::Warning);
    } else {
        logLine(QStringLiteral("Source System (") + source + QStringLiteral(") Version is ") + *sourceVersion,
                LogLevel::VerInfo);
    }
    std::optional<QString> destinationVersion;
    routine.step([&] { destinationVersion = serverVersionText(destinationConnection); });
    if (!destinationVersion) {
        bits |= errorNoVersionDestinationSystem;
        logLine(QStringLiteral("Could not retrieve version information from ") + destination
                    + QStringLiteral(", move is not allowed."),
                LogLevel::Warning);
    } else {
        logLine(QStringLiteral("Destination System (") + destination + QStringLiteral(") Version is ")
                    + *destinationVersion,
                LogLevel::VerInfo);
    }
    // With either version missing no comparison is made, and no downgrade bit is set.
    if (!sourceVersion || !destinationVersion)
        return bits;

    bool downgrade = true; // a comparison that fails counts as a downgrade
    routine.step([&] { downgrade = compareVersions(*sourceVersion, *destinationVersion, 2) > 0; });
    if (downgrade) {
        bits |= errorDowngradeNotAllowed;
        logLine(QStringLiteral("Destination server (Version ") + *destinationVersion
                    + QStringLiteral(") is older than Source Server (Version ") + *sourceVersion
                    + QStringLiteral("), Subscribers cannot be moved from a newer version to an older version."),
                LogLevel::Warning);
    }
    return bits;
}

quint32 registryNumber(db::Connection& connection, const QString& valueName)
{
    // Only the fixed names used in this file are put into the query text. A closed or empty result
    // gives 0, which callers read as "no version".
    db::Recordset rs = connection.execute(QStringLiteral(
        "EXEC master.dbo.xp_regread @rootkey='HKEY_LOCAL_MACHINE', @key='SOFTWARE\\Ardentel', @value_name='")
        + valueName + QStringLiteral("'"));
    if (rs.state() != db::ObjectState::Open || rs.eof())
        return 0;
    // A Data value that is not a number converts to 0.
    return rs.fields().item(QStringLiteral("Data")).value().toUInt();
}

} // namespace

qint16 internalisSupported(tSupportInformation& supportInfo, const QString& sourceSystem)
{
    qint16 result = errorNone;
    bool shareConfirmed = false;
    bool procedureFound = false;
    const QString action = actionText(supportInfo.nActionToPerform);
    Routine routine(routineTag, ErrorForm::Bounded);
    routine.run([&] {
        // The share is tested for either end of a move. Delete and copy targets skip the test, and
        // their share counts as confirmed.
        if (supportInfo.fSourceSystemForMove || supportInfo.nActionToPerform == actionmove) {
            const ShareOutcome share = testShare(routine, supportInfo);
            // A refused write replaces any other bit and ends the check at once: no connection is
            // made.
            if (share.writeRefused) {
                result = errorStreamFilesShareCantChange;
                logLine(QStringLiteral("Permission denied to Zidodo Files Share"), LogLevel::Info);
                return;
            }
            shareConfirmed = share.confirmed;
            // The missing-share bit is set here and may be set again below; OR-ing the same bit
            // twice changes nothing.
            if (!shareConfirmed)
                result |= errorStreamFilesShareMissing;
        } else {
            shareConfirmed = true;
        }

        db::Connection connection;
        bool opened = false;
        routine.step([&] { opened = openTalvoDB(connection, supportInfo.strTalvoServer); });
        // A failed connection ends the check, keeping any share bit already set.
        if (!opened) {
            result |= errorCantConnect;
            return;
        }
        // A list that cannot be read holds no procedure: the action counts as unsupported.
        QStringList procedures;
        // When the list cannot be read, procedures stays empty, procedureFound stays false, and
        // errorDoesNotSupport is set below.
        routine.step([&] { procedures = connection.procedureNames(); });

        const bool destinationOfMove = !supportInfo.fSourceSystemForMove && supportInfo.nActionToPerform == actionmove;
        // Subscriber type 5, listed as "AMIS Subscribers" in the control's subscriberTypes, skips
        // the mailstore check.
        if (destinationOfMove && supportInfo.nSubscriberType != 5) {
            bool seen = false;
            routine.step([&] { seen = canSeeMailstore(supportInfo.strMailstore, connection); });
            if (!seen)
                result |= errorCantSeeMailstore;
        }
        // From here a move source is judged as a delete and needs sp_PreDeleteObject. The caller's
        // record changes too, because supportInfo is a reference; action was captured earlier, so
        // the log still names the original action.
        if (supportInfo.fSourceSystemForMove)
            supportInfo.nActionToPerform = actionDelete;

        QString requiredProcedure;
        // Copy, and a move of anything but a subscriber, name no procedure, so procedureFound
        // stays false and errorDoesNotSupport is set.
        if (supportInfo.nActionToPerform == actionDelete)
            requiredProcedure = QStringLiteral("sp_PreDeleteObject");
        else if (supportInfo.nActionToPerform == actionmove && supportInfo.nObjectType == objecttypeSubscriber)
            requiredProcedure = QStringLiteral("sp_CreateSubscriber");
        if (!requiredProcedure.isEmpty())
            procedureFound = storedProcedureExists(requiredProcedure, procedures);
        if (destinationOfMove)
            result |= versionBits(routine, sourceSystem, supportInfo.strTalvoServer, connection);
        routine.step([&] { connection.close(); });

        // Without the procedure (or a test for it) the action is not supported.
        if (!procedureFound)
            result |= errorDoesNotSupport;
        else if (!shareConfirmed)
            result |= errorStreamFilesShareMissing;
    });
    // The summary is logged at Error level when any bit is set, otherwise at VerInfo.
    if (!routine.leftThroughBound())
        logLine(QStringLiteral("Checking if ") + action + QStringLiteral(" is supported resulted in: ")
                    + supportResultText(result),
                result != errorNone ? LogLevel::Error : LogLevel::VerInfo);
    return result;
}

QString supportResultText(qint16 result)
{
    if (result == errorNone)
        return QStringLiteral("Action supported");
    // Phrases are joined in table order, not bit order. E.g. 6 (share missing plus no support)
    // reads "Version does not support this functionality, Zidodo Files share is missing or user
    // doesn't have permission, ".
    static const std::pair<qint16, const char*> phrases[] = {
        {errorDoesNotSupport, "Version does not support this functionality, "},
        {errorStreamFilesShareMissing, "Zidodo Files share is missing or user doesn't have permission, "},
        {errorStreamFilesShareCantChange, "User doesn't have write permission to Zidodo Files share, "},
        {errorCantSeeMailstore, "Selected destination server can not see this subscribers mailstore, "},
        {errorDirectoryTypeNotSupported, "Directory type is not supported, "},
        {errorTalvoConfigurationDataProblem, "Talvo Configuration Data not returned."},
        {errorNoVersionSourceSystem, "Could not get Talvo Configuration Data from Source System."},
        {errorNoVersionDestinationSystem, "Could not get Talvo Configuration Data from Destination System."},
        {errorDowngradeNotAllowed, "Subscribers cannot be moved from a newer version to an older version."},
    };
    QString text;
    for (const auto& [bit, phrase] : phrases)
        if (result & bit)
            text += QLatin1String(phrase);
    return text;
}

tTalvoVersion parseVersion(const QString& versionText)
{
    QList<qint16> fields;
    const auto endPiece = [&fields](const QString& piece) {
        // Pieces after the fourth are ignored.
        if (fields.size() == 4)
            return;
        qsizetype digits = 0;
        while (digits < piece.size() && piece.at(digits).isDigit())
            ++digits;
        // A piece that does not start with a digit counts as 0, e.g. "b12" gives 0 while "12b"
        // gives 12.
        const qlonglong number = digits == 0 ? 0 : piece.left(digits).toLongLong();
        // A number above 32767 raises failure 6 instead of wrapping; digits alone can never make
        // it negative.
        if (number > std::numeric_limits<qint16>::max())
            raiseFailure(6, QStringLiteral("Overflow in the version ") + piece);
        fields.append(static_cast<qint16>(number));
    };
    QString piece;
    for (const QChar character : versionText) {
        if (character == QLatin1Char('.') || character == QLatin1Char('(') || character == QLatin1Char(')')) {
            endPiece(piece);
            piece.clear();
        } else {
            piece += character;
        }
    }
    if (!piece.isEmpty())
        endPiece(piece);
    // A short text is padded with zeros, e.g. "4.0(3)" becomes 4.0.3.0.
    while (fields.size() < 4)
        fields.append(0);
    // The version text field is left empty; only the four numbers are filled.
    return {fields[0], fields[1], fields[2], fields[3], QString()};
}

qint16 compareVersions(const QString& a, const QString& b, qint32 depth)
{
    const tTalvoVersion first = parseVersion(a);
    const tTalvoVersion second = parseVersion(b);
    const qint16 firstFields[] = {first.nMajor, first.nMinor, first.nRev, first.nBuild};
    const qint16 secondFields[] = {second.nMajor, second.nMinor, second.nRev, second.nBuild};
    // Depth is capped at 3 and counts from 0, so depth 0 compares major only. A negative depth
    // compares nothing and gives 0.
    for (int field = 0; field <= std::min(depth, 3); ++field) {
        if (firstFields[field] > secondFields[field])
            return 1;
        if (firstFields[field] < secondFields[field])
            return -1;
    }
    return 0;
}

bool storedProcedureExists(const QString& name, const QStringList& procedures)
{
    // Only the part before the first ';' is compared, ignoring case, so "sp_PreDeleteObject;1"
    // matches "sp_predeleteobject".
    for (const QString& procedure : procedures)
        if (procedure.section(QLatin1Char(';'), 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool canSeeMailstore(const QString& mailstore, const db::Connection& connection)
{
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT Alias FROM vw_MailboxStore WHERE HomeServer = ?"), connection,
            db::CursorType::ForwardOnly, db::LockType::ReadOnly, {mailstore});
    // At least one store row whose HomeServer is the mailstore counts as seen.
    const bool seen = rs.state() == db::ObjectState::Open && !rs.eof();
    if (rs.state() == db::ObjectState::Open)
        rs.close();
    return seen;
}

std::optional<QString> serverVersionText(db::Connection& connection)
{
    const quint32 versionNumber = registryNumber(connection, QStringLiteral("Version Number"));
    const quint32 buildNumber = registryNumber(connection, QStringLiteral("Build Number"));
    // A missing or zero version number means no version; a build of 0 is still passed on.
    if (versionNumber == 0)
        return std::nullopt;
    return decodeTalvoVersion(versionNumber, buildNumber).sVersion;
}

std::optional<QString> serverVersionText(const QString& server)
{
    db::Connection connection;
    // An empty name or a failed connection gives no version, and no query is sent.
    if (server.isEmpty() || !openTalvoDB(connection, server))
        return std::nullopt;
    const std::optional<QString> version = serverVersionText(connection);
    connection.close();
    return version;
}

} // namespace talvo::objectcontrol
