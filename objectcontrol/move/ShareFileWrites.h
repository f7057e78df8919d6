#pragma once

#include "platform/FreshFile.h"
#include "platform/ShareFolder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace talvo::objectcontrol {

// The files a move writes onto the destination's share. Others write to a share too, so
// every file is read, written, renamed and removed within its folder as it was opened,
// never through a link: a new file is written beside its name and renamed over it, so
// that a reader finds the old file or the new one whole. Until the move ends the replaced
// file is kept aside, beside it under a name of its own, so that a move taken back leaves
// the share as it was. Whichever way the move ends, no file kept aside stays behind unless
// the administrator is told of it.
class ShareFileWrites {
public:
    enum class Outcome {
        Copied,
        SourceUnreadable,
        // A link stands where the source file or a folder on its way should be.
        SourceLinkInTheWay,
        FolderUnreachable,
        // A link stands where the destination file or a folder on its way should be.
        LinkInTheWay,
        Unwritten,
    };

    ShareFileWrites() = default;
    // The move is over without being taken back: the files kept aside go.
    ~ShareFileWrites();
    ShareFileWrites(const ShareFileWrites&) = delete;
    ShareFileWrites& operator=(const ShareFileWrites&) = delete;

    // Copies the file onto the destination path (both real paths, as checked; the
    // destination's missing folders made); shownAs names it in messages. Unless copied,
    // the destination path as it was.
    Outcome copy(const QString& from, const QString& to, const QString& shownAs);

    // The move did not go through: the replaced files are back in their place and the
    // new ones are gone. What could not be put back, in words for the administrator,
    // each naming the recording and where its earlier file is kept; empty when the share
    // is as it was.
    QStringList takeBack();

private:
    struct Written {
        QString path;
        QString shownAs;
        platform::ShareFolder folder;
        QString name;
        platform::FreshFile file;
        // The replaced file's name beside it; empty when the copy made the file.
        QString keptAside;
    };

    std::vector<Written> m_written;
};

// Runs at the start of every copy, once the caller has checked its paths, so that tests
// can change the share there as another writer could; nullopt takes it away.
void setShareFileCopyHook(std::optional<std::function<void()>> hook);

} // namespace talvo::objectcontrol
