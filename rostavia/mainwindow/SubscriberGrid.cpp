#include "rostavia/mainwindow/SubscriberGrid.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/splash/frmSplash.h"
#include "platform/EventPump.h"
#include "rostavia/database/HiddenColumns.h"
#include "rostavia/mainwindow/BrowserOpening.h"
#include "rostavia/mainwindow/WebAdministration.h"
#include "rostavia/startup/ProgramState.h"
#include "rostavia/startup/SubscriberTypes.h"
#include "rostavia/startup/classColumns.h"

#include <QSet>

#include <algorithm>

namespace talvo::rostavia {
namespace {

constexpr int subscribersCounted = 1004;
constexpr int noSubscribersFound = 1056;
constexpr int retrievingData = 1060;
constexpr int sortingData = 1069;

// No numbered text says that the list could not be read.
const QString subscribersUnreadable =
    QStringLiteral("The subscribers could not be read. See the log file for the reason.");

const QString subscriberTypeKey = QStringLiteral("SubscriberType");
const QString homeServerKey = QStringLiteral("HomeServer");
const QString directoryIdKey = QStringLiteral("DirectoryID");

// A field without a definition keeps its name as caption and is shown unless the
// result hides it.
classColumns definitionOf(const QString& key)
{
    const QVariant definition = programState().dictColumnDefinitions.item(key);
    if (definition.metaType() != QMetaType::fromType<classColumns>())
        return {};
    return definition.value<classColumns>();
}

QString fieldText(const db::Recordset& rs, const QString& name)
{
    return rs.fields().item(name).value().toString();
}

} // namespace

SubscriberGrid::SubscriberGrid(StatusLine& status, QObject* parent)
    : QObject(parent), m_status(status), m_selection(&m_model)
{
}

void SubscriberGrid::populateSubscribersGrid(classRSV& node)
{
    ProgramState& state = programState();
    db::Recordset& rs = state.rsSubscribers;
    Routine routine(QStringLiteral("[frmMain]populateSubscribersGrid"), ErrorForm::Bounded);
    routine.run([&] {
        routine.step([&] { splash().splashOn(myLoadString(retrievingData)); });
        // The grid lets go of the old rows: it shows none while the query runs, and they
        // are not held beside the new ones.
        routine.step([&] { m_model.bind(db::Recordset()); });
        routine.step([&] {
            if (rs.state() == db::ObjectState::Open) {
                rs.close();
                // Lets the splash paint before the query holds the thread.
                platform::EventPump::pump();
            }
        });
        routine.step([&] { rs.setCursorLocation(db::CursorLocation::Client); });
        const bool queried = routine.step([&] {
            const BoundSql& statement = node.strSQL();
            rs.open(statement.text, state.connTalvo, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                    statement.values);
        });
        if (queried)
            routine.step([&] { checkHiddenColumnsForSubscribers(node, rs); });
        routine.step([&] {
            m_model.bind(rs);
            m_sortColumn = -1;
            m_sortOrder = Qt::AscendingOrder;
        });
        routine.step([&] { configureSubscribersColumns(node.dictColumnsHidden()); });
        routine.step([&] { m_status.setStatus(queried ? countText(rs) : subscribersUnreadable); });
    });
    splash().splashOff();
}

void SubscriberGrid::configureSubscribersColumns(const Dictionary& dictColumnsHidden)
{
    m_columnsHidden = dictColumnsHidden;
    Routine routine(QStringLiteral("[frmMain]configureSubscribersColumns"), ErrorForm::Bounded);
    // No events run while the columns change, so the view paints them once, afterwards.
    routine.run([&] { setUpColumns(routine); });
    emit columnsConfigured();
}

void SubscriberGrid::setMultiSelect(bool multiSelect)
{
    if (m_multiSelect == multiSelect)
        return;
    m_multiSelect = multiSelect;
    emit multiSelectChanged(m_multiSelect);
}

int SubscriberGrid::selectedRowCount() const
{
    return static_cast<int>(selectedRows().size());
}

QList<int> SubscriberGrid::selectedRows() const
{
    // Ranges, not cells: a row counts once however many of its columns are selected.
    QSet<int> rows;
    for (const QItemSelectionRange& range : m_selection.selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(row);
    QList<int> ordered(rows.begin(), rows.end());
    std::sort(ordered.begin(), ordered.end());
    return ordered;
}

void SubscriberGrid::sortBy(int column, Qt::SortOrder order)
{
    Routine routine(QStringLiteral("[frmMain]vsflexgridSubscribers_BeforeSort"), ErrorForm::Bounded);
    routine.run([&] {
        routine.step([&] { splash().splashOn(myLoadString(sortingData)); });
        routine.step([&] {
            const QString descending = order == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString();
            programState().rsSubscribers.setSort(m_model.columnKey(column) + descending);
            m_sortColumn = column;
            m_sortOrder = order;
        });
        // The model reads through a clone, which keeps the order it was made with.
        routine.step([&] { m_model.bind(programState().rsSubscribers); });
        setUpColumns(routine);
    });
    splash().splashOff();
    emit columnsConfigured();
}

void SubscriberGrid::pressRow(int row)
{
    Routine routine(QStringLiteral("[frmMain]vsflexgridSubscribers_MouseDown"), ErrorForm::Bounded,
                    Tracing::Untraced);
    routine.run([&] {
        if (row >= 0)
            routine.step([&] { programState().rsSubscribers.setBookmark(m_model.bookmarkOfRow(row)); });
    });
}

void SubscriberGrid::pressRowForPopup(int row)
{
    pressRow(row);
    if (row < 0)
        return;
    const QItemSelectionModel::SelectionFlags selection =
        selectedRows().contains(row) ? QItemSelectionModel::NoUpdate
                                       : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    m_selection.setCurrentIndex(m_model.index(row, 0), selection);
}

int SubscriberGrid::rowForKeyboardPopup()
{
    const QList<int> rows = selectedRows();
    const int current = m_selection.currentIndex().row();
    if (rows.isEmpty()) {
        // Nothing selected: the popup acts on the row the cursor stands on, as a right press would.
        if (current >= 0)
            pressRowForPopup(current);
        return current;
    }
    const int row = rows.contains(current) ? current : rows.first();
    pressRow(row);
    return row;
}

QString SubscriberGrid::subscriberPageAddress() const
{
    const db::Recordset& rs = programState().rsSubscribers;
    if (rs.state() != db::ObjectState::Open || rs.bof() || rs.eof())
        return {};
    return webAdministrationAddress(fieldText(rs, homeServerKey), QStringLiteral("SubsFrame.asp"),
                                    QStringLiteral("DirID"), fieldText(rs, directoryIdKey));
}

void SubscriberGrid::openSubscriberPage()
{
    Routine routine(QStringLiteral("[frmMain]vsflexgridSubscribers_DblClick"), ErrorForm::Bounded);
    routine.run([&] {
        QString address;
        routine.step([&] { address = subscriberPageAddress(); });
        if (!address.isEmpty())
            routine.step([&] { openInBrowser(address, false); });
    });
}

void SubscriberGrid::setUpColumns(Routine& routine)
{
    const int columns = m_model.columnCount();
    for (int column = 0; column < columns; ++column)
        routine.step([&] { setUpColumn(column); });
    routine.step([&] { showSubscriberTypeTexts(); });
}

void SubscriberGrid::setUpColumn(int column)
{
    const QString key = m_model.columnKey(column).toLower();
    const classColumns definition = definitionOf(key);
    if (definition.lStringId() != 0)
        m_model.setHeaderText(column, myLoadString(definition.lStringId()));
    m_model.setColumnHidden(column, definition.fHide() || m_columnsHidden.exists(key));
}

void SubscriberGrid::showSubscriberTypeTexts()
{
    const int column = m_model.columnIndex(subscriberTypeKey);
    if (column < 0)
        return;
    // The plural type names in place of the stored numbers, read anew each time, so that
    // a change of language shows without a new query.
    QHash<qint32, QString> texts;
    for (const SubscriberTypeName& type : subscriberTypeNames)
        texts.insert(type.number, myLoadString(type.stringId));
    m_model.setValueTexts(column, texts);
}

QString SubscriberGrid::countText(const db::Recordset& rs)
{
    // A statement without a result leaves the recordset closed: nothing was found.
    const int count = rs.state() == db::ObjectState::Open ? rs.recordCount() : 0;
    return count == 0 ? myLoadString(noSubscribersFound) : QString::number(count) + myLoadString(subscribersCounted);
}

} // namespace talvo::rostavia
