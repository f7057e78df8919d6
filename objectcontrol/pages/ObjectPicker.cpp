/*
 * Holds the state and the steps of the object picker dialog. begin takes a request and resets the
 * search-by entry, the conversation, the outcome and the rows. search builds a statement from the
 * type's layout, the search text and the excluded ids, and reads the rows from the request's
 * server. A click makes a row current and enables OK, and accept turns that row into a
 * PickedObject and emits finished. begin must come before search, and a row must be current before
 * accept yields anything.
 */
#include "objectcontrol/pages/ObjectPicker.h"

#include "common/error/ErrorHandler.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "objectcontrol/pages/ServerRows.h"

namespace talvo::objectcontrol {
namespace {

const QString anyText = QStringLiteral("*");

} // namespace

PickRequest PickRequest::inRun(const WizardRun& run, MarroTVC::enumObjectType searchType,
                               const db::Connection& server)
{
    PickRequest request;
    request.searchType = searchType;
    request.server = server;
    // Objects of the run without an ObjectId are skipped, so nothing is excluded on their account.
    for (const WizardContext* object : run.objects())
        if (object->holds(WizardKeys::ObjectId))
            request.excludedIds.append(object->value(WizardKeys::ObjectId));
    return request;
}

ObjectPicker::ObjectPicker(QObject* parent) : QObject(parent) {}

QString ObjectPicker::tag(const char* routine) const
{
    // "Form_Activate" gives "[dialogSelect]Form_Activate".
    return QStringLiteral("[dialogSelect]") + QLatin1String(routine);
}

void ObjectPicker::begin(const PickRequest& request)
{
    Routine routine(tag("Form_Activate"), ErrorForm::Unbounded);
    m_request = request;
    m_layout = searchLayoutFor(request.searchType);
    // A type with no layout gets search-by entry 0; search and accept then do nothing.
    m_searchByEntry = m_layout != nullptr ? m_layout->defaultSearchBy : 0;
    const bool conversationType = request.searchType == MarroTVC::objecttypeSubscriber
                                  || request.searchType == MarroTVC::objecttypeCallHandler;
    // The conversation choice is kept only for a subscriber or call handler whose request offers
    // it.
    m_conversationShown = conversationType && request.offerConversation;
    m_conversation = PickedConversation::Greeting;
    m_outcome.reset();
    clearRows();
    emit rowsChanged();
    emit changed();
}

void ObjectPicker::setSearchText(const QString& text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit changed();
}

void ObjectPicker::chooseSearchBy(int entry)
{
    Routine routine(tag("comboSearchBy_Click"), ErrorForm::Unbounded);
    // Choosing the current entry again emits nothing.
    if (m_layout == nullptr || entry < 0 || entry >= m_layout->searchBy.size() || entry == m_searchByEntry)
        return;
    m_searchByEntry = entry;
    emit changed();
}

SearchField ObjectPicker::searchField() const
{
    return m_layout != nullptr ? m_layout->searchBy.at(m_searchByEntry).field : SearchField::Name;
}

void ObjectPicker::clearRows()
{
    m_rows.clear();
    m_failure.clear();
    m_currentRow = -1;
    m_okEnabled = false;
}

void ObjectPicker::search()
{
    Routine routine(tag("cmdSearch_Click"), ErrorForm::Unbounded);
    // Rows are cleared first, so a failed search leaves an empty grid with OK disabled.
    clearRows();
    routine.run([&] {
        if (m_layout == nullptr)
            return;
        routine.step([&] {
            try {
                const SearchStatement statement =
                    buildSQLQuery(*m_layout, searchField(), m_searchText, m_request.excludedIds);
                m_rows = readServerRows(statement.text, m_request.server, statement.values);
            } catch (const Failure& failure) {
                // The description is kept for the window before the failure goes on to the
                // routine's step.
                m_failure = failure.description();
                throw;
            }
        });
    });
    emit rowsChanged();
    emit changed();
}

bool ObjectPicker::makeCurrent(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    m_currentRow = row;
    m_okEnabled = true;
    return true;
}

void ObjectPicker::clickRow(int row)
{
    Routine routine(tag("myGrid_Click"), ErrorForm::Unbounded);
    if (makeCurrent(row))
        emit changed();
}

void ObjectPicker::doubleClickRow(int row)
{
    Routine routine(tag("myGrid_DblClick"), ErrorForm::Unbounded);
    if (makeCurrent(row))
        accept();
}

void ObjectPicker::chooseConversation(PickedConversation conversation)
{
    if (m_conversation == conversation)
        return;
    m_conversation = conversation;
    emit changed();
}

void ObjectPicker::accept()
{
    Routine routine(tag("OKButton_Click"), ErrorForm::BoundedWithStep);
    if (!m_okEnabled || m_layout == nullptr)
        return;
    // QList::value gives an empty QVariant for an index past the row's end, so a missing column
    // yields an empty string.
    const QVariantList& row = m_rows.at(m_currentRow);
    PickedObject picked;
    picked.objectId = row.value(m_layout->idIndex).toString();
    picked.displayName = row.value(m_layout->nameIndex).toString();
    // A negative index means the layout has no primary call handler column.
    if (m_layout->primaryCallHandlerIndex >= 0)
        picked.primaryCallHandlerId = row.value(m_layout->primaryCallHandlerIndex).toString();
    // Otherwise the picked object keeps its default conversation.
    if (m_conversationShown)
        picked.conversation = m_conversation;
    m_outcome = picked;
    emit finished();
}

void ObjectPicker::cancel()
{
    Routine routine(tag("CancelButton_Click"), ErrorForm::Unbounded);
    // Reset before finished is emitted, so a listener of finished finds no outcome.
    m_outcome.reset();
    // The next showing starts as a new picker does.
    setSearchText(anyText);
    emit finished();
}

} // namespace talvo::objectcontrol
