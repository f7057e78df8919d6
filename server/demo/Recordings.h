#pragma once

#include <QString>
#include <QStringList>

namespace talvo::server::demo {

// The recorded files a server's rows name: each object's recording gets its own path
// below the share (StreamPath, "\" between the parts as the server writes it).
class Recordings {
public:
    // The StreamPath of the object's recording, remembered for the share.
    QString add(const QString& objectId);
    const QStringList& streamPaths() const { return m_streamPaths; }

private:
    QStringList m_streamPaths;
};

} // namespace talvo::server::demo
