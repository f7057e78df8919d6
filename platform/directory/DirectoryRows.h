#pragma once

#include "platform/directory/DirectoryExport.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace talvo::directory {

// The rows of a directory query, read forward one at a time. A paged query fetches its
// next page when the rows of the one before are used up, so a caller can show the
// first rows of a large container at once and stop whenever it likes.
class TALVO_DIRECTORY_EXPORT DirectoryRows {
public:
    DirectoryRows(DirectoryRows&&) noexcept;
    DirectoryRows& operator=(DirectoryRows&&) noexcept;
    ~DirectoryRows();

    // The selected attributes, in the query's order and spelling.
    const QStringList& columns() const;

    // Moves to the next row; false after the last. Throws a Failure when the next page
    // cannot be fetched.
    bool next();

    // The current row's value of a column: "AdsPath" is the object's path, reached the
    // way the query's path was; any other column is the attribute's value as
    // DirectoryEntry::value gives it. Throws the property-not-found Failure for a
    // column that the query did not select.
    QVariant value(const QString& column) const;
    QVariant value(qsizetype column) const;

    struct State;

private:
    friend class DirectoryConnection;
    explicit DirectoryRows(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};

} // namespace talvo::directory
