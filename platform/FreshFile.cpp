/*
 * Creates a new file inside a ShareFolder and keeps two descriptors to it, one for writing and a
 * close-on-exec duplicate, together with the file's device and inode. write uses the first
 * descriptor, and close syncs and closes it. renameOver renames the entry unless the new name is a
 * link, and remove deletes it only while the folder still holds the same file. The duplicate stays
 * open until the object is destroyed or assigned over.
 */
#include "platform/FreshFile.h"

#include "platform/CloseOnce.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo::platform {

std::optional<FreshFile> FreshFile::create(const QString& folder, const QString& name)
{
    const std::optional<ShareFolder> share = ShareFolder::open(folder);
    if (!share)
        return std::nullopt;
    // The entry goes, a link as itself and never where it leads; a folder of that name
    // stays and keeps the file from being made.
    share->remove(name);
    return createNew(*share, name);
}

std::optional<FreshFile> FreshFile::createNew(const ShareFolder& folder, const QString& name)
{
    const int fileHandle = folder.makeFile(name);
    if (fileHandle < 0)
        return std::nullopt;
    // The duplicate gets the lowest free number and close-on-exec, and stays open after close()
    // until closeHandles runs.
    const int heldHandle = ::fcntl(fileHandle, F_DUPFD_CLOEXEC, 0);
    struct stat made {};
    // On any failure the file just made is removed again, so a failed create leaves no empty entry
    // behind.
    if (heldHandle < 0 || ::fstat(fileHandle, &made) != 0) {
        closeOnce(fileHandle);
        if (heldHandle >= 0)
            closeOnce(heldHandle);
        folder.remove(name);
        return std::nullopt;
    }
    return FreshFile(folder, fileHandle, heldHandle, name, made.st_dev, made.st_ino);
}

FreshFile::FreshFile(ShareFolder folder, int fileHandle, int heldHandle, QString name, dev_t device, ino_t inode)
    : m_folder(std::move(folder)), m_fileHandle(fileHandle), m_heldHandle(heldHandle), m_name(std::move(name)),
      m_device(device), m_inode(inode)
{
}

// The moved-from object is left with -1 handles, so its destructor closes nothing.
FreshFile::FreshFile(FreshFile&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_fileHandle(std::exchange(other.m_fileHandle, -1)),
      m_heldHandle(std::exchange(other.m_heldHandle, -1)), m_name(std::move(other.m_name)),
      m_device(other.m_device), m_inode(other.m_inode)
{
}

FreshFile& FreshFile::operator=(FreshFile&& other) noexcept
{
    if (this != &other) {
        // The handles held before the assignment are closed first; self-assignment is skipped
        // because it would close the very handles being kept.
        closeHandles();
        m_folder = std::move(other.m_folder);
        m_fileHandle = std::exchange(other.m_fileHandle, -1);
        m_heldHandle = std::exchange(other.m_heldHandle, -1);
        m_name = std::move(other.m_name);
        m_device = other.m_device;
        m_inode = other.m_inode;
    }
    return *this;
}

FreshFile::~FreshFile()
{
    closeHandles();
}

void FreshFile::closeHandles()
{
    for (int* handle : {&m_fileHandle, &m_heldHandle})
        if (*handle >= 0)
            closeOnce(std::exchange(*handle, -1));
}

bool FreshFile::write(const QByteArray& bytes)
{
    if (m_fileHandle < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(m_fileHandle, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        // An interrupted write is retried, and a partial write continues from where it stopped; a
        // zero or failed write ends with false.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

bool FreshFile::close()
{
    if (m_fileHandle < 0)
        return false;
    const bool synced = ::fsync(m_fileHandle) == 0;
    // The close is tried even when fsync fails, and either failure gives false.
    return closeOnce(std::exchange(m_fileHandle, -1)) == 0 && synced;
}

bool FreshFile::renameOver(const QString& name)
{
    if (m_folder.entry(name) == ShareFolder::Entry::Link) {
        // No system call ran, so errno is set here to ELOOP to report the link.
        errno = ELOOP;
        return false;
    }
    if (!m_folder.rename(m_name, name))
        return false;
    m_name = name;
    return true;
}

bool FreshFile::remove()
{
    // The device and inode recorded at creation must still match the entry, so a different file
    // later put under that name is not removed.
    return m_folder.holds(m_name, m_device, m_inode) && m_folder.remove(m_name);
}

} // namespace talvo::platform
