#pragma once

#include <QString>
#include <QStringList>

namespace talvo::server::demo {

class NetworkLayout;

// The share of a server with a short silent recording for each of the StreamPaths
// (relative to the share, "\" or "/" between the parts). Throws Failure when a file
// cannot be written.
void writeShare(const NetworkLayout& layout, const QString& server, const QStringList& streamPaths);

// A directory-synchronisation log holding two earlier runs, as the change writer keeps
// it: single-byte text, lines ending in CR CR LF, each run starting with "*****".
void writeSyncLog(const NetworkLayout& layout, const QString& server, const QString& directoryConnector);

} // namespace talvo::server::demo
