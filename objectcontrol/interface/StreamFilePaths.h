#pragma once

#include <QString>

#include <optional>

namespace talvo::objectcontrol {

// "\\<server>\Zidodo Files": the server's recorded-file share as messages and the log
// name it.
QString streamFilesSharePath(const QString& server);

// The local file of a recorded file that a row names by its StreamPath, a path relative
// to the server's share. None when the path is empty or absolute, has a drive or a ".."
// part, or the server has no share: what a database holds never leads out of the share.
std::optional<QString> streamFileLocalPath(const QString& server, const QString& streamPath);

} // namespace talvo::objectcontrol
