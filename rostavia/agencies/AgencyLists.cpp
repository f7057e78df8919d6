/*
 * Creates and deletes the distribution list of one side of an agency through the server's list
 * procedures. Each call passes a fresh directory-sync ticket and then waits on it, and every wait
 * that does not end in Done is added to m_unconfirmed for the caller to read afterwards.
 * createAgencyDL also records the new list as a default list of the side's subscriber template.
 * deleteAgencyDL finds the list through that same record and its alias, then hands the id to
 * deleteList.
 */
#include "rostavia/agencies/AgencyLists.h"

#include "common/database/ProcedureCommand.h"
#include "common/log/classLog.h"
#include "common/util/Utilities.h"
#include "platform/database/Command.h"
#include "platform/database/Recordset.h"
#include "rostavia/agencies/AgencyDatabase.h"
#include "rostavia/database/mdlTalvoDatabase.h"

namespace talvo::rostavia {
namespace {

// Takes the administrator of the allsubscribers list at the location aliased default. If several
// rows come back, the first one is used. If there is none, the function logs a warning and returns
// an empty QVariant, so the create procedure gets no administrator.
QVariant allSubscribersAdministrator(const db::Connection& conn, const QString& tag)
{
    const QList<QVariant> administrators = columnValues(
        conn,
        QStringLiteral("SELECT dl.AdministratorObjectId FROM vw_DistributionList dl INNER JOIN vw_Location l "
                       "ON dl.LocationObjectId = l.LocationObjectId WHERE l.Alias = 'default' "
                       "AND dl.Alias = 'allsubscribers'"),
        {});
    if (administrators.isEmpty()) {
        oLog().log(QStringLiteral("The server has no list allsubscribers at its location default: the new list gets "
                                  "no administrator."),
                   LogLevel::Warning, tag);
        return {};
    }
    return administrators.first();
}

} // namespace

// For example, "Acme" with adminSide gives "Acme-Admin".
QString agencyAlias(const QString& agencyName, const QString& side)
{
    return agencyName + QLatin1Char('-') + side;
}

QString AgencyLists::createAgencyDL(const QString& agencyName, const QString& side, const QString& templateId,
                                    const std::function<void(const QString& listId)>& made)
{
    const QString tag = agencyTag(QStringLiteral("createAgencyDL"));
    QString listId;
    runStopping(tag, [&] {
        db::Command command = procedureCommand(m_conn, QStringLiteral("csp_DistributionListCreate"));
        const db::Parameters parameters = command.parameters();
        parameters.item(QStringLiteral("@Alias")).setValue(agencyAlias(agencyName, side));
        parameters.item(QStringLiteral("@AdministratorObjectId")).setValue(allSubscribersAdministrator(m_conn, tag));
        parameters.item(QStringLiteral("@DTMFAccessId")).setValue(QVariant());
        parameters.item(QStringLiteral("@DirectorySync")).setValue(1);
        const QString ticket = newGuid();
        parameters.item(QStringLiteral("@DirectorySyncTicket")).setValue(ticket);
        db::Recordset result = command.execute();

        // The server may have written the ticket whatever comes of the rest.
        try {
            // Only an open recordset that is not at its end supplies the ObjectId. Otherwise
            // listId stays empty and refuseMissingId is reached.
            if (result.state() == db::ObjectState::Open && !result.eof())
                listId = result.fields().item(QStringLiteral("ObjectId")).value().toString();
            if (listId.isEmpty())
                refuseMissingId();
            // made runs before the membership insert, so if the insert fails the caller already
            // holds the id and can take the list away.
            made(listId);
            m_conn.execute(QStringLiteral("INSERT INTO DefaultDlistMembership (ObjectId, ParentObjectId) "
                                          "VALUES (?, ?)"),
                           {listId, idValue(templateId)});
        } catch (const Failure&) {
            // The wait also happens on this path before the Failure is rethrown, so a ticket whose
            // later step failed is still counted in m_unconfirmed if unconfirmed. Exceptions that
            // are not a Failure skip the wait.
            waitForDirectory(ticket);
            throw;
        }
        waitForDirectory(ticket);
    });
    return listId;
}

bool AgencyLists::deleteAgencyDL(const QString& agencyName, const QString& side, const QString& templateId)
{
    const QString tag = agencyTag(QStringLiteral("deleteAgencyDL"));
    const QString alias = agencyAlias(agencyName, side);
    QList<QVariant> lists;
    runStopping(tag, [&] {
        // The join matches the template's default-list row to a list with the agency's alias, so
        // other default lists of the same template are never picked.
        lists = columnValues(
            m_conn,
            QStringLiteral("SELECT d.ObjectId FROM vw_DefaultDlistMembership d INNER JOIN vw_DistributionList l "
                           "ON l.SystemDListObjectId = d.ObjectId WHERE d.ParentObjectId = ? AND l.Alias = ?"),
            {idValue(templateId), alias});
        if (lists.isEmpty())
            oLog().log(QStringLiteral("The template ") + templateId + QStringLiteral(" has no default list ") + alias
                           + QStringLiteral(" to delete."),
                       LogLevel::Warning, tag);
    });
    // With no match the method returns false and deletes nothing. With several matches only the
    // first is deleted.
    if (lists.isEmpty())
        return false;
    deleteList(lists.first().toString());
    return true;
}

void AgencyLists::deleteList(const QString& listId)
{
    const QString tag = agencyTag(QStringLiteral("deleteList"));
    runStopping(tag, [&] {
        const QList<QVariant> aliases = columnValues(
            m_conn, QStringLiteral("SELECT Alias FROM vw_DistributionList WHERE SystemDlistObjectId = ?"), {listId});
        // When no alias is found, the log line shows an empty alias in front of the id.
        oLog().log(QStringLiteral("Deleting Distribution List: ")
                       + (aliases.isEmpty() ? QString() : aliases.first().toString()) + QLatin1Char(' ') + listId,
                   LogLevel::VerInfo, tag);
        db::Command command = procedureCommand(m_conn, QStringLiteral("csp_DistributionListDelete"));
        const db::Parameters parameters = command.parameters();
        parameters.item(QStringLiteral("@SystemDListObjectId")).setValue(listId);
        parameters.item(QStringLiteral("@DirectorySync")).setValue(1);
        parameters.item(QStringLiteral("@ForceRemove")).setValue(1);
        const QString ticket = newGuid();
        parameters.item(QStringLiteral("@DirectorySyncTicket")).setValue(ticket);
        command.execute();
        waitForDirectory(ticket);
    });
}

// Any status other than Done counts as unconfirmed. The count only grows over the object's
// lifetime.
void AgencyLists::waitForDirectory(const QString& ticket)
{
    if (waitforDirSync(ticket, m_conn).status != DirSyncOutcome::Status::Done)
        ++m_unconfirmed;
}

} // namespace talvo::rostavia
