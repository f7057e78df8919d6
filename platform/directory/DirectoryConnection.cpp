/*
 * Runs directory queries and binds directory objects through a SessionPool that the connection
 * shares with every object it binds. execute parses the query text and builds a search request. It
 * runs the first page on a leased session, then moves the lease into the rows' state so that
 * DirectoryRows::next can fetch later pages on the same session. bindObject reads one object with
 * a base-scope search and hands the entry and the pool to a DirectoryObject.
 */
#include "platform/directory/DirectoryConnection.h"

#include "platform/directory/DirectoryRowsState.h"
#include "platform/directory/QueryDialect.h"
#include "platform/directory/SessionPool.h"

namespace talvo::directory {

DirectoryConnection::DirectoryConnection(DirectorySettings settings)
    : m_sessions(std::make_shared<SessionPool>(std::move(settings)))
{
}

const DirectorySettings& DirectoryConnection::settings() const
{
    return m_sessions->settings();
}

DirectoryRows DirectoryConnection::execute(const QString& queryText, const SearchPreferences& preferences)
{
    DirectoryQuery query = parseDirectoryQuery(queryText);
    // The fields are, in order: source, columns, request, pageSize, lease, page and row. Row
    // starts at -1 so that the first next() lands on row 0.
    auto state = std::make_unique<DirectoryRows::State>(DirectoryRows::State{query.source, query.columns, {}, 0, {}, {}, -1});
    state->request.base = query.source.distinguishedName();
    state->request.scope = preferences.scope;
    state->request.filter = query.filter;
    // AdsPath is not an attribute; DirectoryRows::value builds it from each entry's distinguished
    // name, so it is not requested.
    for (const QString& column : std::as_const(query.columns))
        if (column.compare(QLatin1String("AdsPath"), Qt::CaseInsensitive) != 0)
            state->request.attributes.append(column);
    // Only the path asked for: no attribute at all ("1.1") rather than every one.
    if (state->request.attributes.isEmpty())
        state->request.attributes.append(QStringLiteral("1.1"));
    state->pageSize = preferences.pageSize;

    // The lease moves into the state only after the first search returns. releaseAfterLastPage
    // then gives it back at once when that page carries no cookie, as with an unpaged query or one
    // that fits a single page.
    return m_sessions->run(settings().uriFor(query.source), [&](SessionPool::Lease& leased) {
        state->page = leased.session().search(state->request, state->pageSize);
        state->lease.emplace(std::move(leased));
        state->releaseAfterLastPage();
        return DirectoryRows(std::move(state));
    });
}

DirectoryObject DirectoryConnection::bindObject(const QString& path)
{
    DirectoryPath parsed = DirectoryPath::parse(path);
    // Base scope with "(objectClass=*)" matches the object itself; the empty attribute list asks
    // LDAP for all its user attributes.
    const SearchRequest request{parsed.distinguishedName(), SearchScope::Base, QStringLiteral("(objectClass=*)"), {}};
    DirectoryEntry entry = m_sessions->run(settings().uriFor(parsed), [&](SessionPool::Lease& leased) {
        LdapSession::Page page = leased.session().search(request, 0);
        // An empty page yields an entry with no name and no attributes.
        return page.entries.isEmpty() ? DirectoryEntry{} : page.entries.takeFirst();
    });
    return DirectoryObject(m_sessions, std::move(parsed), std::move(entry));
}

} // namespace talvo::directory
