/*
 * Lists a container's users into the grid without blocking the window. A click on a tree node
 * starts a directory query. A zero-interval timer then calls listRows again and again; each call
 * reads rows for about one time slice and adds them to the grid in batches of checkInterval. At
 * each batch boundary, the listing ends if a stop was requested or another node was clicked
 * meanwhile; that node is listed once the current listing has ended. A read that fails part way
 * queries the same container once more from the start. The failure text is shown when the listing
 * ends.
 */
#include "importcontrol/control/UserListing.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "importcontrol/control/ContainerTree.h"
#include "importcontrol/control/ControlState.h"
#include "importcontrol/control/DirectoryAccess.h"
#include "importcontrol/control/UserGridModel.h"
#include "platform/MessageBoxService.h"

#include <QElapsedTimer>

namespace talvo::importcontrol {
namespace {

constexpr int objectsText = 1003;
constexpr int usersNotListedText = 1117;
constexpr int usersNotListedTitle = 1118;

const QString clickTag = QStringLiteral("treeviewAD_NodeClick");
const QString progressTag = QStringLiteral("[adImport]treeviewAD_NodeClick");

void logProgress(const QString& text)
{
    oLog().log(text, LogLevel::Info, progressTag);
}

void tellNotListed(const QString& containerPath, const QString& cause)
{
    platform::MessageBoxRequest request;
    request.text = myLoadString(usersNotListedText).arg(containerPath, cause);
    request.title = myLoadString(usersNotListedTitle);
    request.icon = platform::MessageIcon::Critical;
    platform::MessageBoxService::ask(request);
}

} // namespace

UserListing::UserListing(DirectoryAccess& directory, ContainerTree& tree, UserGridModel& grid, StatusWriter status,
                         QObject* parent)
    : QObject(parent), m_directory(directory), m_tree(tree), m_grid(grid), m_status(std::move(status))
{
    // With interval 0 the timer fires each time the event loop has handled pending events, so the
    // window stays responsive between slices.
    m_rowsTimer.setInterval(0);
    connect(&m_rowsTimer, &QTimer::timeout, this, &UserListing::listRows);
}

void UserListing::treeviewAD_NodeClick(const QModelIndex& node)
{
    Routine routine(clickTag, ErrorForm::Unbounded);
    routine.run([&] {
        // The node clicked before goes back to the closed-folder picture.
        if (m_nodePrevious.isValid())
            m_tree.setImage(m_nodePrevious, NodeImage::FolderClosed);
        m_nodePrevious = node;
        // Panel 1 shows the clicked node's path at once, even while another listing runs.
        m_status(m_tree.tag(node), 1);
        if (m_fetchInProgress) {
            // Only the last click during a fetch is kept. endsAtCheck sees it and ends the running
            // listing.
            m_nodeRestart = QPersistentModelIndex(node);
            return;
        }
        startListing(node);
    });
}

void UserListing::startListing(const QPersistentModelIndex& node)
{
    m_node = node;
    m_path = m_tree.tag(node);
    m_queriedAgain = false;
    m_tree.setImage(node, NodeImage::FolderOpenWait);
    m_fetchInProgress = true;
    queryUsers();
}

void UserListing::queryUsers()
{
    // A null result means the query failed, and its failure text is kept for endListing.
    m_rows = m_directory.getADUsers(m_path);
    m_failure = m_rows ? QString() : m_directory.lastQueryFailure();
    m_grid.clearRows();
    // The grid's keys are set up before the result columns are mapped, because columnIndex reads
    // those keys.
    m_grid.setupGrid();
    m_gridColumns.clear();
    if (m_rows)
        for (const QString& column : m_rows->columns())
            m_gridColumns.append(m_grid.columnIndex(column));
    m_listed = 0;
    m_rowsTimer.start();
}

void UserListing::listRows()
{
    // What the window handled since the last check may end the listing.
    if (m_listed > 0 && m_listed % checkInterval == 0 && endsAtCheck())
        return;
    QElapsedTimer slice;
    slice.start();
    QList<UserGridModel::ListedUser> rows;
    for (;;) {
        UserGridModel::ListedUser user;
        const RowRead read = readNextRow(user);
        if (read != RowRead::Row) {
            // Rows read before the end or the failure are added first.
            m_grid.appendRows(rows);
            // A lost read queries the container again only once. A second loss ends the listing
            // with its failure text.
            if (read == RowRead::Lost && !m_queriedAgain) {
                m_queriedAgain = true;
                logProgress(QStringLiteral("The users of %1 are listed again from the start.").arg(m_path));
                queryUsers();
            } else {
                endListing();
            }
            return;
        }
        rows.append(user);
        ++m_listed;
        // Rows reach the grid here only in whole batches, so the count, the log and the stop check
        // happen once every checkInterval rows.
        if (m_listed % checkInterval != 0)
            continue;
        m_grid.appendRows(rows);
        rows.clear();
        showCount();
        logProgress(QStringLiteral("Number of Objects added: %1").arg(m_listed));
        // Returning leaves the timer running, so the next timeout goes on from the next row.
        if (endsAtCheck() || slice.elapsed() >= sliceMilliseconds)
            return;
    }
}

bool UserListing::endsAtCheck()
{
    if (!controlState().fStopFetch && !m_nodeRestart)
        return false;
    logProgress(QStringLiteral("Terminating control/fetch"));
    endListing();
    return true;
}

UserListing::RowRead UserListing::readNextRow(UserGridModel::ListedUser& user)
{
    try {
        // A null m_rows, left by a failed query, counts as the end. Only a failure thrown by
        // next() counts as lost.
        if (!m_rows || !m_rows->next())
            return RowRead::End;
    } catch (const Failure& failure) {
        oLog().log(QStringLiteral("Err.Number = %1 Err.Description = %2").arg(failure.number()).arg(failure.description()),
                   LogLevel::Error, clickTag);
        m_failure = failure.description();
        return RowRead::Lost;
    }
    for (qsizetype column = 0; column < m_gridColumns.size(); ++column) {
        const int gridColumn = m_gridColumns.at(column);
        if (gridColumn >= 0)
            user.cells.at(size_t(gridColumn)) = attributeText(m_rows->value(column));
    }
    // Any user whose subscriberAttribute value is not empty counts as a subscriber.
    user.isSubscriber = !attributeText(m_rows->value(subscriberAttribute)).isEmpty();
    return RowRead::Row;
}

void UserListing::showCount()
{
    m_status(QString::number(m_listed) + myLoadString(objectsText), 2);
}

void UserListing::endListing()
{
    // The timer is stopped first so that listRows is not called again for this listing.
    m_rowsTimer.stop();
    m_rows.reset();
    m_fetchInProgress = false;
    logProgress(QStringLiteral("Total number of objects added to grid: %1").arg(m_listed));
    m_grid.listingComplete();
    if (m_failure.isEmpty()) {
        showCount();
    } else {
        m_status(myLoadString(usersNotListedTitle), 2);
        tellNotListed(m_path, m_failure);
    }

    // Without a pending click, the listed node shows the open-folder picture.
    if (!m_nodeRestart) {
        m_tree.setImage(m_node, NodeImage::FolderOpen);
        emit listingEnded();
        return;
    }
    const QPersistentModelIndex next = *m_nodeRestart;
    m_nodeRestart.reset();
    // A node removed from the tree meanwhile has an invalid persistent index and is not listed.
    if (next.isValid()) {
        // This goes back through the click handler. m_fetchInProgress is already false, so it
        // starts the new listing at once.
        treeviewAD_NodeClick(next);
        return;
    }
    emit listingEnded();
}

} // namespace talvo::importcontrol
