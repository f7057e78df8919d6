#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace talvo::objectcontrol {

// The files a move writes onto the destination's share. A file of the same name is
// replaced by renaming the new one over it, so that a reader finds the old file or the
// new one whole; until the move ends the replaced file is kept aside, beside it under a
// name of its own, so that a move taken back leaves the share as it was. Whichever way
// the move ends, no file kept aside stays behind unless the administrator is told of it.
class ShareFileWrites {
public:
    ShareFileWrites() = default;
    // The move is over without being taken back: the files kept aside go.
    ~ShareFileWrites();
    ShareFileWrites(const ShareFileWrites&) = delete;
    ShareFileWrites& operator=(const ShareFileWrites&) = delete;

    // Copies the file onto the destination path (both real paths, the destination's
    // folder made); shownAs names it in messages. False, and the destination path as it
    // was, when that failed.
    bool copy(const QString& from, const QString& to, const QString& shownAs);

    // The move did not go through: the replaced files are back in their place and the
    // new ones are gone. What could not be put back, in words for the administrator,
    // each naming the recording and where its earlier file is kept; empty when the share
    // is as it was.
    QStringList takeBack();

private:
    struct Written {
        QString file;
        QString shownAs;
        // The replaced file beside it; empty when the copy made the file.
        QString keptAside;
    };

    bool writtenBefore(const QString& file) const;

    QList<Written> m_written;
};

} // namespace talvo::objectcontrol
