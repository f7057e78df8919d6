/*
 * Holds the search dialog's state apart from its widgets: each field's tick and text value, the
 * subscriber-type list with its selected index, and the node serial numbers read from the
 * database. Every change goes through applyTick, which rebuilds or removes that field's BoundSql
 * in m_conditions, so the conditions follow the ticks. applyTypeRule keeps the two bridge rows
 * unticked unless the selected type allows them. restoreSearch fills the state once from the
 * program's search request, and ok writes the conditions back to it, turning "*" into "%" for LIKE
 * fields only. Public setters emit changed once, after their private work.
 */
#include "rostavia/mainwindow/SearchEditor.h"

#include "common/error/ErrorHandler.h"
#include "common/util/Utilities.h"
#include "platform/database/Recordset.h"
#include "rostavia/startup/GlobalVariables.h"
#include "rostavia/startup/ProgramState.h"
#include "rostavia/startup/SubscriberTypes.h"

#include <algorithm>

namespace talvo::rostavia {
namespace {

// The LIKE wildcard that the request's stored values use; restoreField turns it back into
// anyCharacters.
const QString databaseWildcard = QStringLiteral("%");

// Gateway relay accounts are never listed as subscribers of their type.
const QString withoutRelayAccounts = QStringLiteral(" AND s.Alias NOT LIKE 'KOBAR[_]%'");

// Each serial number appears once, in sorted order, for the node list that fillNodeIdList reads.
const QString nodeIdStatement = QStringLiteral(
    "SELECT DISTINCT RemoteNodeId from vw_Subscriber_Global WHERE RemoteNodeId IS NOT NULL ORDER BY RemoteNodeId");

// The index of the search field of the column; none for a column no field searches.
std::optional<std::size_t> fieldIndexOf(const QString& column)
{
    const auto& fields = searchFields();
    // An exact, case-sensitive match on the column name: "Alias" gives 0 and "RemoteNodeId" gives
    // remoteNodeIdField, 7, while the key of any other condition gives none.
    const auto field =
        std::find_if(fields.begin(), fields.end(), [&column](const SearchField& f) { return f.column == column; });
    if (field == fields.end())
        return std::nullopt;
    return static_cast<std::size_t>(field - fields.begin());
}

// The condition for reading: each "?" shown as its value in quotes.
QString readableCondition(const BoundSql& condition)
{
    QString text;
    qsizetype valueIndex = 0;
    // Only the condition's own text is scanned, so a "?" inside a value is never replaced again,
    // and a "?" beyond the last value stays as it is. For "s.Alias LIKE ?" with the value a'b* the
    // result is s.Alias LIKE 'a''b*'.
    for (const QChar c : condition.text) {
        if (c == QLatin1Char('?') && valueIndex < condition.values.size()) {
            QString value = condition.values.at(valueIndex++).toString();
            // A quote inside the value is doubled, so the quoted text reads as one SQL string.
            text += QLatin1Char('\'') + value.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace

const std::array<SearchField, searchFieldCount>& searchFields()
{
    // Built once, on the first call. The positions must agree with subscriberTypeField,
    // legacyMailboxField and remoteNodeIdField (5, 6 and 7).
    static const std::array<SearchField, searchFieldCount> fields = {{
        {QStringLiteral("Alias"), 1019, Comparison::Like},
        {QStringLiteral("DisplayName"), 1034, Comparison::Like},
        {QStringLiteral("FirstName"), 1040, Comparison::Like},
        {QStringLiteral("LastName"), 1050, Comparison::Like},
        {QStringLiteral("DTMFAccessID"), 1032, Comparison::Like},
        {QStringLiteral("SubscriberType"), 1071, Comparison::Equals},
        {QStringLiteral("LegacyMailbox"), 1144, Comparison::Like},
        {QStringLiteral("RemoteNodeId"), 1145, Comparison::Equals},
    }};
    return fields;
}

SearchEditor::SearchEditor(QObject* parent) : QObject(parent)
{
    // loadLanguage reads the type list from dictSubscriberTypes, so that list must be filled
    // before it runs.
    if (programState().dictSubscriberTypes.isEmpty())
        initGlobalVariables();
    // The type field's slot keeps this "*" for good, because changeValue and restoreField never
    // write it.
    m_values.fill(anyCharacters);
    loadLanguage();
}

void SearchEditor::loadLanguage()
{
    // Each entry keeps its number, so the filter does not depend on the names.
    m_types.clear();
    for (const auto& [name, number] : programState().dictSubscriberTypes.entries())
        m_types.append({name, static_cast<qint16>(number.toInt())});
    // Cleared before resetValues so that, with an empty type list, selectType(0) is refused and no
    // stale index is left behind.
    m_selectedType = -1;
    resetValues();
    emit changed();
}

void SearchEditor::activate()
{
    Routine routine(QStringLiteral("[dlgSearch]Form_Activate"), ErrorForm::Bounded);
    routine.run([&] {
        // restoreSearch ticks fields directly, so it must run before the bridge checks below,
        // which may untick them again.
        if (!m_shownBefore) {
            restoreSearch();
            m_shownBefore = true;
        }
        m_bridgeRowsShown = programState().fBridgeNetworking;
        m_nodeIds.clear();
        if (m_bridgeRowsShown) {
            // The list was cleared above and is filled anew on each showing. applyTypeRule then
            // unticks the bridge rows if the current type does not allow them.
            routine.step([&] { fillNodeIdList(); });
            applyTypeRule();
        } else {
            // Rows that are not shown search for nothing.
            untick({legacyMailboxField, remoteNodeIdField});
        }
    });
    emit changed();
}

QString SearchEditor::value(std::size_t field) const
{
    // The type field has no text of its own. Its value is the selected type's number, for example
    // "3" for the entry numbered 3, or empty while no type is selected.
    if (field != subscriberTypeField)
        return m_values.at(field);
    const std::optional<qint16> number = selectedTypeNumber();
    return number ? QString::number(*number) : QString();
}

QStringList SearchEditor::subscriberTypeNames() const
{
    QStringList names;
    for (const SubscriberType& type : m_types)
        names.append(type.name);
    return names;
}

QString SearchEditor::buildWhereClause() const
{
    QStringList pieces;
    // Follows the Dictionary's order. Two conditions give "(s.Alias LIKE 'a*') AND
    // (s.SubscriberType = '3') ", with each piece ending in a space; no conditions give an empty
    // string.
    for (const auto& [key, condition] : m_conditions.entries())
        pieces.append(QStringLiteral("(") + readableCondition(condition.value<BoundSql>()) + QStringLiteral(") "));
    return pieces.join(QStringLiteral(" AND "));
}

void SearchEditor::setTicked(std::size_t field, bool ticked)
{
    // An unchanged tick does nothing and emits no changed.
    if (m_ticked.at(field) == ticked)
        return;
    m_ticked[field] = ticked;
    applyTick(field);
    emit changed();
}

void SearchEditor::setValue(std::size_t field, const QString& text)
{
    changeValue(field, text);
    emit changed();
}

void SearchEditor::chooseType(int index)
{
    selectType(index);
    emit changed();
}

void SearchEditor::pickNode(int index)
{
    // An index outside the listed serial numbers is ignored.
    if (index < 0 || index >= m_nodeIds.size())
        return;
    changeValue(remoteNodeIdField, m_nodeIds.at(index));
    emit changed();
}

void SearchEditor::reset()
{
    resetValues();
    // Values are reset first, while fields may still be ticked. untick then removes every
    // condition, including those of fields that were already unticked.
    for (std::size_t field = 0; field < searchFieldCount; ++field)
        untick({field});
    emit changed();
}

void SearchEditor::ok()
{
    // The entry for all subscriber types is unticked, so no type condition is sent for it.
    if (m_ticked.at(subscriberTypeField) && selectedTypeNumber() == anySubscriberType)
        untick({subscriberTypeField});
    // The request's field conditions become the dialog's, with the database's wildcard;
    // any other condition of the request stays.
    Dictionary& request = programState().oSearchRequest()->dictWhereClauses();
    // Every search-field column is removed first, so a field unticked in the dialog also drops out
    // of the request.
    for (const SearchField& field : searchFields())
        request.remove(field.column);
    for (const auto& [key, item] : m_conditions.entries()) {
        BoundSql condition = item.value<BoundSql>();
        const std::optional<std::size_t> field = fieldIndexOf(key);
        if (field && searchFields().at(*field).comparison == Comparison::Like) {
            // Only the copies sent are changed: m_conditions keeps "*", so "Sm*th*" stays in the
            // dialog and reaches the request as "Sm%th%". Equals fields keep their value as typed.
            for (QVariant& value : condition.values)
                value = value.toString().replace(anyCharacters, databaseWildcard);
        }
        request.add(key, QVariant::fromValue(condition));
    }
    programState().fDialogCanceled = false;
    emit changed();
    emit finished();
}

void SearchEditor::cancel()
{
    // The request and m_conditions are left as they are, so the next showing still has this
    // session's ticks.
    programState().fDialogCanceled = true;
    emit finished();
}

void SearchEditor::applyTick(std::size_t field)
{
    const QString& key = searchFields().at(field).column;
    // Ticking the type may untick the bridge rows before the type's own condition is built.
    if (m_ticked.at(field) && field == subscriberTypeField)
        applyTypeRule();
    // A field that is unticked, or ticked without a usable condition, has its key removed, so a
    // ticked field can have no entry in m_conditions.
    const std::optional<BoundSql> condition = m_ticked.at(field) ? conditionOf(field) : std::nullopt;
    if (condition)
        setDictItem(m_conditions, key, QVariant::fromValue(*condition));
    else
        m_conditions.remove(key);
}

void SearchEditor::applyTypeRule()
{
    const std::optional<qint16> number = selectedTypeNumber();
    // No selected type counts as not allowed, so an empty type list disables the bridge rows.
    m_bridgeRowsEnabled =
        number && (*number == anySubscriberType || *number == fullSubscriber || *number == bridgeSubscriber);
    if (!m_bridgeRowsEnabled)
        untick({legacyMailboxField, remoteNodeIdField});
}

void SearchEditor::untick(std::initializer_list<std::size_t> fields)
{
    for (const std::size_t field : fields) {
        // Applied even to fields that are already unticked, which makes sure their conditions are
        // gone.
        m_ticked[field] = false;
        applyTick(field);
    }
}

void SearchEditor::changeValue(std::size_t field, const QString& text)
{
    // The type field's value lives in m_selectedType. An unchanged text does nothing, and a ticked
    // field's condition is rebuilt at once from the new text.
    if (field == subscriberTypeField || m_values.at(field) == text)
        return;
    m_values[field] = text;
    if (m_ticked.at(field))
        applyTick(field);
}

void SearchEditor::selectType(int index)
{
    // An out-of-range index leaves both the selection and the bridge rule untouched.
    if (index < 0 || index >= m_types.size())
        return;
    m_selectedType = index;
    applyTypeRule();
    if (m_ticked.at(subscriberTypeField))
        applyTick(subscriberTypeField);
}

void SearchEditor::resetValues()
{
    for (std::size_t field = 0; field < searchFieldCount; ++field)
        changeValue(field, anyCharacters);
    // After this, the node field holds "*", so pickedNode gives -1 and the field builds no
    // condition.
    selectType(0);
}

std::optional<BoundSql> SearchEditor::conditionOf(std::size_t field) const
{
    const SearchField& definition = searchFields().at(field);
    // The "s." prefix matches the s.Alias used in withoutRelayAccounts. For example, Alias ticked
    // with "ab*" gives the text "s.Alias LIKE ?" with "ab*" bound.
    const QString column = QStringLiteral("s.") + definition.column;
    if (field == subscriberTypeField) {
        const std::optional<qint16> number = selectedTypeNumber();
        if (!number)
            return std::nullopt;
        BoundSql condition{column + QStringLiteral(" = ?"), {*number}};
        // Only this type number gets the relay exclusion appended after its bound comparison.
        if (*number == pellanNetworkingSubscriber)
            condition.text += withoutRelayAccounts;
        return condition;
    }
    // A node serial number that was never picked selects nothing useful.
    if (field == remoteNodeIdField && m_values.at(field) == anyCharacters)
        return std::nullopt;
    const QString comparison = definition.comparison == Comparison::Like ? QStringLiteral(" LIKE ?") : QStringLiteral(" = ?");
    return BoundSql{column + comparison, {m_values.at(field)}};
}

std::optional<qint16> SearchEditor::selectedTypeNumber() const
{
    // An index of -1, or one past a list that has since shrunk, reads as no type.
    if (m_selectedType < 0 || m_selectedType >= m_types.size())
        return std::nullopt;
    return m_types.at(m_selectedType).number;
}

void SearchEditor::fillNodeIdList()
{
    db::Recordset rs;
    // A read-only static cursor over the main connection. Each row adds its serial number, as
    // text, to the list that activate cleared.
    rs.open(nodeIdStatement, programState().connTalvo, db::CursorType::Static, db::LockType::ReadOnly);
    for (; !rs.eof(); rs.moveNext())
        m_nodeIds.append(rs.fields().item(QStringLiteral("RemoteNodeId")).value().toString());
    rs.close();
}

void SearchEditor::restoreSearch()
{
    for (const auto& [key, item] : programState().oSearchRequest()->dictWhereClauses().entries()) {
        // Level conditions are not the dialog's.
        if (const std::optional<std::size_t> field = fieldIndexOf(key))
            restoreField(*field, item.value<BoundSql>());
    }
}

void SearchEditor::restoreField(std::size_t field, const BoundSql& condition)
{
    // A condition without a bound value gives nothing to restore, so its field stays unticked.
    if (condition.values.isEmpty())
        return;
    const QVariant stored = condition.values.first();
    if (field == subscriberTypeField) {
        const auto type = std::find_if(m_types.begin(), m_types.end(),
                                       [&stored](const SubscriberType& t) { return t.number == stored.toInt(); });
        // A stored number that no listed type carries leaves the field unticked and the selection
        // unchanged.
        if (type == m_types.end())
            return;
        m_selectedType = static_cast<int>(type - m_types.begin());
    } else if (searchFields().at(field).comparison == Comparison::Like) {
        // This reverses ok's replacement, so a stored "Sm%th%" is shown as "Sm*th*".
        m_values[field] = stored.toString().replace(databaseWildcard, anyCharacters);
    } else {
        m_values[field] = stored.toString();
    }
    // The field is ticked directly rather than through setTicked, so its condition is rebuilt from
    // the restored value and no changed is emitted per field.
    m_ticked[field] = true;
    applyTick(field);
}

} // namespace talvo::rostavia
