/*
 * Holds the dialog's pending extension ranges in one list, in the order they were added. Lookups
 * match a range by its "first - last" line among the ranges not marked Remove, and insert, drop
 * and markRemoved all find their target through that one search, so a removed range never blocks
 * or answers a later lookup.
 */
#include "rostavia/agencies/PendingRanges.h"

namespace talvo::rostavia {

qsizetype PendingRanges::indexOfListed(const QString& line) const
{
    for (qsizetype at = 0; at < m_ranges.size(); ++at) {
        const classAgency& range = m_ranges.at(at);
        if (range.Action != RangeAction::Remove && lineOf(range) == line)
            return at;
    }
    return -1;
}

const classAgency* PendingRanges::listed(const QString& line) const
{
    const qsizetype at = indexOfListed(line);
    return at >= 0 ? &m_ranges.at(at) : nullptr;
}

bool PendingRanges::insert(const classAgency& range)
{
    // A Remove range skips the duplicate check, since it is never listed and cannot clash with a
    // listed line.
    if (range.Action != RangeAction::Remove && indexOfListed(lineOf(range)) >= 0)
        return false;
    m_ranges.append(range);
    return true;
}

void PendingRanges::drop(const QString& line)
{
    if (const qsizetype at = indexOfListed(line); at >= 0)
        m_ranges.removeAt(at);
}

void PendingRanges::markRemoved(const QString& line)
{
    if (const qsizetype at = indexOfListed(line); at >= 0)
        m_ranges[at].Action = RangeAction::Remove;
}

} // namespace talvo::rostavia
