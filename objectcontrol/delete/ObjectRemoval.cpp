/*
 * Removes one object from the source server and checks that it is gone. deleteActualObject writes
 * a fresh ticket into the context, confirms the object is there, and dispatches by type to a
 * stored procedure or a delete on a view. It then confirms the object is gone, all inside one
 * runStep, so any raise becomes the step's failure. isRemovableType and removedByForce classify
 * types. removalHasTicket and waitForDirectory deal with the ticket once the removal is committed.
 */
#include "objectcontrol/delete/ObjectRemoval.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "objectcontrol/interface/ControlGlobals.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "platform/database/Guid.h"

namespace talvo::objectcontrol {
namespace {

using namespace MarroTVC;
using K = WizardKeys;

constexpr int removalFailed = 1283;
constexpr int notOnServer = 1284;
constexpr int stillOnServer = 1285;
constexpr int removalNotConfirmed = 1319;

// Raised when it cannot be told.
bool serverHolds(qint32 type, const QString& id, const db::Connection& conn)
{
    // A row set that is not open means the lookup failed, and this is raised rather than read as
    // absent. So a failed lookup can pass neither as "not on the server" nor as "removed".
    const db::Recordset rows = getObjectRow(type, id, conn);
    if (rows.state() != db::ObjectState::Open)
        raiseFailure(unspecifiedFailureNumber, QStringLiteral("The object %1 could not be looked up.").arg(id));
    return !rows.eof();
}

void removeSubscriber(Routine& routine, const WizardContext& context, const db::Connection& conn,
                      bool directorySync)
{
    StepProcedure call(routine, conn, QStringLiteral("sp_DeleteSubscriber"));
    call.set(QStringLiteral("@SubscriberObjectId"), context.value(K::ObjectId), db::DataType::Guid);
    // Without directorySync none of the synchronisation parameters is set, so the ticket stays in
    // the context only.
    if (directorySync) {
        call.set(QStringLiteral("@DirectorySync"), 1, db::DataType::Integer);
        call.set(QStringLiteral("@DirectorySyncTicket"), context.value(K::DirectorySyncTicket_Delete),
                 db::DataType::Guid);
        // Force is asked only together with a ticket, and only for the subscriber types that
        // removedByForce names.
        if (removedByForce(context.value(K::SubscriberType)))
            call.set(QStringLiteral("@ForceRemove"), true, db::DataType::Boolean);
    }
    call.run();
}

void removeCallHandler(Routine& routine, const WizardContext& context, const db::Connection& conn)
{
    StepProcedure call(routine, conn, QStringLiteral("sp_DeleteCallHandler"));
    call.set(QStringLiteral("@CallHandlerObjectId"), context.value(K::ObjectId), db::DataType::Guid);
    call.run();
}

void removeThroughView(qint32 type, const QString& id, db::Connection conn)
{
    // Every type other than interview handler is deleted through the name-lookup view.
    const QString statement = type == objecttypeInterviewHandler
                                  ? QStringLiteral("DELETE FROM vw_InterviewHandler WHERE InterviewHandlerObjectId = ?")
                                  : QStringLiteral(
                                        "DELETE FROM vw_NameLookupHandler WHERE NameLookupHandlerObjectId = ?");
    conn.execute(statement, {id});
}

} // namespace

bool removedByForce(qint32 subscriberType)
{
    const Dictionary& types = controlGlobals().subscriberTypes;
    // Each name is looked up in the global subscriber-type dictionary and its number compared with
    // the given type; the first match returns true.
    for (const char* name : {"AMIS Subscribers", "Bridge Subscribers", "VPIM Subscribers"})
        if (types.item(QLatin1String(name)).toInt() == subscriberType)
            return true;
    return false;
}

bool isRemovableType(qint32 type)
{
    return type == objecttypeSubscriber || type == objecttypeCallHandler || type == objecttypeInterviewHandler
           || type == objecttypeDirectoryHandler;
}

StepResult deleteActualObject(WizardContext& context, const db::Connection& conn, bool directorySync)
{
    Routine routine(QStringLiteral("[mdlDeleteObject]deleteActualObject"), ErrorForm::Unbounded);
    StepResult result;
    routine.run([&] {
        // A new ticket is made on every call, even when it is not sent, so the context's ticket
        // belongs to this removal.
        context.set(K::DirectorySyncTicket_Delete, db::newGuidText());
        const qint32 type = context.value(K::ObjectIdType);
        const QString id = context.value(K::ObjectId);
        // The runStep result replaces result, so a raise anywhere in the work, the existence
        // checks included, comes back as the failure under the removal heading.
        result = runStep(routine, myLoadString(removalFailed), [&](StepResult&) {
            if (!serverHolds(type, id, conn))
                raiseFailure(unspecifiedFailureNumber, myLoadString(notOnServer));
            if (type == objecttypeSubscriber)
                removeSubscriber(routine, context, conn, directorySync);
            else if (type == objecttypeCallHandler)
                removeCallHandler(routine, context, conn);
            else
                removeThroughView(type, id, conn);
            // Checked again after the removal, so a call that returns without taking the row away
            // still fails the step.
            if (serverHolds(type, id, conn))
                raiseFailure(unspecifiedFailureNumber, myLoadString(stillOnServer));
        });
    });
    return result;
}

bool removalHasTicket(const WizardContext& context, bool directorySync)
{
    // Matches the one case in which removeSubscriber passes the ticket; any other object has
    // nothing to wait for.
    return directorySync && context.value(K::ObjectIdType) == objecttypeSubscriber;
}

QString waitForDirectory(const WizardContext& context, const db::Connection& conn)
{
    // An empty problem means the directory confirmed. Otherwise the warning is the loaded heading,
    // filled with the source system, followed by the problem.
    const QString problem = syncProblem(waitforDirSync(context.value(K::DirectorySyncTicket_Delete), conn));
    if (problem.isEmpty())
        return {};
    return myLoadString(removalNotConfirmed).arg(context.value(K::SourceSystem)) + problem;
}

} // namespace talvo::objectcontrol
