/*
 * Builds the search layouts for subscribers, public distribution lists and call, interview and
 * directory handlers, and turns one layout, a field, the search text and the ids to leave out into
 * a single SELECT with "?" marks. The layouts are made once, in a function-local static list, so
 * the pointers searchLayoutFor returns stay valid for the rest of the process. buildSQLQuery adds
 * its conditions in a fixed order: the layout's own, the subscriber types, the search text, then
 * the exclusion. Each step appends its values as it writes its marks, so the values keep the order
 * of the marks in the text.
 */
#include "objectcontrol/pages/ObjectSearch.h"

#include "common/error/ErrorHandler.h"
#include "objectcontrol/interface/ControlGlobals.h"

namespace talvo::objectcontrol {
namespace {

using namespace MarroTVC;

// String numbers of the grid's column headers; the Search By entries that share a header use the
// same numbers as their captions.
constexpr int aliasHeader = 1173;
constexpr int displayNameHeader = 1054;
constexpr int extensionHeader = 1059;
constexpr int firstNameHeader = 1061;
constexpr int lastNameHeader = 1082;

// The types of subscriber the picker offers, by their names in the control's table.
const char* const offeredSubscriberTypes[] = {"Full Subscribers",   "Internet Subscribers", "Domino Subscribers",
                                              "AMIS Subscribers",   "Bridge Subscribers",   "VPIM Subscribers"};

// Subscribers come from the call handler view joined to the subscriber view, so the grid's
// extension is the handler's DtmfAccessId. The first five columns have headers and are shown; the
// last three are hidden ids.
SearchLayout subscriberLayout()
{
    SearchLayout layout;
    layout.type = objecttypeSubscriber;
    layout.caption = 1142;
    layout.view = QStringLiteral("vw_Subscriber");
    layout.nameColumn = QStringLiteral("DisplayName");
    layout.from = QStringLiteral("vw_CallHandler INNER JOIN vw_Subscriber ON "
                                 "vw_CallHandler.CallHandlerObjectId = vw_Subscriber.CallHandlerObjectId");
    layout.columns = {{QStringLiteral("vw_Subscriber.Alias"), aliasHeader},
                      {QStringLiteral("vw_Subscriber.DisplayName"), displayNameHeader},
                      {QStringLiteral("vw_CallHandler.DtmfAccessId"), extensionHeader},
                      {QStringLiteral("vw_Subscriber.FirstName"), firstNameHeader},
                      {QStringLiteral("vw_Subscriber.LastName"), lastNameHeader},
                      {QStringLiteral("vw_CallHandler.CallHandlerObjectId")},
                      {QStringLiteral("vw_Subscriber.DirectoryId")},
                      {QStringLiteral("vw_Subscriber.SubscriberObjectId")}};
    layout.offeredSubscriberTypesOnly = true;
    // Qualified with the view, since both joined views are named in the FROM.
    layout.excludedKey = QStringLiteral("vw_Subscriber.SubscriberObjectId");
    layout.grouped = true;
    layout.orderBy = QStringLiteral("vw_Subscriber.Alias");
    layout.searchBy = {{extensionHeader, SearchField::Extension},
                       {aliasHeader, SearchField::Alias},
                       {firstNameHeader, SearchField::FirstName},
                       {lastNameHeader, SearchField::LastName}};
    // Indexes searchBy: entry 3 is LastName.
    layout.defaultSearchBy = 3;
    // Counted from 0 in columns: 7 is SubscriberObjectId and 5 is CallHandlerObjectId; nameIndex
    // keeps its default 1, DisplayName.
    layout.idIndex = 7;
    layout.primaryCallHandlerIndex = 5;
    return layout;
}

// Lists and handlers: alias, name, extension and id of one view.
SearchLayout namedObjectLayout(enumObjectType type, int caption, const char* view, const char* nameColumn,
                               const char* idColumn)
{
    // One view, so the columns need no qualifier; a layout made here is neither grouped nor
    // limited to subscriber types.
    SearchLayout layout;
    layout.type = type;
    layout.caption = caption;
    layout.view = QLatin1String(view);
    layout.nameColumn = QLatin1String(nameColumn);
    layout.from = layout.view;
    // Four columns, matching the header's defaults: nameIndex 1 is the name column and idIndex 3
    // the id column.
    layout.columns = {{QStringLiteral("Alias"), aliasHeader},
                      {layout.nameColumn, displayNameHeader},
                      {QStringLiteral("DtmfAccessId"), extensionHeader},
                      {QLatin1String(idColumn)}};
    // For call handlers this gives vw_CallHandler.CallHandlerObjectId.
    layout.excludedKey = layout.view + QLatin1Char('.') + QLatin1String(idColumn);
    layout.orderBy = QStringLiteral("Alias");
    // defaultSearchBy stays 0, so Name is preselected.
    layout.searchBy = {{displayNameHeader, SearchField::Name}, {extensionHeader, SearchField::Extension}};
    return layout;
}

QList<SearchLayout> makeLayouts()
{
    SearchLayout lists = namedObjectLayout(objecttypePublicDistributionList, 1056, "vw_DistributionList",
                                           "DisplayName", "SystemDListObjectId");
    // A list is never one of the run's objects.
    lists.excludedKey.clear();
    SearchLayout callHandlers =
        namedObjectLayout(objecttypeCallHandler, 1015, "vw_CallHandler", "TextName", "CallHandlerObjectId");
    // Subscribers' own call handlers are reached through their subscribers.
    callHandlers.conditions = {QStringLiteral("(IsPrimary<>1)")};
    // searchLayoutFor matches by type, so the order here matters only if two layouts ever shared
    // one type; the first would win.
    return {subscriberLayout(),
            lists,
            callHandlers,
            namedObjectLayout(objecttypeInterviewHandler, 1081, "vw_InterviewHandler", "TextName",
                              "InterviewHandlerObjectId"),
            namedObjectLayout(objecttypeDirectoryHandler, 1052, "vw_NameLookupHandler", "TextName",
                              "NameLookupHandlerObjectId")};
}

// Names the field's column within layout.view, never within the joined view; e.g. Name for call
// handlers gives vw_CallHandler.TextName.
QString fieldColumn(const SearchLayout& layout, SearchField field)
{
    switch (field) {
    case SearchField::Name:
        return layout.view + QLatin1Char('.') + layout.nameColumn;
    case SearchField::Extension:
        return layout.view + QStringLiteral(".DTMFAccessID");
    case SearchField::Alias:
        return layout.view + QStringLiteral(".Alias");
    case SearchField::FirstName:
        return layout.view + QStringLiteral(".FirstName");
    case SearchField::LastName:
        return layout.view + QStringLiteral(".LastName");
    }
    // Reached only for a value outside the five enumerators; it yields an empty string.
    return {};
}

// Blanks only: a tab or line break typed into the box stays part of the text.
QString withoutOuterBlanks(const QString& text)
{
    // Trims spaces only, from both ends: "  Sm th " gives "Sm th", and text made only of spaces
    // gives "".
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// The comma-separated placeholders for an IN list: 3 gives "?, ?, ?" and 0 gives "".
QString marks(qsizetype count)
{
    QStringList all;
    for (qsizetype i = 0; i < count; ++i)
        all.append(QStringLiteral("?"));
    return all.join(QStringLiteral(", "));
}

// Adds one parenthesised OR with a "SubscriberType = ?" per offered type, six in all, and appends
// each type's code from the control's dictionary as its value. A type the dictionary lacks raises
// a failure before its mark and value are added.
void addOfferedSubscriberTypes(const SearchLayout& layout, QStringList& conditions, QList<QVariant>& values)
{
    const Dictionary& types = controlGlobals().subscriberTypes;
    QStringList alternatives;
    for (const char* name : offeredSubscriberTypes) {
        const QVariant code = types.item(QLatin1String(name));
        if (!code.isValid())
            raiseFailure(unspecifiedFailureNumber,
                         QStringLiteral("The control has no code for \"%1\".").arg(QLatin1String(name)));
        alternatives.append(layout.view + QStringLiteral(".SubscriberType = ?"));
        values.append(code);
    }
    conditions.append(QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
}

void addSearchCondition(const SearchLayout& layout, SearchField field, const QString& searchText,
                        QStringList& conditions, QList<QVariant>& values)
{
    // The text "*" alone adds no condition, so every row passes; "a*" is a pattern instead.
    if (searchText == QLatin1String("*"))
        return;
    const QString column = fieldColumn(layout, field);
    // Checked before trimming, so text of spaces only is not empty here and becomes the pattern
    // "".
    if (searchText.isEmpty()) {
        conditions.append(QStringLiteral("(%1 is null OR %1 = '')").arg(column));
        return;
    }
    conditions.append(QStringLiteral("(%1 LIKE ?)").arg(column));
    // "  Sm*th " becomes "Sm%th". A "%" or "_" typed by the user reaches LIKE unchanged and acts
    // as a wildcard there.
    values.append(withoutOuterBlanks(searchText).replace(QLatin1Char('*'), QLatin1Char('%')));
}

} // namespace

const SearchLayout* searchLayoutFor(qint32 searchType)
{
    // Built on the first call; the language makes this initialisation run once even if threads
    // race.
    static const QList<SearchLayout> layouts = makeLayouts();
    for (const SearchLayout& layout : layouts)
        if (layout.type == searchType)
            return &layout;
    // Only the five types made in makeLayouts have a layout.
    return nullptr;
}

SearchStatement buildSQLQuery(const SearchLayout& layout, SearchField field, const QString& searchText,
                              const QStringList& excludedIds)
{
    SearchStatement statement;
    // A copy, so the layout's own conditions come first and the layout itself is left unchanged.
    QStringList conditions = layout.conditions;
    if (layout.offeredSubscriberTypesOnly)
        addOfferedSubscriberTypes(layout, conditions, statement.values);
    addSearchCondition(layout, field, searchText, conditions, statement.values);
    // Both checks are needed: lists have no excluded key, so any ids passed for them are ignored,
    // and an empty id list would give "NOT IN ()".
    if (!layout.excludedKey.isEmpty() && !excludedIds.isEmpty()) {
        conditions.append(QStringLiteral("(%1 NOT IN (%2))").arg(layout.excludedKey, marks(excludedIds.size())));
        for (const QString& id : excludedIds)
            statement.values.append(id);
    }

    QStringList columns;
    for (const SearchColumn& column : layout.columns)
        columns.append(column.expression);
    const QString columnList = columns.join(QStringLiteral(", "));
    // For subscribers, FROM is the join, so the columns may name either view.
    statement.text = QStringLiteral("SELECT ") + columnList + QStringLiteral(" FROM ") + layout.from;
    if (!conditions.isEmpty())
        statement.text += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // One row per subscriber, however its handler and extension rows join.
    if (layout.grouped)
        statement.text += QStringLiteral(" GROUP BY ") + columnList;
    // Every layout sets orderBy, so the clause is never left empty.
    statement.text += QStringLiteral(" ORDER BY ") + layout.orderBy;
    return statement;
}

} // namespace talvo::objectcontrol
