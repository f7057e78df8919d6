#pragma once

#include "objectcontrol/interface/MarroTVC.h"
#include "objectcontrol/pages/ObjectSearch.h"
#include "objectcontrol/pages/ServerRows.h"
#include "platform/database/Connection.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace talvo::objectcontrol {

class WizardRun;

// What a page asks the object picker for: one object of a type on a server.
struct PickRequest {
    // objecttypeSubscriber, objecttypePublicDistributionList, objecttypeCallHandler,
    // objecttypeInterviewHandler or objecttypeDirectoryHandler; any other type finds
    // nothing.
    MarroTVC::enumObjectType searchType = MarroTVC::objecttypeSubscriber;
    // The open connection of the server searched.
    db::Connection server;
    // Objects never offered: the run's own (see inRun). Lists are never left out.
    QStringList excludedIds;
    // Offers the choice between the greeting and a transfer, for subscribers and call
    // handlers.
    bool offerConversation = true;

    // A search on the server that never offers the run's own objects: the object of a
    // run for one, every object of a run over several.
    static PickRequest inRun(const WizardRun& run, MarroTVC::enumObjectType searchType, const db::Connection& server);
};

// Where a caller is to be sent on the picked subscriber or call handler.
enum class PickedConversation { Greeting = 0, Transfer = 1 };

// The object the administrator chose.
struct PickedObject {
    // Of a subscriber its SubscriberObjectId.
    QString objectId;
    // A subscriber's or list's display name, a handler's text name.
    QString displayName;
    // Of a subscriber the id of its primary call handler; empty for other objects.
    QString primaryCallHandlerId;
    // Set when the choice was offered.
    std::optional<PickedConversation> conversation;
};

// The rows of a search: the statement's columns in order.
using SearchRows = QList<ServerRow>;

// What the object picker (dialogSelect) does, without its widgets: it lays itself out
// for the type asked for, searches the server with the administrator's text and field,
// lets a row be chosen and hands that row back. The dialog shows this state and
// forwards its controls' events here; tests drive it directly.
class ObjectPicker : public QObject {
    Q_OBJECT
public:
    explicit ObjectPicker(QObject* parent = nullptr);

    // Every showing (Form_Activate): the type's layout with an empty grid, the default
    // "Search By" entry, OK disabled, the conversation choice as asked. The search text
    // stays as the last showing left it.
    void begin(const PickRequest& request);

    // None for a type the picker does not search.
    const SearchLayout* layout() const { return m_layout; }
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    int searchByEntry() const { return m_searchByEntry; }
    // comboSearchBy_Click.
    void chooseSearchBy(int entry);
    SearchField searchField() const;

    // cmdSearch_Click: the result replaces the rows; no row is current afterwards. A
    // search that fails leaves no rows and says why in failure().
    void search();
    const SearchRows& rows() const { return m_rows; }
    const QString& failure() const { return m_failure; }

    // myGrid_Click and myGrid_DblClick, with a row of rows(); -1 for the header.
    void clickRow(int row);
    void doubleClickRow(int row);
    int currentRow() const { return m_currentRow; }
    bool okEnabled() const { return m_okEnabled; }

    bool conversationShown() const { return m_conversationShown; }
    PickedConversation conversation() const { return m_conversation; }
    void chooseConversation(PickedConversation conversation);

    // OKButton_Click: the current row becomes the pick.
    void accept();
    // CancelButton_Click and the close box: nothing is picked.
    void cancel();
    // What the last showing ended with: the pick after OK, none after Cancel.
    const std::optional<PickedObject>& outcome() const { return m_outcome; }

signals:
    // Something the dialog shows has changed (layout, text, OK, conversation, failure).
    void changed();
    // The rows were replaced.
    void rowsChanged();
    // OK or Cancel: the dialog is to close.
    void finished();

private:
    void clearRows();
    // A data row becomes current and OK is enabled; false for the header or no row.
    bool makeCurrent(int row);
    QString tag(const char* routine) const;

    const SearchLayout* m_layout = nullptr;
    PickRequest m_request;
    QString m_searchText = QStringLiteral("*");
    int m_searchByEntry = 0;
    SearchRows m_rows;
    QString m_failure;
    int m_currentRow = -1;
    bool m_okEnabled = false;
    bool m_conversationShown = false;
    PickedConversation m_conversation = PickedConversation::Greeting;
    std::optional<PickedObject> m_outcome;
};

// Shows the object picker (dialogSelect) modally and returns the object chosen; none
// after Cancel. The window is made at its first use and kept, so that a showing after
// OK still holds the last search text; after Cancel it starts again from "*".
using ObjectPickerPresenter = std::function<std::optional<PickedObject>(const PickRequest& request)>;
std::optional<PickedObject> pickObject(const PickRequest& request);
// A test puts a picker of its own in place; nullopt puts the dialog back.
void setObjectPickerPresenter(std::optional<ObjectPickerPresenter> presenter);

} // namespace talvo::objectcontrol
