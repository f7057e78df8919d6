#pragma once

#include <QString>

class QWidget;

namespace talvo {

// The font that a language needs: Chinese, Japanese and Korean texts want a face and a
// character set of their own, every other language takes the defaults.
struct LanguageFont {
    int charSet;
    QString faceName; // empty: no face of its own
};

LanguageFont languageFontFor(int languageId);

// The dynamic property that carries a widget's character set; Qt fonts have none.
inline constexpr char fontCharSetProperty[] = "fontCharSet";

// Gives the widget the character set and, when the font names one, the face. An empty
// face name keeps the widget's family.
void applyLanguageFont(QWidget& widget, const LanguageFont& font);

} // namespace talvo
