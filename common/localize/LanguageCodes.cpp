/*
 * Maps Windows language ids to three-letter codes and back through one fixed table, searched front
 * to back in both directions. Unknown ids give "ERROR" and unknown codes give 1033.
 */
#include "common/localize/LanguageCodes.h"

namespace talvo {
namespace {

// One row of the table; several ids may share a code only where the first of them is meant to win
// the reverse lookup.
struct LanguageCode {
    int id;
    const char* code;
};

// -1 with "ACD" is a pair of the suite's own, not a Windows language.
constexpr LanguageCode languageCodes[] = {
    {1033, "ENU"},   {0, "ENU"},      {1031, "DEU"},   {1034, "ESP"},   {1036, "FRA"},   {1040, "ITA"},
    {1041, "JPN"},   {1043, "NLD"},   {1044, "NOR"},   {1046, "PTB"},   {2055, "DES"},   {2057, "ENG"},
    {2058, "ESM"},   {2060, "FRB"},   {2064, "ITS"},   {2067, "NLB"},   {2068, "NON"},   {2070, "PTG"},
    {3079, "DEA"},   {3081, "ENA"},   {3082, "ESN"},   {3084, "FRC"},   {4103, "DEL"},   {4105, "ENC"},
    {4106, "ESG"},   {4108, "FRS"},   {5127, "DEC"},   {5129, "ENZ"},   {5130, "ESC"},   {5132, "FRL"},
    {6153, "ENI"},   {6154, "ESA"},   {7178, "ESD"},   {8202, "ESV"},   {9226, "ESO"},   {10250, "ESR"},
    {11274, "ESS"},  {18442, "ESH"},  {19466, "ESI"},  {20490, "ESU"},  {-1, "ACD"},
};

} // namespace

// Linear scan; id 0 also gives "ENU", and -1 gives "ACD".
QString languageIdToCode(int id)
{
    for (const LanguageCode& entry : languageCodes)
        if (entry.id == id)
            return QString::fromLatin1(entry.code);
    return QStringLiteral("ERROR");
}

int languageCodeToId(const QString& code)
{
    // 0 shares "ENU" with 1033; the first entry wins, so "ENU" gives 1033.
    for (const LanguageCode& entry : languageCodes)
        if (code == QLatin1String(entry.code))
            return entry.id;
    // A code that matches no entry, including an empty one, gives 1033.
    return englishLanguageId;
}

} // namespace talvo
