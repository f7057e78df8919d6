#include "objectcontrol/move/ShareFileWrites.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/log/classLog.h"
#include "objectcontrol/move/MoveSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace talvo::objectcontrol {
namespace {

constexpr qint64 chunkSize = 64 * 1024;
constexpr int recordingNotPutBack = 1324;

std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// A second name for the file beside it, kept when the file's name takes a new file;
// empty when none could be made.
QString keepAside(const QString& file)
{
    const QString aside = file + QStringLiteral(".kept-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::error_code linkFailure;
    std::filesystem::create_hard_link(nativePath(file), nativePath(aside), linkFailure);
    // A share without hard links keeps a copy.
    if (linkFailure && !QFile::copy(file, aside))
        return {};
    return aside;
}

// Written beside the destination and renamed over it once complete.
bool writeWhole(const QString& from, const QString& to)
{
    QFile source(from);
    QSaveFile destination(to);
    if (!source.open(QIODevice::ReadOnly) || !destination.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(chunkSize);
        if (chunk.isEmpty() || destination.write(chunk) != chunk.size())
            return false;
    }
    return source.error() == QFileDevice::NoError && destination.commit();
}

void logWarning(const QString& text, const char* routine)
{
    oLog().log(text, LogLevel::Warning, moveTag(routine));
}

} // namespace

ShareFileWrites::~ShareFileWrites()
{
    for (const Written& written : std::as_const(m_written))
        if (!written.keptAside.isEmpty() && !QFile::remove(written.keptAside))
            logWarning(QStringLiteral("The replaced file kept as %1 could not be removed.").arg(written.keptAside),
                       "settleFiles");
}

bool ShareFileWrites::copy(const QString& from, const QString& to, const QString& shownAs)
{
    const bool first = !writtenBefore(to);
    Written written{to, shownAs, {}};
    if (first && QFileInfo::exists(to)) {
        written.keptAside = keepAside(to);
        if (written.keptAside.isEmpty())
            return false;
    }
    if (!writeWhole(from, to)) {
        if (!written.keptAside.isEmpty())
            QFile::remove(written.keptAside);
        return false;
    }
    if (first)
        m_written.append(written);
    return true;
}

bool ShareFileWrites::writtenBefore(const QString& file) const
{
    return std::any_of(m_written.cbegin(), m_written.cend(),
                       [&](const Written& written) { return written.file == file; });
}

QStringList ShareFileWrites::takeBack()
{
    Routine routine(moveTag("takeBackFiles"), ErrorForm::Unbounded, Tracing::Untraced);
    FailureRecorder notPutBack;
    routine.run([&] {
        for (const Written& written : std::as_const(m_written)) {
            if (written.keptAside.isEmpty()) {
                if (!QFile::remove(written.file))
                    logWarning(QStringLiteral("The copied file %1 could not be removed.").arg(written.file),
                               "takeBackFiles");
                continue;
            }
            routine.step([&] {
                std::error_code failure;
                std::filesystem::rename(nativePath(written.keptAside), nativePath(written.file), failure);
                // The earlier file stays where it is kept, for the administrator to put back.
                if (failure)
                    raiseFailure(unspecifiedFailureNumber,
                                 myLoadString(recordingNotPutBack)
                                     .arg(written.shownAs, QString::fromStdString(failure.message()),
                                          QFileInfo(written.keptAside).fileName()));
            });
        }
    });
    m_written.clear();
    return notPutBack.failures();
}

} // namespace talvo::objectcontrol
