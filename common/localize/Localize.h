#pragma once

#include "common/localize/LanguageCodes.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace talvo {

// Texts by number in the deliverable's current language. Every deliverable that links
// the common library keeps its own language, language file and available languages.

// The current language as a Windows language id; 0 until InitalizeLanguages runs or
// the host sets it. Never kept between runs.
int nLanguageId();
void setLanguageId(int id);

// Codes of the language files beside the deliverable, as InitalizeLanguages last found
// them; one empty element when there is none.
QStringList strAvailableLanguages();

// Text number id: from the current language file, cut to 1199 characters, or else from
// the deliverable's own table. A number found in neither gives an empty text and one
// error line in the log.
QString myLoadString(int id);

// Takes the user's language when none is set, loads the file of the current language,
// lists the available ones and gives every open window the fonts of the language.
void InitalizeLanguages();

// Gives every widget of the form the font of the current language.
void setFormFonts(QWidget* form);
void setControlFont(QWidget* control);

// The platform's full name of a language id; "(error)" for one it does not know.
QString strLanguageIDToFullName(int id);
QString languageCodeToFullName(const QString& code);

// The code of the user's own language, whatever the program's current language is.
QString getUsersCurrentLanguage();

} // namespace talvo
