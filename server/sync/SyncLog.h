#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace talvo::server {

// The change writer's log of one server, SQLSYNC.TXT: a single-byte text whose lines end
// with CR CR LF and whose sections start with "*****". It lies in LOGS beside the
// server's share folder, as <Root Path>LOGS\SQLSYNC.TXT lies beside <Root Path>Zidodo Files.
class SyncLog {
public:
    // None for a server without a registered share, which has no folder of its own.
    static std::optional<SyncLog> ofServer(const QString& serverName);

    const QString& path() const { return m_path; }

    // Appends a section: the marker line with the heading and the clock's time, then the
    // lines. Makes the LOGS folder when it is missing; false when the file cannot be
    // written.
    bool appendSection(const QString& heading, const QStringList& lines) const;

private:
    explicit SyncLog(QString path) : m_path(std::move(path)) {}

    QString m_path;
};

} // namespace talvo::server
