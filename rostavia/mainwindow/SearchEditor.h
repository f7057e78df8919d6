#pragma once

#include "common/util/Dictionary.h"
#include "rostavia/database/BoundSql.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace talvo::rostavia {

// How a search field compares its column with the value.
enum class Comparison {
    Like,   // the value is a pattern in which "*" stands for any characters
    Equals, // the value is taken as it stands
};

struct SearchField {
    QString column;    // also the key of the field's condition
    int captionNumber; // text of its tick box
    Comparison comparison;
};

constexpr std::size_t searchFieldCount = 8;
constexpr std::size_t subscriberTypeField = 5;
constexpr std::size_t legacyMailboxField = 6;
constexpr std::size_t remoteNodeIdField = 7;

// The searchable fields, in the order the dialog shows them.
const std::array<SearchField, searchFieldCount>& searchFields();

// What the search dialog does, without its widgets: the ticked fields and their values
// become the dialog's conditions, which OK hands to the program's search request. The
// dialog starts from the request's conditions and then keeps its ticks, values and
// conditions from one showing to the next, also after Cancel, which leaves the request
// alone. Values travel as bound values; "*" turns into the database's wildcard when the
// search is confirmed.
class SearchEditor : public QObject {
    Q_OBJECT
public:
    static inline const QString anyCharacters = QStringLiteral("*");

    // Builds the subscriber-type tables first when the program has none yet.
    explicit SearchEditor(QObject* parent = nullptr);

    // The type names in the current language, every value back to "*".
    void loadLanguage();
    // The dialog is shown. The first time, the fields of the request's conditions are
    // ticked. With bridge networking the connected server's node serial numbers are
    // listed; without it the bridge rows are cleared.
    void activate();

    bool isTicked(std::size_t field) const { return m_ticked.at(field); }
    // A text field's value; for the type the selected type number, for the node
    // serial number the picked entry ("*" while none is picked).
    QString value(std::size_t field) const;
    QStringList subscriberTypeNames() const;
    int selectedType() const { return m_selectedType; }
    const QStringList& nodeIds() const { return m_nodeIds; }
    int pickedNode() const { return static_cast<int>(m_nodeIds.indexOf(m_values.at(remoteNodeIdField))); }
    // Legacy mailbox and node serial number exist only with bridge networking, and are
    // searchable only for all, full and bridge subscribers.
    bool bridgeRowsShown() const { return m_bridgeRowsShown; }
    bool bridgeRowsEnabled() const { return m_bridgeRowsEnabled; }

    // The ticked fields' conditions: column name to BoundSql, in the order ticked.
    const Dictionary& conditions() const { return m_conditions; }
    // The conditions for reading, each in parentheses, joined with AND.
    QString buildWhereClause() const;

    void setTicked(std::size_t field, bool ticked);
    void setValue(std::size_t field, const QString& text);
    void chooseType(int index);
    void pickNode(int index);
    // Every field back to "*", unticked.
    void reset();
    void ok();
    void cancel();

signals:
    void changed();
    // OK or Cancel: the dialog is to be hidden.
    void finished();

private:
    struct SubscriberType {
        QString name;
        qint16 number;
    };

    void applyTick(std::size_t field);
    void applyTypeRule();
    void untick(std::initializer_list<std::size_t> fields);
    void changeValue(std::size_t field, const QString& text);
    void selectType(int index);
    void resetValues();
    std::optional<BoundSql> conditionOf(std::size_t field) const;
    std::optional<qint16> selectedTypeNumber() const;
    void fillNodeIdList();
    // Ticks the fields of the request's conditions, in their stored order.
    void restoreSearch();
    void restoreField(std::size_t field, const BoundSql& condition);

    QList<SubscriberType> m_types;
    int m_selectedType = -1;
    QStringList m_nodeIds;
    std::array<bool, searchFieldCount> m_ticked{};
    std::array<QString, searchFieldCount> m_values;
    bool m_shownBefore = false;
    bool m_bridgeRowsShown = false;
    bool m_bridgeRowsEnabled = true;
    Dictionary m_conditions;
};

} // namespace talvo::rostavia
