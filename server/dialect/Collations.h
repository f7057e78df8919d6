#pragma once

#include "server/ServerExport.h"

#include <string_view>

// The comparisons behind the collations TALVO_NOCASE and TALVO_GUID, on UTF-8 bytes.
// SQLite calls them for every comparison of a sort, a join or an index search, so each
// answers what the server almost always stores (ASCII text, canonical GUID text) from
// the bytes as they stand, and leaves any other text to its full form. Both forms order
// alike: only the sign of an answer counts.
namespace talvo::server {

// TALVO_NOCASE: letters of every script without regard to case; trailing blanks do not
// count.
TALVO_SERVER_EXPORT int compareWithoutCase(std::string_view left, std::string_view right);
// The full form: every code point case-folded.
TALVO_SERVER_EXPORT int compareFoldedWithoutCase(std::string_view left, std::string_view right);

// TALVO_GUID: GUID texts by their canonical form, so braces and case do not count. Any
// other text keeps its own bytes, which no canonical GUID text equals: it matches no
// GUID.
TALVO_SERVER_EXPORT int compareGuids(std::string_view left, std::string_view right);
// The full form: both texts canonicalised first.
TALVO_SERVER_EXPORT int compareCanonicalisedGuids(std::string_view left, std::string_view right);

} // namespace talvo::server
