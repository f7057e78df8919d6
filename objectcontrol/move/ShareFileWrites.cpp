#include "objectcontrol/move/ShareFileWrites.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/log/classLog.h"
#include "objectcontrol/move/MoveSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace talvo::objectcontrol {
namespace {

using platform::FreshFile;
using platform::ShareFolder;

constexpr qint64 chunkSize = 64 * 1024;
constexpr int recordingNotPutBack = 1324;

std::optional<std::function<void()>>& installedCopyHook()
{
    static std::optional<std::function<void()>> hook;
    return hook;
}

QString uniqueName(const QString& name, const char* purpose)
{
    return name + QLatin1Char('.') + QLatin1String(purpose) + QLatin1Char('-')
           + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A new file of that name in the folder with the content, written whole and closed; none,
// and no file left, when any of that failed.
std::optional<FreshFile> newFileWith(QFile& content, const ShareFolder& folder, const QString& name)
{
    std::optional<FreshFile> file = FreshFile::createNew(folder, name);
    if (!file)
        return std::nullopt;
    bool whole = true;
    while (whole && !content.atEnd()) {
        const QByteArray chunk = content.read(chunkSize);
        whole = !chunk.isEmpty() && file->write(chunk);
    }
    whole = whole && content.error() == QFileDevice::NoError;
    if (!file->close() || !whole) {
        file->remove();
        return std::nullopt;
    }
    return file;
}

// A second name beside it for the file of that name, kept when the name takes a new
// file; empty when none could be made.
QString keepAside(const ShareFolder& folder, const QString& name)
{
    const QString aside = uniqueName(name, "kept");
    if (folder.link(name, aside))
        return aside;
    // A share without hard links keeps a copy.
    QFile earlier;
    if (!folder.openFile(name, earlier) || !newFileWith(earlier, folder, aside))
        return {};
    return aside;
}

// The new file takes the name; a file standing there is kept aside first when keptAside
// is given (left empty when none stood there). Unless copied, the folder as it was but
// for the new file.
ShareFileWrites::Outcome takeName(FreshFile& file, const ShareFolder& folder, const QString& name, QString* keptAside)
{
    const ShareFolder::Entry standing = folder.entry(name);
    if (standing == ShareFolder::Entry::Link)
        return ShareFileWrites::Outcome::LinkInTheWay;
    if (keptAside && standing == ShareFolder::Entry::File) {
        *keptAside = keepAside(folder, name);
        if (keptAside->isEmpty())
            return ShareFileWrites::Outcome::Unwritten;
    }
    if (file.renameOver(name))
        return ShareFileWrites::Outcome::Copied;
    const bool linkMet = errno == ELOOP;
    if (keptAside && !keptAside->isEmpty())
        folder.remove(*keptAside);
    return linkMet ? ShareFileWrites::Outcome::LinkInTheWay : ShareFileWrites::Outcome::Unwritten;
}

void logWarning(const QString& text, const char* routine)
{
    oLog().log(text, LogLevel::Warning, moveTag(routine));
}

} // namespace

ShareFileWrites::~ShareFileWrites()
{
    for (const Written& written : m_written)
        if (!written.keptAside.isEmpty() && !written.folder.remove(written.keptAside))
            logWarning(QStringLiteral("The replaced file kept as %1 could not be removed.")
                           .arg(QFileInfo(written.path).dir().filePath(written.keptAside)),
                       "settleFiles");
}

ShareFileWrites::Outcome ShareFileWrites::copy(const QString& from, const QString& to, const QString& shownAs)
{
    if (installedCopyHook())
        (*installedCopyHook())();
    const QFileInfo source(from);
    const QFileInfo destination(to);
    QFile content;
    const std::optional<ShareFolder> sourceFolder = ShareFolder::open(source.path());
    if (!sourceFolder)
        return errno == ELOOP ? Outcome::SourceLinkInTheWay : Outcome::SourceUnreadable;
    if (!sourceFolder->openFile(source.fileName(), content))
        return sourceFolder->entry(source.fileName()) == ShareFolder::Entry::Link ? Outcome::SourceLinkInTheWay
                                                                                   : Outcome::SourceUnreadable;
    const std::optional<ShareFolder> folder = ShareFolder::open(destination.path(), ShareFolder::Missing::Made);
    if (!folder)
        return errno == ELOOP ? Outcome::LinkInTheWay : Outcome::FolderUnreachable;
    const QString name = destination.fileName();
    std::optional<FreshFile> file = newFileWith(content, *folder, uniqueName(name, "new"));
    if (!file)
        return Outcome::Unwritten;

    const auto before =
        std::find_if(m_written.begin(), m_written.end(), [&](const Written& written) { return written.path == to; });
    // A file this move wrote before is replaced without being kept.
    const bool first = before == m_written.end();
    QString keptAside;
    const Outcome outcome = takeName(*file, *folder, name, first ? &keptAside : nullptr);
    if (outcome != Outcome::Copied)
        file->remove();
    else if (first)
        m_written.push_back({to, shownAs, *folder, name, std::move(*file), keptAside});
    else
        before->file = std::move(*file);
    return outcome;
}

QStringList ShareFileWrites::takeBack()
{
    Routine routine(moveTag("takeBackFiles"), ErrorForm::Unbounded, Tracing::Untraced);
    FailureRecorder notPutBack;
    routine.run([&] {
        for (Written& written : m_written) {
            if (written.keptAside.isEmpty()) {
                if (!written.file.remove())
                    logWarning(QStringLiteral("The copied file %1 could not be removed.").arg(written.path),
                               "takeBackFiles");
                continue;
            }
            routine.step([&] {
                if (written.folder.rename(written.keptAside, written.name))
                    return;
                // The earlier file stays where it is kept, for the administrator to put back.
                const QString reason = QString::fromStdString(std::generic_category().message(errno));
                raiseFailure(unspecifiedFailureNumber,
                             myLoadString(recordingNotPutBack).arg(written.shownAs, reason, written.keptAside));
            });
        }
    });
    m_written.clear();
    return notPutBack.failures();
}

void setShareFileCopyHook(std::optional<std::function<void()>> hook)
{
    installedCopyHook() = std::move(hook);
}

} // namespace talvo::objectcontrol
