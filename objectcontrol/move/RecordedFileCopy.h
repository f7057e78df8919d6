#pragma once

#include "objectcontrol/move/ShareFileWrites.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace talvo::objectcontrol {

class ProgressReporter;
class StreamFileTable;
class WizardRun;

// The recordings of a moved subscriber (its voice name, its primary call handler's voice
// name, the greetings and the names of its private lists), copied from the source
// server's share to the same place on the destination's share. A destination row names
// its recording (StreamPath) only once the file is there. Paths from a database never
// lead out of a share, through links neither, not even one planted while the copy runs.
class RecordedFileCopy {
public:
    explicit RecordedFileCopy(WizardRun& run) : m_run(run) { }

    // Copies the four groups, each after its status line (one step of the progress bar).
    // Answers the status texts of the groups of which a recording did not reach the
    // destination, each with what failed; empty when all did.
    QStringList copyAllStreams(ProgressReporter& progress);

    // A move taken back: the destination's share as it was before the copy. What could
    // not be put back, each naming the recording; empty when the share is as it was.
    // Otherwise, once the move is over, the recordings the copy replaced go.
    QStringList takeBack() { return m_writes.takeBack(); }

private:
    // The recording of the source's row of the key onto the destination's row of the
    // key. A source row that cannot be read is raised.
    bool copyOwnStream(const StreamFileTable& table, const QVariant& sourceKey, const QVariant& destinationKey);
    // The rows of the table under the source parent, matched with the destination
    // parent's rows by alias.
    bool copyPairedStreams(const StreamFileTable& table, const QVariant& sourceParent,
                           const QVariant& destinationParent);
    // The recording (none for an empty path) onto the destination's row of the key.
    bool doStream(const StreamFileTable& table, const QString& streamPath, const QVariant& destinationKey);
    void copyStream(const QString& streamPath);

    WizardRun& m_run;
    ShareFileWrites m_writes;
};

} // namespace talvo::objectcontrol
