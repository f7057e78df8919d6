/*
 * Decides whether a file is a control file by reading only its plugin metadata. It reads the
 * interface ID and the "progIds" list from the JSON that the plugin embeds.
 */
#include "platform/controls/ControlFile.h"

#include "platform/controls/ControlFactory.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

namespace talvo::platform {
namespace {

// A ProgID names a key of its own: a backslash would put it below another one.
bool isUsableProgId(const QString& progId)
{
    // A blank or whitespace-only name is refused, as is one holding a backslash.
    return !progId.trimmed().isEmpty() && !progId.contains(QLatin1Char('\\'));
}

} // namespace

std::optional<QStringList> ControlFile::progIds(const QString& filePath)
{
    const QJsonObject metaData = QPluginLoader(filePath).metaData();
    if (metaData.value(QLatin1String("IID")).toString() != QLatin1String(TalvoControlFactory_iid))
        return std::nullopt;

    const QJsonArray listed =
        metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("progIds")).toArray();
    QStringList progIds;
    for (const QJsonValue& entry : listed) {
        // A non-text entry turns into empty text and is refused. One bad entry refuses the whole
        // file.
        if (!isUsableProgId(entry.toString()))
            return std::nullopt;
        progIds.append(entry.toString());
    }
    // A missing or empty list means the file serves nothing.
    if (progIds.isEmpty())
        return std::nullopt;
    return progIds;
}

} // namespace talvo::platform
