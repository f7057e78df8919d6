/*
 * Builds the about box's texts: the version label and the language menu entries, each entry tagged
 * with its language id as text.
 */
#include "rostavia/mainwindow/AboutBox.h"

#include "common/localize/Localize.h"

namespace talvo::rostavia {
namespace {

constexpr int noLanguagesLoaded = 1053;

} // namespace

QString aboutVersionText(const ModuleVersion& version)
{
    return QStringLiteral(" %1.%2 Build %3").arg(version.major).arg(version.minor).arg(version.revision);
}

QList<LanguageMenuItem> languageMenuItems(const QStringList& availableCodes)
{
    // A list whose first code is empty counts as none found; the fallback item carries English's
    // id.
    if (availableCodes.isEmpty() || availableCodes.first().isEmpty())
        return {{myLoadString(noLanguagesLoaded), QString::number(englishLanguageId)}};
    QList<LanguageMenuItem> items;
    for (const QString& code : availableCodes)
        items.append({languageCodeToFullName(code), QString::number(languageCodeToId(code))});
    return items;
}

} // namespace talvo::rostavia
