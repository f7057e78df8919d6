#pragma once

#include "server/ServerExport.h"

#include <QString>

namespace talvo::server::demo {

// Where a network's files lie in its folder, one folder per server:
//   <SERVER>/TalvoDb.sqlite                     the server's database
//   <SERVER>/Vandrel/                           the server's folder (its Root Path)
//   <SERVER>/Vandrel/Zidodo Files/              its share, recordings below Streams/
//   <SERVER>/Vandrel/LOGS/SQLSYNC.TXT           its directory-synchronisation log
class TALVO_SERVER_EXPORT NetworkLayout {
public:
    explicit NetworkLayout(QString folder) : m_folder(std::move(folder)) {}

    const QString& folder() const { return m_folder; }
    QString serverFolder(const QString& server) const;
    QString databaseFile(const QString& server) const;
    // Ends with "/", as a Root Path ends with its separator.
    QString rootPath(const QString& server) const;
    QString shareFolder(const QString& server) const;
    QString syncLogFile(const QString& server) const;
    // Present in every folder that holds a whole demo network.
    QString descriptionFile() const;

private:
    QString m_folder;
};

} // namespace talvo::server::demo
