#pragma once

#include "platform/PlatformExport.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace talvo::platform {

// A file of our own under a fixed name in a folder that others write to, such as a
// server's share, where the name's entry may be a link planted to lead a write out of
// the folder. Whatever the folder holds under the name, a file or a link, is taken away
// without being followed, and the file is made new; it is written through its own
// descriptor and removed only while the name is still this file's.
class TALVO_PLATFORM_EXPORT FreshFile {
public:
    // Makes the file new in the folder (its real path, as ContainedPath gives it), open for
    // writing. None when it cannot be made: the folder is missing, a link or refuses it,
    // the name is not one plain part of a path, or the name's entry stays (a folder of that
    // name, or an entry planted again meanwhile).
    static std::optional<FreshFile> create(const QString& folder, const QString& name);

    FreshFile(FreshFile&& other) noexcept;
    FreshFile& operator=(FreshFile&& other) noexcept;
    FreshFile(const FreshFile&) = delete;
    FreshFile& operator=(const FreshFile&) = delete;
    // Closes what is still open; the file stays.
    ~FreshFile();

    // True when all of the bytes were written.
    bool write(const QByteArray& bytes);
    // False when what was written may not have reached the file.
    bool close();
    // Takes the file away again: false when the name no longer is this file's (what
    // stands there then stays) or the folder refuses.
    bool remove();

private:
    FreshFile(int folderHandle, int fileHandle, QByteArray name, dev_t device, ino_t inode);
    void closeHandles();

    int m_folderHandle = -1;
    int m_fileHandle = -1;
    QByteArray m_name;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace talvo::platform
