#include "common/log/LogFile.h"

#include <cstdio>

namespace talvo {

LogFile::LogFile(QString ownerName) : m_ownerName(std::move(ownerName)) { }

bool LogFile::open(const QString& path)
{
    m_file.close();
    m_file.setFileName(path);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return true;
    failed();
    return false;
}

bool LogFile::writeLine(const QByteArray& line)
{
    const QByteArray bytes = line + "\r\n";
    const qint64 sizeBefore = m_file.size();
    // A short write is followed by another, which then says why the rest cannot go.
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 now = m_file.write(bytes.constData() + written, bytes.size() - written);
        if (now <= 0) {
            failed();
            // The part that went is taken back, so that the file holds whole lines only.
            m_file.resize(sizeBefore);
            return false;
        }
        written += now;
    }
    return true;
}

void LogFile::failed()
{
    m_error = m_file.errorString();
    if (m_toldOf == m_file.fileName())
        return;
    m_toldOf = m_file.fileName();
    const QString notice =
        QStringLiteral("%1: the log file %2 cannot be written (%3); its lines are lost until it can.\n")
            .arg(m_ownerName, m_file.fileName(), m_error);
    std::fputs(notice.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace talvo
