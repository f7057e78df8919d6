/*
 * Copies the recording files that the moved objects name from the source server's stream share to
 * the destination's, and records each one on the matching destination row. copyAllStreams runs
 * four groups, each one progress step, and gathers the failure texts of the groups that fell
 * short. A group copies either one object's own recording or the recordings of the rows under a
 * parent, paired with the destination's rows by alias. doStream copies one file with copyStream
 * and then sets it on the destination row. copyStream turns each unsuccessful write outcome into a
 * raised failure.
 */
#include "objectcontrol/move/RecordedFileCopy.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "objectcontrol/interface/StreamFilePaths.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/wizard/WizardRun.h"

#include <QHash>
#include <QList>

#include <functional>

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

constexpr int copyingVoiceName = 1203;
constexpr int copyingGreetings = 1204;

// Shared paths join the share path and the stream path with a backslash. They appear only in log
// and failure texts; the copy itself uses local paths.
const QLatin1Char backslash('\\');

QString sharedPath(const QString& server, const QString& streamPath)
{
    return streamFilesSharePath(server) + backslash + streamPath;
}

QString localPathOf(const QString& server, const QString& streamPath)
{
    const std::optional<QString> path = streamFileLocalPath(server, streamPath);
    if (!path)
        raiseFailure(unspecifiedFailureNumber,
                     QStringLiteral("%1 is no file on the share of %2.").arg(streamPath, server));
    return *path;
}

// A row that can name a recording: its key, its alias and its StreamPath (empty when
// it names none).
struct StreamRow {
    QVariant key;
    QString alias;
    QString streamPath;
};

// The view's rows where the column holds the value, in the order of their aliases. A
// failed read is raised.
QList<StreamRow> streamRows(const StreamFileTable& table, const QString& column, const QVariant& value,
                            const db::Connection& connection)
{
    // The key column, the view and the filter column are spliced into the text; only the value is
    // bound. Aliases and stream paths are read as text, so a Null StreamPath reads as empty.
    db::Recordset rows =
        connection.execute(QStringLiteral("SELECT %1, Alias, StreamPath FROM %2 WHERE %3 = ? ORDER BY Alias")
                               .arg(table.keyColumn(), table.view(), column),
                           {value});
    QList<StreamRow> found;
    for (; !rows.eof(); rows.moveNext())
        found.append({columnValue(rows, table.keyColumn()), columnValue(rows, QStringLiteral("Alias")).toString(),
                      columnValue(rows, QStringLiteral("StreamPath")).toString()});
    return found;
}

// The rows by their alias (lower case); of two rows of one alias the first counts.
QHash<QString, StreamRow> byAlias(const QList<StreamRow>& rows)
{
    // Example: rows aliased "Greeting" and then "greeting" both map to "greeting", and the first
    // row is kept.
    QHash<QString, StreamRow> found;
    for (const StreamRow& row : rows)
        if (!found.contains(row.alias.toLower()))
            found.insert(row.alias.toLower(), row);
    return found;
}

} // namespace

QStringList RecordedFileCopy::copyAllStreams(ProgressReporter& progress)
{
    const WizardContext& context = m_run.context;
    // Two own recordings (the subscriber, then its call handler) and two parented sets (messaging
    // rules under the call handler, personal lists under the subscriber). Each carries the status
    // message number shown for its step.
    const std::pair<int, std::function<bool()>> groups[] = {
        {copyingVoiceName,
         [&] {
             return copyOwnStream(StreamFileTable::subscriber, context.value(K::ObjectId),
                                  context.value(K::moved_ObjectId));
         }},
        {copyingVoiceName,
         [&] {
             return copyOwnStream(StreamFileTable::callHandler, context.value(K::SubscriberPCHObjectId),
                                  context.value(K::moved_PCHObjectId));
         }},
        {copyingGreetings,
         [&] {
             return copyPairedStreams(StreamFileTable::messagingRule, context.value(K::SubscriberPCHObjectId),
                                      context.value(K::moved_PCHObjectId));
         }},
        {copyingVoiceName,
         [&] {
             return copyPairedStreams(StreamFileTable::personalList, context.value(K::ObjectId),
                                      context.value(K::moved_ObjectId));
         }},
    };
    // Unbounded, so a failed group does not stop the others. runCopyStep answers empty for a group
    // that carried everything.
    Routine routine(moveTag("copyAllStreams"), ErrorForm::Unbounded);
    QStringList failed;
    routine.run([&] {
        for (const auto& [statusText, copy] : groups) {
            const QString incomplete = runCopyStep(routine, progress, myLoadString(statusText), copy);
            if (!incomplete.isEmpty())
                failed.append(incomplete);
        }
    });
    return failed;
}

bool RecordedFileCopy::copyOwnStream(const StreamFileTable& table, const QVariant& sourceKey,
                                     const QVariant& destinationKey)
{
    const QList<StreamRow> source = streamRows(table, table.keyColumn(), sourceKey, m_run.sourceConnection);
    // The object itself must exist on the source. Only its first row's StreamPath is copied, onto
    // the destination row of destinationKey.
    if (source.isEmpty())
        raiseFailure(unspecifiedFailureNumber,
                     QStringLiteral("%1 has no row %2 on the source.").arg(table.view(), sourceKey.toString()));
    return doStream(table, source.first().streamPath, destinationKey);
}

bool RecordedFileCopy::copyPairedStreams(const StreamFileTable& table, const QVariant& sourceParent,
                                         const QVariant& destinationParent)
{
    const QString parentColumn = QStringLiteral("ParentObjectId");
    Routine routine(moveTag("copyPairedStreams"), ErrorForm::Unbounded);
    bool copied = false;
    routine.run([&] {
        QHash<QString, StreamRow> source;
        QHash<QString, StreamRow> destination;
        // If either side cannot be read, copied stays false and nothing is copied.
        if (!routine.step([&] {
                source = byAlias(streamRows(table, parentColumn, sourceParent, m_run.sourceConnection));
                destination = byAlias(streamRows(table, parentColumn, destinationParent, m_run.destinationConnection));
            }))
            return;
        // Starts true so that a parent with no rows counts as copied.
        copied = true;
        for (auto row = source.cbegin(); row != source.cend(); ++row) {
            const auto match = destination.constFind(row.key());
            // A row without a destination partner is logged and does not make the result false.
            if (match == destination.cend()) {
                // The settings copy has listed the row as not copied.
                routine.log().log(QStringLiteral("%1 has no row %2 on the destination; its recording stays behind.")
                                      .arg(table.view(), row.key()),
                                  LogLevel::Warning, routine.tag());
                continue;
            }
            // doStream comes first so that every row is still attempted after one fails.
            copied = doStream(table, row->streamPath, match->key) && copied;
        }
    });
    return copied;
}

bool RecordedFileCopy::doStream(const StreamFileTable& table, const QString& streamPath,
                                const QVariant& destinationKey)
{
    Routine routine(moveTag("doStream"), ErrorForm::Unbounded);
    bool copied = false;
    routine.run([&] {
        // A row that names no recording counts as copied.
        if (streamPath.isEmpty()) {
            copied = true;
            return;
        }
        // The destination row is set to the stream path only after the file has arrived; the
        // result is then what setStreamFile answers.
        if (routine.step([&] { copyStream(streamPath); }))
            copied = setStreamFile(table, destinationKey.toString(), streamPath, m_run.destinationConnection);
    });
    return copied;
}

void RecordedFileCopy::copyStream(const QString& streamPath)
{
    const QString source = m_run.context.value(K::SourceSystem);
    const QString destination = m_run.context.value(K::DestinationSystem);
    const QString tag = moveTag("copyStream");
    oLog().log(QStringLiteral("copyStream: Source File: ") + sharedPath(source, streamPath), LogLevel::Info, tag);
    oLog().log(QStringLiteral("copyStream:  Dest. File: ") + sharedPath(destination, streamPath), LogLevel::Info, tag);

    // Both local paths are resolved before writing, so an unmapped path raises before anything is
    // written.
    const QString from = localPathOf(source, streamPath);
    const QString to = localPathOf(destination, streamPath);
    const QString shownAs = sharedPath(destination, streamPath);
    // Every outcome but Copied raises. Outcomes on the source side name the source's shared path;
    // the rest name the destination's.
    switch (m_writes.copy(from, to, shownAs)) {
    case ShareFileWrites::Outcome::Copied:
        return;
    case ShareFileWrites::Outcome::SourceUnreadable:
        raiseFailure(unspecifiedFailureNumber, QStringLiteral("File not found: ") + sharedPath(source, streamPath));
    case ShareFileWrites::Outcome::SourceLinkInTheWay:
        raiseFailure(unspecifiedFailureNumber,
                     QStringLiteral("Not read through a link on the share: ") + sharedPath(source, streamPath));
    case ShareFileWrites::Outcome::FolderUnreachable:
        raiseFailure(unspecifiedFailureNumber, QStringLiteral("Path not found: ") + shownAs);
    case ShareFileWrites::Outcome::LinkInTheWay:
        raiseFailure(unspecifiedFailureNumber, QStringLiteral("Not written through a link on the share: ") + shownAs);
    case ShareFileWrites::Outcome::Unwritten:
        raiseFailure(unspecifiedFailureNumber, QStringLiteral("Permission denied: ") + shownAs);
    }
}

} // namespace talvo::objectcontrol
