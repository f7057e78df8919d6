#pragma once

#include <functional>

namespace talvo::rostavia {

// Switches the whole program to another language at once: texts, fonts, the global
// tables, the captions of every loaded window and the grid's column headings. Every
// step runs even when an earlier one failed. The choice is not stored.
void switchLanguage(int languageId);

// Gives every loaded window the current language's fonts and captions: a window's
// caption loader is its invokable method named after its class with "_ControlInit"
// appended; windows without one are passed over.
void recaptionLoadedWindows();

// The main window puts its grid's column headings into the current language through
// this; until it installs one, a switch has no headings to redo.
void setColumnHeadingsLoader(std::function<void()> loader);

} // namespace talvo::rostavia
