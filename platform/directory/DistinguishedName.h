#pragma once

#include "platform/directory/DirectoryExport.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace talvo::directory {

// A distinguished name read by the LDAP rules: a comma, "+" or "=" inside a value is
// escaped and stays part of it, so a name is never simply split on its commas.
class TALVO_DIRECTORY_EXPORT DistinguishedName {
public:
    // None for text that is not a distinguished name. The empty text is the empty name.
    static std::optional<DistinguishedName> parse(const QString& text);

    // The relative names from the object up to the root, each exactly as written in the
    // name: "OU=O'Neil", "CN=Smith\, Jo".
    const QStringList& components() const { return m_components; }
    bool isEmpty() const { return m_components.isEmpty(); }
    QString toString() const { return m_components.join(QLatin1Char(',')); }

private:
    explicit DistinguishedName(QStringList components) : m_components(std::move(components)) {}

    QStringList m_components;
};

} // namespace talvo::directory
