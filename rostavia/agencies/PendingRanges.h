#pragma once

#include "rostavia/agencies/classAgency.h"

#include <QList>
#include <QString>

namespace talvo::rostavia {

// The extension ranges the agency dialog holds until OK: each listed under its line,
// "first - last", and kept in the order they were added, which is the order OK applies
// them in. A range marked for removal is no longer listed but stays for OK to delete, so
// a range with the same line can be added again.
class PendingRanges {
public:
    static inline const QString separator = QStringLiteral(" - ");

    // The line of a range: its first extension, " - " and its last.
    static QString lineOf(const QString& first, const QString& last) { return first + separator + last; }
    static QString lineOf(const classAgency& range) { return lineOf(range.MinExtension, range.MaxExtension); }

    bool isEmpty() const { return m_ranges.isEmpty(); }
    void clear() { m_ranges.clear(); }

    // The listed range of the line, or nullptr.
    const classAgency* listed(const QString& line) const;
    // Adds the range under its line; false, adding nothing, when a listed range has that line.
    bool insert(const classAgency& range);
    // Forgets the listed range of the line.
    void drop(const QString& line);
    // Marks the listed range of the line for removal.
    void markRemoved(const QString& line);

    // Every range, listed or marked for removal, in the order they were added.
    const QList<classAgency>& ranges() const { return m_ranges; }

private:
    qsizetype indexOfListed(const QString& line) const;

    QList<classAgency> m_ranges;
};

} // namespace talvo::rostavia
