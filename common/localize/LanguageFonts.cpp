#include "common/localize/LanguageFonts.h"

#include <QFont>
#include <QWidget>

namespace talvo {
namespace {

constexpr int defaultCharSet = 1;

} // namespace

LanguageFont languageFontFor(int languageId)
{
    switch (languageId) {
    case 1028: return {136, QStringLiteral("\u65B0\u7D30\u660E\u9AD4")};
    case 1041: return {128, QStringLiteral("\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF")};
    case 1042: return {129, QStringLiteral("\uAD74\uB9BC")};
    case 2052: return {134, QStringLiteral("\u5B8B\u4F53")};
    default: return {defaultCharSet, QString()};
    }
}

void applyLanguageFont(QWidget& widget, const LanguageFont& font)
{
    widget.setProperty(fontCharSetProperty, font.charSet);
    // The platform refuses an empty face name, which leaves the font as it was.
    if (font.faceName.isEmpty())
        return;
    QFont face = widget.font();
    face.setFamily(font.faceName);
    widget.setFont(face);
}

} // namespace talvo
