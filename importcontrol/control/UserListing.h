#pragma once

#include "importcontrol/control/UserGridModel.h"
#include "platform/directory/DirectoryRows.h"

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace talvo::importcontrol {

class ContainerTree;
class DirectoryAccess;

// Lists the mail-enabled users of the container clicked last into the user grid. The
// listing runs from the event loop in short slices, so the window stays responsive
// however large the container: after each 50 rows the count shows in panel 2 and the
// listing checks whether to go on, and between slices the window handles its events.
// It stops when the control was hidden, or when a container (the same one again or
// another) was clicked meanwhile, whose listing then follows: of several clicks during
// one listing the last one wins. A row set that fails part-way is queried and listed
// again from the start, once; a listing that fails for good is told to the administrator.
class UserListing : public QObject {
    Q_OBJECT
public:
    using StatusWriter = std::function<void(const QString& text, int panel)>;

    UserListing(DirectoryAccess& directory, ContainerTree& tree, UserGridModel& grid, StatusWriter status,
                QObject* parent = nullptr);

    // A container's node was clicked.
    void treeviewAD_NodeClick(const QModelIndex& node);

    bool fetchInProgress() const { return m_fetchInProgress; }

signals:
    // A listing ended and none follows.
    void listingEnded();

private:
    static constexpr int checkInterval = 50;
    // How long the listing keeps the window from its events at most, checks aside.
    static constexpr int sliceMilliseconds = 25;

    enum class RowRead { Row, End, Lost };

    void startListing(const QPersistentModelIndex& node);
    void queryUsers();
    // Lists rows for a slice of time, to a check; or to the end.
    void listRows();
    // At a check: ends the listing when the control was hidden or a node clicked.
    bool endsAtCheck();
    RowRead readNextRow(UserGridModel::ListedUser& user);
    void showCount();
    void endListing();

    DirectoryAccess& m_directory;
    ContainerTree& m_tree;
    UserGridModel& m_grid;
    StatusWriter m_status;
    QTimer m_rowsTimer;

    bool m_fetchInProgress = false;
    QPersistentModelIndex m_nodePrevious;
    // The node clicked last while a listing ran.
    std::optional<QPersistentModelIndex> m_nodeRestart;

    // The running listing.
    QPersistentModelIndex m_node;
    QString m_path;
    std::optional<directory::DirectoryRows> m_rows;
    // The grid column of each of the row set's columns; -1 for one the grid does not show.
    QList<int> m_gridColumns;
    int m_listed = 0;
    bool m_queriedAgain = false;
    // Why the users could not be listed; empty while they can.
    QString m_failure;
};

} // namespace talvo::importcontrol
