#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace talvo {

class HelpWindow;

// The help pages of the suite: one HTML file per language beside the deliverable,
// named after the main program in every deliverable that shows help.

// The help file of the folder for the language code, else the English one, else the
// file without a language (whether it exists or not).
QString chooseHelpFile(const QString& folder, const QString& languageCode);

// The help file beside the deliverable in the user's own language, as chooseHelpFile
// picks it; the program's current language does not count.
QString getHelpFileName();

// Opens the help file in a help window that stays open beside the owner; a numeric
// topic opens the page at that topic. A file that cannot be opened shows no window and
// tells the user why.
void showCHMHelp(const QString& strHelpFile, QWidget* hwndParent, std::optional<int> vTopic = std::nullopt);

// The window of the last showCHMHelp; none before the first, after a failed one and
// once the window is closed.
HelpWindow* hwndHelp();

// Closes the window of the last showCHMHelp and gives it half a second to go.
void closeHelp();

} // namespace talvo
