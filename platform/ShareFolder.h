#pragma once

#include "platform/PlatformExport.h"

#include <QString>

#include <memory>
#include <optional>

#include <sys/types.h>

class QFile;

namespace talvo::platform {

// A folder that others write to, such as a server's share or a folder on it, held open
// so that what is done in it stays in it. It is reached from the file system's root one
// folder at a time, none of them through a link, and every entry is read, made, renamed
// and removed relative to it, never by its path: a link planted on the way or under a
// name leads nothing out of the folder. Copies share the one open folder.
//
// Names are single plain parts of a path; any other name is refused (errno EINVAL).
class TALVO_PLATFORM_EXPORT ShareFolder {
public:
    enum class Missing { Refused, Made };
    // What stands under a name, links not followed.
    enum class Entry { Nothing, File, Link, Other };

    // The folder of the absolute path (its real path, as ContainedPath gives it), with the
    // missing folders on the way made when asked. None when a folder on the way is a link
    // (errno ELOOP), anything but a folder, missing or refused.
    static std::optional<ShareFolder> open(const QString& path, Missing missing = Missing::Refused);

    Entry entry(const QString& name) const;
    // Opens the plain file of that name for reading into file; false for a link and for
    // anything but a plain file, which is never waited for.
    bool openFile(const QString& name, QFile& file) const;
    // A second name beside it for the entry of that name (a hard link to the entry itself).
    bool link(const QString& name, const QString& secondName) const;
    // Renames the entry over another name of the folder: what stood there, a link as
    // itself, is gone.
    bool rename(const QString& from, const QString& to) const;
    // Removes the entry of that name, a link as itself; a folder stays.
    bool remove(const QString& name) const;

private:
    friend class FreshFile;
    class Handle;

    explicit ShareFolder(int handle);
    int handle() const;
    std::optional<ShareFolder> folder(const QString& name, Missing missing) const;
    // A new file under the name, only where nothing stands there: its descriptor, open
    // for writing, or -1.
    int makeFile(const QString& name) const;
    // True when the name's entry is that very file.
    bool holds(const QString& name, dev_t device, ino_t inode) const;

    std::shared_ptr<const Handle> m_handle;
};

} // namespace talvo::platform
