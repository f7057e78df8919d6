#pragma once

#include <QString>

#include <optional>

namespace talvo {

// Files named from outside data (a server's rows, a directory, an administrator's
// input) never leave their folder.

// The text as one part of a file name that no system reads as a path or a device:
// "/", "\", the characters Windows refuses in names (: * ? " < > |), control characters
// and leading dots become "_", and a long text is cut to at most 120 bytes on disk.
QString safeFileNamePart(const QString& text);

// The path of the file fileName directly inside folder, the folder's own links resolved.
// None when fileName is no safe name part, when the folder does not exist, and when a
// link stands under that name: what is written there stays in the folder.
std::optional<QString> fileInFolder(const QString& folder, const QString& fileName);

} // namespace talvo
