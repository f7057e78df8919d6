/*
 * Forward cursor over a State that holds the query's columns, the current page and the row within
 * it. next moves through the page and, while a lease is held, fetches the following page with the
 * previous page's cookie. The lease is returned after the last page. value resolves a column name
 * to its index and reads the current entry, building AdsPath from the source path.
 */
#include "platform/directory/DirectoryRows.h"

#include "platform/directory/DirectoryErrors.h"
#include "platform/directory/DirectoryRowsState.h"

namespace talvo::directory {

DirectoryRows::DirectoryRows(std::unique_ptr<State> state) : m_state(std::move(state)) {}
DirectoryRows::DirectoryRows(DirectoryRows&&) noexcept = default;
DirectoryRows& DirectoryRows::operator=(DirectoryRows&&) noexcept = default;
DirectoryRows::~DirectoryRows() = default;

const QStringList& DirectoryRows::columns() const
{
    return m_state->columns;
}

bool DirectoryRows::next()
{
    State& state = *m_state;
    ++state.row;
    // This is a loop, not an if, so a fetched page that comes back empty but still carries a
    // cookie is skipped.
    while (state.row >= state.page.entries.size()) {
        if (!state.lease) {
            // The row is pinned at the end, so further calls to next keep returning false and
            // value finds no current row.
            state.row = state.page.entries.size();
            return false;
        }
        // Each call continues the same search with the cookie the previous page returned.
        state.page = state.lease->session().search(state.request, state.pageSize, state.page.cookie);
        state.row = 0;
        state.releaseAfterLastPage();
    }
    return true;
}

QVariant DirectoryRows::value(const QString& column) const
{
    const QStringList& columns = m_state->columns;
    for (qsizetype index = 0; index < columns.size(); ++index)
        if (columns.at(index).compare(column, Qt::CaseInsensitive) == 0)
            return value(index);
    throw directoryFailure(errors::propertyNotFound, QStringLiteral("The query selected no column \"%1\".").arg(column));
}

QVariant DirectoryRows::value(qsizetype column) const
{
    const State& state = *m_state;
    if (state.row < 0 || state.row >= state.page.entries.size() || column < 0 || column >= state.columns.size())
        throw directoryFailure(errors::propertyNotFound, QStringLiteral("There is no current row or no such column."));
    const DirectoryEntry& entry = state.page.entries.at(state.row);
    const QString& name = state.columns.at(column);
    if (name.compare(QLatin1String("AdsPath"), Qt::CaseInsensitive) == 0)
        return state.source.withDistinguishedName(entry.distinguishedName).toString();
    return entry.value(name);
}

} // namespace talvo::directory
