#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace talvo {

// The file a log appends its lines to. A line reaches the file whole or its write
// fails; nothing waits in a buffer to be lost at the end. When the file cannot be
// opened or written, standard error hears of it once: the log cannot hold that itself.
class LogFile {
public:
    // ownerName opens the notice on standard error.
    explicit LogFile(QString ownerName);
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens the file for appending, creating it when it is missing; a file open before
    // is closed. False when it cannot be opened.
    bool open(const QString& path);
    bool isOpen() const { return m_file.isOpen(); }
    void close() { m_file.close(); }

    // Appends the line and CR LF; false when not all of it reached the file.
    bool writeLine(const QByteArray& line);
    // Why the last open or write failed.
    const QString& errorString() const { return m_error; }

private:
    // Keeps the cause and tells standard error, the first time for this file.
    void failed();

    QString m_ownerName;
    QFile m_file;
    QString m_error;
    // The file whose trouble standard error has been told of.
    QString m_toldOf;
};

} // namespace talvo
