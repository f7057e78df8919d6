#pragma once

#include "platform/directory/DirectoryExport.h"

#include <QString>

namespace talvo::directory {

// The value escaped for an LDAP filter: "*", "(", ")", "\" and NUL become "\2a", "\28",
// "\29", "\5c" and "\00"; every other character, non-ASCII ones included, stays as it
// is (the filter goes to the server as UTF-8).
TALVO_DIRECTORY_EXPORT QString escapeFilterValue(const QString& value);

// "(attribute=value)" with the value escaped.
TALVO_DIRECTORY_EXPORT QString equalityFilter(const QString& attribute, const QString& value);

} // namespace talvo::directory
