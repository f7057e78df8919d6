/*
 * Builds a server's demo files on disk: a share whose Streams folder exists and where each
 * requested stream path gets the same short silent WAV recording, and a directory-synchronisation
 * log of two fixed runs. Paths come from NetworkLayout. Every file goes through writeFile, which
 * makes missing parent folders first and turns any failure into a Failure, so a caller sees either
 * complete files or an exception.
 */
#include "server/demo/ServerFiles.h"

#include "platform/Failure.h"
#include "server/demo/NetworkLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvo::server::demo {
namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // Truncate makes a rerun replace an earlier file outright; a write that stores fewer bytes
    // than given also counts as failure.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(content) != content.size())
        throw Failure(unspecifiedFailureNumber, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

void appendLittleEndian(QByteArray& bytes, quint32 number, int size)
{
    // Least significant byte first, as RIFF requires: 8000 (0x1F40) with size 4 gives 0x40 0x1F
    // 0x00 0x00.
    for (int i = 0; i < size; ++i)
        bytes.append(char((number >> (8 * i)) & 0xFF));
}

// A tenth of a second of silence: 8 kHz, 8-bit PCM, one channel.
QByteArray silentRecording()
{
    constexpr quint32 sampleRate = 8000;
    // 800 samples of 0x80, the midpoint of unsigned 8-bit PCM, which is silence.
    const QByteArray samples(int(sampleRate / 10), char(0x80));
    QByteArray wave("RIFF");
    // The RIFF size counts what follows its own 8 bytes: "WAVE" (4) + format chunk (8 + 16) + data
    // header (8) = 36, plus the 800 samples gives 836.
    appendLittleEndian(wave, 36 + quint32(samples.size()), 4);
    wave.append("WAVEfmt ");
    appendLittleEndian(wave, 16, 4); // format chunk size
    appendLittleEndian(wave, 1, 2);  // PCM
    appendLittleEndian(wave, 1, 2);  // channels
    appendLittleEndian(wave, sampleRate, 4);
    // With one channel and one byte per frame the byte rate equals the sample rate.
    appendLittleEndian(wave, sampleRate, 4); // bytes per second
    appendLittleEndian(wave, 1, 2);          // bytes per sample frame
    appendLittleEndian(wave, 8, 2);          // bits per sample
    wave.append("data");
    appendLittleEndian(wave, quint32(samples.size()), 4);
    return wave + samples;
}

QStringList syncRun(const QString& started, const QString& directoryConnector, int changed)
{
    return {QStringLiteral("***** Directory synchronisation started %1 *****").arg(started),
            QStringLiteral("Connector: %1").arg(directoryConnector), QStringLiteral("Subscribers examined: 18"),
            QStringLiteral("Subscribers changed: %1").arg(changed), QStringLiteral("Result = 0 :Success")};
}

} // namespace

void writeShare(const NetworkLayout& layout, const QString& server, const QStringList& streamPaths)
{
    const QString share = layout.shareFolder(server);
    // Streams is made even when streamPaths is empty.
    if (!QDir().mkpath(share + QStringLiteral("/Streams")))
        throw Failure(unspecifiedFailureNumber, QStringLiteral("Cannot make the share %1.").arg(share));
    const QByteArray recording = silentRecording();
    // The path is taken by value so replace leaves the caller's list alone; backslashes become
    // slashes for QDir and QFile.
    for (QString streamPath : streamPaths)
        writeFile(share + QLatin1Char('/') + streamPath.replace(QLatin1Char('\\'), QLatin1Char('/')), recording);
}

void writeSyncLog(const NetworkLayout& layout, const QString& server, const QString& directoryConnector)
{
    const QStringList lines = syncRun(QStringLiteral("2024-03-04 02:00:01"), directoryConnector, 2)
                              + syncRun(QStringLiteral("2024-03-05 02:00:01"), directoryConnector, 0);
    const QString lineEnd = QStringLiteral("\r\r\n");
    // join puts no terminator after the last line, so one is appended; toLatin1 gives single-byte
    // text.
    writeFile(layout.syncLogFile(server), (lines.join(lineEnd) + lineEnd).toLatin1());
}

} // namespace talvo::server::demo
