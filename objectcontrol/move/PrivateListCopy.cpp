#include "common/error/ErrorHandler.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/move/SettingsSteps.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "platform/database/Guid.h"

#include <optional>

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

// The first row's column, when the look-up found a row. A look-up that failed (its row
// set closed) is raised: the destination may well know the object.
std::optional<QVariant> firstRowValue(const db::Recordset& rows, const QString& column)
{
    if (rows.state() != db::ObjectState::Open)
        raiseFailure(unspecifiedFailureNumber,
                     QStringLiteral("The list member cannot be looked up on the destination."));
    if (rows.eof())
        return std::nullopt;
    return columnValue(rows, column);
}

// The destination's object of the member's directory object: a subscriber anywhere in
// the dialing domain, or a public list. None for other kinds and for an object the
// destination does not know.
std::optional<QVariant> destinationMember(const db::Recordset& member, const WizardRun& run)
{
    const QString memberId = columnValue(member, QStringLiteral("ObjectId")).toString();
    switch (columnValue(member, QStringLiteral("ObjectType")).toInt()) {
    case MarroTVC::objecttypeSubscriber: {
        const QString directoryId = getSubscribersDirectoryId(memberId, run.sourceConnection, true);
        if (directoryId.isEmpty())
            return std::nullopt;
        return firstRowValue(getSubscriberByDirectoryId(directoryId, run.destinationConnection, true),
                             QStringLiteral("SubscriberObjectId"));
    }
    case MarroTVC::objecttypePublicDistributionList: {
        const QString directoryId = getDistributionListsDirectoryId(memberId, run.sourceConnection);
        if (directoryId.isEmpty())
            return std::nullopt;
        return firstRowValue(getDistributionListByDirectoryId(directoryId, run.destinationConnection),
                             QStringLiteral("SystemDListObjectId"));
    }
    default:
        return std::nullopt;
    }
}

// The list, made anew for the moved subscriber under a new id; its recorded name
// follows with the recorded files. A text the source holds as Null is written empty.
// Answers the new list's id.
QString createList(const db::Recordset& list, WizardRun& run)
{
    const QString listId = db::newGuidText();
    const auto column = [&](const char* name) { return columnValue(list, QLatin1String(name)); };
    const auto text = [&](const char* name) { return textOrEmpty(column(name)); };
    run.destinationConnection.execute(
        QStringLiteral("INSERT INTO PersonalDList (PersonalDlistObjectId, ObjectId, Alias, DisplayName, DtmfAccessId, "
                       "DtmfName, StreamPath, ParentAlias, ParentObjectId, ParentObjectIdType, Uid, ObjectType) "
                       "VALUES (?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, ?, ?)"),
        {listId, column("ObjectId"), text("Alias"), text("DisplayName"), text("DtmfAccessId"), text("DtmfName"),
         text("ParentAlias"), run.context.value(K::moved_ObjectId), column("ParentObjectIdType"), text("Uid"),
         column("ObjectType")});
    return listId;
}

void addMember(const db::Recordset& member, const QVariant& memberId, const QString& listId, WizardRun& run)
{
    const auto column = [&](const char* name) { return columnValue(member, QLatin1String(name)); };
    const auto text = [&](const char* name) { return textOrEmpty(column(name)); };
    run.destinationConnection.execute(
        QStringLiteral("INSERT INTO PersonalDlistMember (ParentObjectId, ParentAlias, ParentObjectIdType, ObjectId, "
                       "ObjectType, Uid, DisplayName, Alias) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {listId, text("ParentAlias"), column("ParentObjectIdType"), memberId, column("ObjectType"), text("Uid"),
         text("DisplayName"), text("Alias")});
}

} // namespace

bool createandcopyPrivateLists(WizardRun& run)
{
    const QString tag = moveTag("createandcopyPrivateLists");
    Routine routine(tag, ErrorForm::Bounded);
    bool carried = false;
    routine.run([&] {
        db::Recordset lists;
        if (!routine.step([&] {
                lists = run.sourceConnection.execute(
                    QStringLiteral("SELECT * FROM vw_PersonalDList WHERE ParentObjectId = ? ORDER BY Alias"),
                    {run.context.value(K::ObjectId)});
            }))
            return;
        // Source list -> the list made for it: members go only to the lists this move made.
        QList<std::pair<QVariant, QString>> made;
        // Set only at the end: a routine forced out by its error bound has not carried them.
        bool allCarried = forEachRow(routine, lists, [&] {
            const QVariant sourceList = columnValue(lists, QStringLiteral("PersonalDlistObjectId"));
            made.append({sourceList, createList(lists, run)});
        });
        for (const auto& [sourceList, listId] : made) {
            db::Recordset members;
            if (!routine.step([&] {
                    members = run.sourceConnection.execute(
                        QStringLiteral("SELECT * FROM vw_PersonalDListMember WHERE ParentObjectId = ?"), {sourceList});
                })) {
                allCarried = false;
                continue;
            }
            allCarried =
                forEachRow(routine, members,
                           [&] {
                               const std::optional<QVariant> memberId = destinationMember(members, run);
                               if (!memberId) {
                                   noteRowNotCopied(run.context, QStringLiteral("List member"),
                                                    columnValue(members, QStringLiteral("DisplayName")).toString(),
                                                    QStringLiteral("PersonalDlistMember"), tag);
                                   return;
                               }
                               addMember(members, *memberId, listId, run);
                           })
                && allCarried;
        }
        carried = allCarried;
    });
    return carried;
}

} // namespace talvo::objectcontrol
