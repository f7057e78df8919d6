/*
 * Small helpers of the control: opening a target with the desktop handler, sorting a dictionary's
 * keys, and growing a separated list under a dictionary key.
 */
#include "objectcontrol/interface/ControlUtilities.h"

#include "common/error/ErrorHandler.h"
#include "common/util/Utilities.h"

namespace talvo::objectcontrol {

void LaunchInternetExplorer(const QString& target)
{
    Routine routine(QStringLiteral("[mdlUtilities]LaunchInternetExplorer"), ErrorForm::Unbounded);
    // A failure inside the launch stays within the routine's step, so the caller gets no result
    // either way.
    routine.run([&] { routine.step([&] { talvo::LaunchInternetExplorer(target, false); }); });
}

QStringList getSortedKeys(const Dictionary& dictionary)
{
    QStringList keys = dictionary.keys();
    // A case-sensitive sort compares character codes, so "Zeta" comes before "alpha".
    keys.sort(Qt::CaseSensitive);
    return keys;
}

void appendDictItem(Dictionary& dictionary, const QString& key, const QString& value, const QString& separator)
{
    // E.g. the entry "a" with separator ", " and value "b" becomes "a, b".
    if (dictionary.exists(key))
        dictionary.replace(key, dictionary.item(key).toString() + separator + value);
    else
        dictionary.add(key, value);
}

} // namespace talvo::objectcontrol
