#pragma once

#include <QString>

namespace talvo {

// Windows language identifiers and their three-letter codes, the names under which
// language files and help files are kept.

// English (United States), the language taken when no other can be told.
inline constexpr int englishLanguageId = 1033;

// The code of a language id; "ERROR" for an id without a code.
QString languageIdToCode(int id);
// The id of a code, compared exactly; 1033 for a code that is not known.
int languageCodeToId(const QString& code);

} // namespace talvo
