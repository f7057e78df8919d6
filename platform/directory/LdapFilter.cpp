/*
 * Escapes user text for LDAP search filters by replacing the five characters that the filter
 * syntax reserves with a backslash and two hex digits, and wraps an escaped value as an equality
 * filter.
 */
#include "platform/directory/LdapFilter.h"

namespace talvo::directory {

QString escapeFilterValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '*':
            escaped += QLatin1String("\\2a");
            break;
        case '(':
            escaped += QLatin1String("\\28");
            break;
        case ')':
            escaped += QLatin1String("\\29");
            break;
        case '\\':
            escaped += QLatin1String("\\5c");
            break;
        case 0:
            escaped += QLatin1String("\\00");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString equalityFilter(const QString& attribute, const QString& value)
{
    // Only the value is escaped: attribute cn with value "a*(b)" gives "(cn=a\2a\28b\29)", while
    // the attribute goes in as given.
    return QLatin1Char('(') + attribute + QLatin1Char('=') + escapeFilterValue(value) + QLatin1Char(')');
}

} // namespace talvo::directory
