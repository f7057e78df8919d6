#include "platform/FreshFile.h"

#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo::platform {
namespace {

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
           && name != QLatin1String("..");
}

int closeOnce(int handle)
{
    // Linux releases the descriptor even when close is interrupted: never close it twice.
    const int closed = ::close(handle);
    return closed < 0 && errno == EINTR ? 0 : closed;
}

} // namespace

std::optional<FreshFile> FreshFile::create(const QString& folder, const QString& name)
{
    if (!isPlainName(name))
        return std::nullopt;
    const int folderHandle =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderHandle < 0)
        return std::nullopt;
    const QByteArray encodedName = QFile::encodeName(name);
    // The entry goes, a link as itself and never where it leads; a folder of that name
    // stays and keeps the file from being made.
    ::unlinkat(folderHandle, encodedName.constData(), 0);
    const int fileHandle = ::openat(folderHandle, encodedName.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fileHandle < 0) {
        closeOnce(folderHandle);
        return std::nullopt;
    }
    struct stat made {};
    if (::fstat(fileHandle, &made) != 0) {
        closeOnce(fileHandle);
        ::unlinkat(folderHandle, encodedName.constData(), 0);
        closeOnce(folderHandle);
        return std::nullopt;
    }
    return FreshFile(folderHandle, fileHandle, encodedName, made.st_dev, made.st_ino);
}

FreshFile::FreshFile(int folderHandle, int fileHandle, QByteArray name, dev_t device, ino_t inode)
    : m_folderHandle(folderHandle), m_fileHandle(fileHandle), m_name(std::move(name)), m_device(device),
      m_inode(inode)
{
}

FreshFile::FreshFile(FreshFile&& other) noexcept
    : m_folderHandle(std::exchange(other.m_folderHandle, -1)), m_fileHandle(std::exchange(other.m_fileHandle, -1)),
      m_name(std::move(other.m_name)), m_device(other.m_device), m_inode(other.m_inode)
{
}

FreshFile& FreshFile::operator=(FreshFile&& other) noexcept
{
    if (this != &other) {
        closeHandles();
        m_folderHandle = std::exchange(other.m_folderHandle, -1);
        m_fileHandle = std::exchange(other.m_fileHandle, -1);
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
    if (m_fileHandle >= 0)
        closeOnce(std::exchange(m_fileHandle, -1));
    if (m_folderHandle >= 0)
        closeOnce(std::exchange(m_folderHandle, -1));
}

bool FreshFile::write(const QByteArray& bytes)
{
    if (m_fileHandle < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(m_fileHandle, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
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
    return m_fileHandle >= 0 && closeOnce(std::exchange(m_fileHandle, -1)) == 0;
}

bool FreshFile::remove()
{
    if (m_folderHandle < 0)
        return false;
    struct stat standing {};
    if (::fstatat(m_folderHandle, m_name.constData(), &standing, AT_SYMLINK_NOFOLLOW) != 0
        || standing.st_dev != m_device || standing.st_ino != m_inode)
        return false;
    return ::unlinkat(m_folderHandle, m_name.constData(), 0) == 0;
}

} // namespace talvo::platform
