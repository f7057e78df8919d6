/*
 * Links Windows language ids to QLocale languages and territories through one fixed table.
 * windowsLanguageIdOf scans it for the locale's exact language and territory, else takes the first
 * entry of the same language, else 1033; userDefaultLanguageId applies this to the system locale.
 * platformLanguageName goes the other way, building a name from Qt's English language and
 * territory names and the sort order where one is given. The order of the table matters in both
 * directions: the first entry of a language is its fallback, and for Spain the entry listed first
 * is the one a Spanish-Spain locale gives.
 */
#include "common/localize/SystemLanguage.h"

#include "common/localize/LanguageCodes.h"

namespace talvo {
namespace {

// One table row; sortOrder is null except where it tells two ids of one territory apart.
struct WindowsLanguage {
    int id;
    QLocale::Language language;
    QLocale::Territory territory;
    const char* sortOrder; // told apart only where one territory has two ids
};

// The first entry of a language is its main territory. Spanish of Spain comes with
// the modern sort first, which is what the platform reports for that locale.
constexpr WindowsLanguage windowsLanguages[] = {
    {1033, QLocale::English, QLocale::UnitedStates, nullptr},
    {2057, QLocale::English, QLocale::UnitedKingdom, nullptr},
    {3081, QLocale::English, QLocale::Australia, nullptr},
    {4105, QLocale::English, QLocale::Canada, nullptr},
    {5129, QLocale::English, QLocale::NewZealand, nullptr},
    {6153, QLocale::English, QLocale::Ireland, nullptr},
    {1031, QLocale::German, QLocale::Germany, nullptr},
    {2055, QLocale::German, QLocale::Switzerland, nullptr},
    {3079, QLocale::German, QLocale::Austria, nullptr},
    {4103, QLocale::German, QLocale::Luxembourg, nullptr},
    {5127, QLocale::German, QLocale::Liechtenstein, nullptr},
    {3082, QLocale::Spanish, QLocale::Spain, nullptr},
    {1034, QLocale::Spanish, QLocale::Spain, "Traditional Sort"},
    {2058, QLocale::Spanish, QLocale::Mexico, nullptr},
    {4106, QLocale::Spanish, QLocale::Guatemala, nullptr},
    {5130, QLocale::Spanish, QLocale::CostaRica, nullptr},
    {6154, QLocale::Spanish, QLocale::Panama, nullptr},
    {7178, QLocale::Spanish, QLocale::DominicanRepublic, nullptr},
    {8202, QLocale::Spanish, QLocale::Venezuela, nullptr},
    {9226, QLocale::Spanish, QLocale::Colombia, nullptr},
    {10250, QLocale::Spanish, QLocale::Peru, nullptr},
    {11274, QLocale::Spanish, QLocale::Argentina, nullptr},
    {18442, QLocale::Spanish, QLocale::Honduras, nullptr},
    {19466, QLocale::Spanish, QLocale::Nicaragua, nullptr},
    {20490, QLocale::Spanish, QLocale::PuertoRico, nullptr},
    {1036, QLocale::French, QLocale::France, nullptr},
    {2060, QLocale::French, QLocale::Belgium, nullptr},
    {3084, QLocale::French, QLocale::Canada, nullptr},
    {4108, QLocale::French, QLocale::Switzerland, nullptr},
    {5132, QLocale::French, QLocale::Luxembourg, nullptr},
    {1040, QLocale::Italian, QLocale::Italy, nullptr},
    {2064, QLocale::Italian, QLocale::Switzerland, nullptr},
    {1043, QLocale::Dutch, QLocale::Netherlands, nullptr},
    {2067, QLocale::Dutch, QLocale::Belgium, nullptr},
    {1044, QLocale::NorwegianBokmal, QLocale::Norway, nullptr},
    {2068, QLocale::NorwegianNynorsk, QLocale::Norway, nullptr},
    {1046, QLocale::Portuguese, QLocale::Brazil, nullptr},
    {2070, QLocale::Portuguese, QLocale::Portugal, nullptr},
    {1041, QLocale::Japanese, QLocale::Japan, nullptr},
    {1028, QLocale::Chinese, QLocale::Taiwan, nullptr},
    {2052, QLocale::Chinese, QLocale::China, nullptr},
    {1042, QLocale::Korean, QLocale::SouthKorea, nullptr},
};

} // namespace

int windowsLanguageIdOf(const QLocale& locale)
{
    // Remembers the first entry of the language, which by table order is its main territory.
    const WindowsLanguage* sameLanguage = nullptr;
    for (const WindowsLanguage& entry : windowsLanguages) {
        if (entry.language != locale.language())
            continue;
        // German in Austria gives 3079; Spanish in Spain gives 3082, since it comes before 1034,
        // so 1034 is never returned here.
        if (entry.territory == locale.territory())
            return entry.id;
        if (sameLanguage == nullptr)
            sameLanguage = &entry;
    }
    // German in Belgium has no row and gives 1031; a language with no row at all gives 1033.
    return sameLanguage != nullptr ? sameLanguage->id : englishLanguageId;
}

int userDefaultLanguageId()
{
    return windowsLanguageIdOf(QLocale::system());
}

QString platformLanguageName(int id)
{
    for (const WindowsLanguage& entry : windowsLanguages) {
        if (entry.id != id)
            continue;
        // 1034 gives "Spanish (Spain, Traditional Sort)", and 2055 gives "German (Switzerland)".
        QString details = QLocale::territoryToString(entry.territory);
        if (entry.sortOrder != nullptr)
            details += QStringLiteral(", ") + QLatin1String(entry.sortOrder);
        return QLocale::languageToString(entry.language) + QStringLiteral(" (") + details + QLatin1Char(')');
    }
    // Ids without a row, such as -1 or 0, give an empty name.
    return {};
}

} // namespace talvo
