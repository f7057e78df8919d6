/*
 * Works in folders through descriptors, not path names, so no link or renamed folder met on the
 * way can redirect a call. open starts at "/" and opens each part below the one before it,
 * refusing links; the other calls act on one plain name inside the held folder. Copies share one
 * Handle, whose descriptor is closed with the last copy. Failures give none, false or -1 with
 * errno set.
 */
#include "platform/ShareFolder.h"

#include "platform/CloseOnce.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace talvo::platform {
namespace {

// The name as the system takes it; empty, with errno EINVAL, for one that is not a single
// plain part of a path.
QByteArray plainName(const QString& name)
{
    // Rejecting "/", "." and ".." keeps every call to one entry directly inside the held folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
        || name == QLatin1String("..")) {
        errno = EINVAL;
        return {};
    }
    return QFile::encodeName(name);
}

} // namespace

class ShareFolder::Handle {
public:
    explicit Handle(int handle) : descriptor(handle) { }
    ~Handle() { closeOnce(descriptor); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    const int descriptor;
};

ShareFolder::ShareFolder(int handle) : m_handle(std::make_shared<const Handle>(handle)) { }

int ShareFolder::handle() const
{
    // A folder moved away holds nothing: every call on it fails (EBADF).
    return m_handle ? m_handle->descriptor : -1;
}

std::optional<ShareFolder> ShareFolder::open(const QString& path, Missing missing)
{
    if (!QDir::isAbsolutePath(path)) {
        errno = EINVAL;
        return std::nullopt;
    }
    // O_PATH: a folder on the way needs no more than the right to pass through it.
    const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        return std::nullopt;
    std::optional<ShareFolder> reached = ShareFolder(root);
    // Each step replaces reached, releasing the folder before it; "/srv//share/" gives the parts
    // srv and share, and "/" alone returns the root.
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        reached = reached->folder(part, missing);
        if (!reached)
            return std::nullopt;
    }
    return reached;
}

std::optional<ShareFolder> ShareFolder::folder(const QString& name, Missing missing) const
{
    const QByteArray encoded = plainName(name);
    if (encoded.isEmpty())
        return std::nullopt;
    // EEXIST is let through so an existing entry is simply opened; the open below checks that it
    // is a folder.
    if (missing == Missing::Made && ::mkdirat(handle(), encoded.constData(), 0777) != 0 && errno != EEXIST)
        return std::nullopt;
    const int opened = ::openat(handle(), encoded.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0) {
        // errno is kept before entry, which may change it; a name that is a link is reported as
        // ELOOP, so callers can tell it apart.
        const int error = errno;
        errno = entry(name) == Entry::Link ? ELOOP : error;
        return std::nullopt;
    }
    return ShareFolder(opened);
}

ShareFolder::Entry ShareFolder::entry(const QString& name) const
{
    const QByteArray encoded = plainName(name);
    struct stat standing {};
    if (encoded.isEmpty() || ::fstatat(handle(), encoded.constData(), &standing, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Entry::Nothing : Entry::Other;
    if (S_ISLNK(standing.st_mode))
        return Entry::Link;
    return S_ISREG(standing.st_mode) ? Entry::File : Entry::Other;
}

bool ShareFolder::openFile(const QString& name, QFile& file) const
{
    const QByteArray encoded = plainName(name);
    if (encoded.isEmpty())
        return false;
    // Without O_NONBLOCK a pipe planted under the name would hold the open until a writer came.
    const int opened = ::openat(handle(), encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0)
        return false;
    struct stat found {};
    // The type is checked on the opened descriptor, so it describes the very object read; on
    // success the QFile owns and closes it.
    if (::fstat(opened, &found) != 0 || !S_ISREG(found.st_mode)
        || !file.open(opened, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        closeOnce(opened);
        return false;
    }
    return true;
}

bool ShareFolder::link(const QString& name, const QString& secondName) const
{
    const QByteArray encoded = plainName(name);
    const QByteArray second = plainName(secondName);
    // Without AT_SYMLINK_FOLLOW a symbolic link is linked itself, not its target; an existing
    // secondName makes it fail.
    return !encoded.isEmpty() && !second.isEmpty()
           && ::linkat(handle(), encoded.constData(), handle(), second.constData(), 0) == 0;
}

bool ShareFolder::rename(const QString& from, const QString& to) const
{
    const QByteArray encodedFrom = plainName(from);
    const QByteArray encodedTo = plainName(to);
    return !encodedFrom.isEmpty() && !encodedTo.isEmpty()
           && ::renameat(handle(), encodedFrom.constData(), handle(), encodedTo.constData()) == 0;
}

bool ShareFolder::remove(const QString& name) const
{
    const QByteArray encoded = plainName(name);
    return !encoded.isEmpty() && ::unlinkat(handle(), encoded.constData(), 0) == 0;
}

int ShareFolder::makeFile(const QString& name) const
{
    const QByteArray encoded = plainName(name);
    if (encoded.isEmpty())
        return -1;
    // O_EXCL fails on any existing entry, a link included; the caller owns the returned
    // descriptor.
    return ::openat(handle(), encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool ShareFolder::holds(const QString& name, dev_t device, ino_t inode) const
{
    const QByteArray encoded = plainName(name);
    struct stat standing {};
    // The entry itself is compared, no link followed, to tell whether the name still holds the
    // object seen earlier.
    return !encoded.isEmpty() && ::fstatat(handle(), encoded.constData(), &standing, AT_SYMLINK_NOFOLLOW) == 0
           && standing.st_dev == device && standing.st_ino == inode;
}

} // namespace talvo::platform
