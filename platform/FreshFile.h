#pragma once

#include "platform/PlatformExport.h"
#include "platform/ShareFolder.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace talvo::platform {

// A file of our own in a folder that others write to, such as a server's share, where a
// name's entry may be a link planted to lead a write out of the folder. The file is made
// new, never through a link, written through its own descriptor, and renamed and removed
// within its folder only while the name is this file's.
class TALVO_PLATFORM_EXPORT FreshFile {
public:
    // Makes the file new under a fixed name in the folder (its real path, as ContainedPath
    // gives it), open for writing: whatever the folder holds under the name, a file or a
    // link, is taken away without being followed. None when it cannot be made: the folder
    // is missing, reached through a link or refuses it, the name is not one plain part of
    // a path, or the name's entry stays (a folder of that name, or an entry planted again
    // meanwhile).
    static std::optional<FreshFile> create(const QString& folder, const QString& name);
    // Makes the file under the name in the folder, open for writing, only where nothing
    // stands under that name.
    static std::optional<FreshFile> createNew(const ShareFolder& folder, const QString& name);

    FreshFile(FreshFile&& other) noexcept;
    FreshFile& operator=(FreshFile&& other) noexcept;
    FreshFile(const FreshFile&) = delete;
    FreshFile& operator=(const FreshFile&) = delete;
    // Closes what is still open; the file stays.
    ~FreshFile();

    // True when all of the bytes were written.
    bool write(const QByteArray& bytes);
    // Syncs and closes the file: false when what was written may not have reached it.
    bool close();
    // Gives the file another name of its folder, where nothing or a file stood, which is
    // replaced. False, and the file under its name, when the folder refuses or a link
    // stands under the name (errno ELOOP): what stood there is never followed.
    bool renameOver(const QString& name);
    // Takes the file away again: false when the name no longer is this file's (what
    // stands there then stays) or the folder refuses.
    bool remove();

private:
    FreshFile(ShareFolder folder, int fileHandle, int heldHandle, QString name, dev_t device, ino_t inode);
    void closeHandles();

    ShareFolder m_folder;
    int m_fileHandle = -1;
    // Held as long as the object lives, so that the file's number on its device passes
    // to no other file even when the file is removed behind our back.
    int m_heldHandle = -1;
    QString m_name;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace talvo::platform
