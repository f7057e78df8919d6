/*
 * Parses a sort text into column keys and arranges row ids by them, reading each row's key values
 * once into a flat cache before a stable sort.
 */
#include "platform/database/SortOrder.h"

#include "platform/database/LayerFailures.h"
#include "platform/database/ValueOrder.h"

#include <algorithm>

namespace talvo::db {
namespace {

QString withoutBrackets(const QString& name)
{
    if (name.size() >= 2 && name.startsWith(u'[') && name.endsWith(u']'))
        return name.mid(1, name.size() - 2);
    return name;
}

} // namespace

SortOrder SortOrder::parse(const QString& text, const RowSet& rows)
{
    static const QLatin1String ascending(" ASC");
    static const QLatin1String descending(" DESC");
    SortOrder sort;
    if (text.trimmed().isEmpty())
        return sort;
    for (const QString& part : text.split(u',')) {
        QString name = part.trimmed();
        bool isDescending = false;
        // DESC is checked first, and both suffixes need a leading blank: "[Order Date] desc" gives
        // column Order Date, descending, and "Name" stays ascending.
        if (name.endsWith(descending, Qt::CaseInsensitive)) {
            isDescending = true;
            name.chop(descending.size());
        } else if (name.endsWith(ascending, Qt::CaseInsensitive)) {
            name.chop(ascending.size());
        }
        name = withoutBrackets(name.trimmed());
        // An empty part, as in "A,,B" or after a trailing comma, has no name.
        if (name.isEmpty())
            fail::badArgument(QStringLiteral("\"%1\" is no valid sort.").arg(text));
        const auto column = rows.columnIndex(name);
        if (!column)
            fail::itemNotFound(name);
        sort.m_keys.append({*column, isDescending});
    }
    return sort;
}

std::vector<int> SortOrder::arrange(std::vector<int> order, const RowSet& rows) const
{
    if (m_keys.isEmpty()) {
        // Row ids are places in the rows, so sorting the ids restores the natural order.
        std::sort(order.begin(), order.end());
        return order;
    }
    // A value is made anew on every read, so each row's keys are read once.
    const qsizetype keyCount = m_keys.size();
    // Sized by rowCount() so any row id indexes it; slot row * keyCount + key holds that key's
    // value.
    QList<QVariant> keys(rows.rowCount() * keyCount);
    for (const int row : order)
        for (qsizetype key = 0; key < keyCount; ++key)
            keys[row * keyCount + key] = rows.value(row, m_keys.at(key).column);
    std::stable_sort(order.begin(), order.end(), [&](int left, int right) {
        for (qsizetype key = 0; key < keyCount; ++key) {
            const int comparison = compareValues(keys.at(left * keyCount + key), keys.at(right * keyCount + key));
            // The first key that differs decides, and DESC flips the comparison: with A ASC, B
            // DESC, rows equal in A put the larger B first.
            if (comparison != 0)
                return m_keys.at(key).descending ? comparison > 0 : comparison < 0;
        }
        return false;
    });
    return order;
}

} // namespace talvo::db
