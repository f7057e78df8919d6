#pragma once

#include "platform/database/DatabaseExport.h"

#include <QHash>
#include <QString>

namespace talvo::db {

// "Key=Value;Key=Value" as connection strings are written: keys without regard to
// case, blanks around keys and values dropped, a value may be put between " or '
// (the quote doubled inside) so that it can hold ";". The last of repeated keys wins.
class TALVO_DATABASE_EXPORT ConnectionString {
public:
    // Throws Fail for a pair without "=" or an unclosed quote.
    static ConnectionString parse(const QString& text);

    // The value, or a null text when the key is missing.
    QString value(const QString& key) const;

private:
    QHash<QString, QString> m_values; // keys in lower case
};

// The value as one quoted value of a connection string, so that no ";" or quote in it
// can add or replace a setting.
TALVO_DATABASE_EXPORT QString quotedConnectionValue(const QString& value);

} // namespace talvo::db
