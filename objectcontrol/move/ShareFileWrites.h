#pragma once

#include <QList>
#include <QString>

namespace talvo::objectcontrol {

// The files a move writes onto the destination's share. A file of the same name is
// replaced by renaming the new one over it, so that a reader finds the old file or the
// new one whole; until the move is whole the replaced file is kept aside, beside it
// under a name of its own, so that a move taken back leaves the share as it was.
class ShareFileWrites {
public:
    // Copies the file onto the destination path (both real paths, the destination's
    // folder made). False, and the destination path as it was, when that failed.
    bool copy(const QString& from, const QString& to);

    // The move did not go through: the replaced files are back in their place and the
    // new ones are gone.
    void takeBack();
    // The move is whole: the files kept aside go.
    void settle();

private:
    struct Written {
        QString file;
        // The replaced file beside it; empty when the copy made the file.
        QString keptAside;
    };

    bool writtenBefore(const QString& file) const;

    QList<Written> m_written;
};

} // namespace talvo::objectcontrol
