#pragma once

#include <QLocale>
#include <QString>

namespace talvo {

// The platform's side of languages: which Windows language id a locale stands for and
// how the platform names a language id.

// The id of the locale's language and territory; a territory without its own id falls
// back to the language's main one, and an unknown language to 1033.
int windowsLanguageIdOf(const QLocale& locale);

// The id of the user's language, as the system locale gives it.
int userDefaultLanguageId();

// The English name of a language id with its territory, e.g. "German (Germany)";
// empty for an id that the platform does not know.
QString platformLanguageName(int id);

} // namespace talvo
