/*
 * Reads one attribute of an entry by its name in lower case. Values are decoded as UTF-8 text,
 * except objectGUID, whose bytes are kept. One value comes back alone; several come back as a
 * list.
 */
#include "platform/directory/DirectoryEntry.h"

#include <QStringList>

namespace talvo::directory {
namespace {

bool holdsBinaryData(const QString& lowerCaseAttribute)
{
    return lowerCaseAttribute == QLatin1String("objectguid");
}

} // namespace

QVariant DirectoryEntry::value(const QString& attribute) const
{
    const QString key = attribute.toLower();
    const auto found = attributes.constFind(key);
    // An attribute stored with no values reads as absent, a null QVariant, which
    // DirectoryObject::get turns into the property-not-found failure.
    if (found == attributes.constEnd() || found->isEmpty())
        return {};
    const QList<QByteArray>& values = *found;
    if (holdsBinaryData(key)) {
        if (values.size() == 1)
            return values.constFirst();
        // Several binary values come back as a QVariantList of QByteArray, not as a QStringList.
        QVariantList list;
        for (const QByteArray& bytes : values)
            list.append(bytes);
        return list;
    }
    if (values.size() == 1)
        return QString::fromUtf8(values.constFirst());
    QStringList texts;
    texts.reserve(values.size());
    for (const QByteArray& bytes : values)
        texts.append(QString::fromUtf8(bytes));
    return texts;
}

} // namespace talvo::directory
