#pragma once

#include "objectcontrol/interface/MarroTVC.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the object picker searches for each kind of object: the view and its columns,
// the grid's layout, the fields the search text may apply to, and the statement.
namespace talvo::objectcontrol {

// The field the search text applies to, numbered as the picker numbers them.
enum class SearchField : qint16 { Name = 0, Extension = 1, Alias = 2, FirstName = 3, LastName = 4 };

// A column of the result: its expression in the SELECT and the string number of its
// header; 0 for a column the grid keeps hidden.
struct SearchColumn {
    QString expression;
    int header = 0;
};

// An entry of the "Search By" list.
struct SearchByEntry {
    int caption = 0;
    SearchField field = SearchField::Name;
};

// How one kind of object is searched and shown.
struct SearchLayout {
    MarroTVC::enumObjectType type = MarroTVC::objecttypeNull;
    // The string number of the dialog's caption.
    int caption = 0;
    // The view whose columns the search text applies to, and its name column.
    QString view;
    QString nameColumn;
    QString from;
    QList<SearchColumn> columns;
    // Conditions every row of the result meets.
    QStringList conditions;
    // Only subscribers of the types the control offers (the subscriberTypes table).
    bool offeredSubscriberTypesOnly = false;
    // The key the run's own objects are left out by; empty: none is left out.
    QString excludedKey;
    bool grouped = false;
    QString orderBy;
    QList<SearchByEntry> searchBy;
    int defaultSearchBy = 0;

    // The result's columns of the display name, the object's id and, of a subscriber,
    // its primary call handler's id (-1 for others).
    int nameIndex = 1;
    int idIndex = 3;
    int primaryCallHandlerIndex = -1;
};

// The layout of a search type: subscribers, public distribution lists, call, interview
// and directory handlers. None for any other type.
const SearchLayout* searchLayoutFor(qint32 searchType);

// SQL text whose values stand as "?" marks, in the order of the marks.
struct SearchStatement {
    QString text;
    QList<QVariant> values;
};

// The SELECT of a search for the text in the field, leaving out the objects of the
// given ids. The text "*" finds every object, the empty text those whose field is
// empty or Null; any other text, without its leading and trailing blanks and with each
// "*" standing for any run of characters, is the field's LIKE pattern and goes to the
// server as a value. Raises a failure when the control's subscriber types are not set.
SearchStatement buildSQLQuery(const SearchLayout& layout, SearchField field, const QString& searchText,
                              const QStringList& excludedIds);

} // namespace talvo::objectcontrol
