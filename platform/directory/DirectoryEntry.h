#pragma once

#include "platform/directory/DirectoryExport.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace talvo::directory {

// One object as a search returned it.
struct TALVO_DIRECTORY_EXPORT DirectoryEntry {
    QString distinguishedName;
    // The values of each attribute the object has, by the attribute's name in lower case.
    QHash<QString, QList<QByteArray>> attributes;

    bool has(const QString& attribute) const { return attributes.contains(attribute.toLower()); }

    // The attribute's value as the directory provider gives it: none when the object
    // lacks it; a text for one value and a list of texts for several, or bytes for an
    // attribute that holds binary data (objectGUID).
    QVariant value(const QString& attribute) const;
};

} // namespace talvo::directory
