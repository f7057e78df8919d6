/*
 * Creates the moved subscriber on the destination and can remove it again. createSubscriber reads
 * the destination's GlobalSubscriber and DtmfAccessId rows for the subscriber's directory id. In
 * one transaction it removes them and calls sp_CreateSubscriber, then stores the new ids as
 * moved_ObjectId and moved_PCHObjectId. removeCreatedSubscriber takes the saved rows from that
 * result, deletes the created subscriber, puts the rows back and withdraws the settings copy's
 * directory ticket. The remaining functions ask the destination for the directory user, hand the
 * source subscriber to directory synchronisation, or insert a GlobalSubscriber row on the source.
 */
#include "objectcontrol/move/SubscriberCreation.h"

#include "common/database/DatabaseDumps.h"
#include "common/error/ErrorHandler.h"
#include "objectcontrol/delete/ObjectRemoval.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/wizard/ActionTexts.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "platform/database/Guid.h"

#include <QStringList>

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

// The SubscriberType value compared in creationArguments; only then is @RemoteAddress added.
constexpr qint32 amisSubscriber = 5;
// The failure number raised when the created row lacks its subscriber or call handler id.
constexpr int invalidUseOfNull = 94;

// A transaction on the connection that is rolled back on every way out but commit().
class Transaction {
public:
    // The transaction begins as the object is made, so its scope marks exactly the writes it
    // covers.
    explicit Transaction(db::Connection& connection) : m_connection(connection) { m_connection.beginTrans(); }
    ~Transaction()
    {
        if (!m_committed)
            m_connection.rollbackTrans();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        // The flag is set only after commitTrans returns; should commitTrans raise, the destructor
        // still rolls back.
        m_connection.commitTrans();
        m_committed = true;
    }

private:
    db::Connection& m_connection;
    bool m_committed = false;
};

QList<SavedRow> savedRows(const QString& sql, const QVariant& key, const db::Connection& connection)
{
    // Every column of every row is copied by name and value. A result that is not Open, like one
    // with no rows, gives an empty list, and nothing is put back later.
    db::Recordset rows = connection.execute(sql, {key});
    QList<SavedRow> saved;
    if (rows.state() != db::ObjectState::Open)
        return saved;
    const db::Fields fields = rows.fields();
    for (; !rows.eof(); rows.moveNext()) {
        SavedRow row;
        for (int i = 0; i < fields.count(); ++i)
            row.append({fields.item(i).name(), fields.item(i).value()});
        saved.append(row);
    }
    return saved;
}

// Column names come from the server's own schema, values are bound.
void insertSavedRow(const QString& table, const SavedRow& row, db::Connection& connection)
{
    // One bound placeholder per column. For example, a row of Alias and DirectoryId gives "INSERT
    // INTO GlobalSubscriber (Alias, DirectoryId) VALUES (?, ?)".
    QStringList columns;
    QStringList marks;
    QList<QVariant> values;
    for (const auto& [column, value] : row) {
        columns.append(column);
        marks.append(QStringLiteral("?"));
        values.append(value);
    }
    connection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       values);
}

// The subscriber's directory-wide rows on the destination, read before they go.
ReplacedGlobalRows replacedRowsOf(const QVariant& globalSubscriberId, const db::Connection& destination)
{
    // Both tables are read with the same id: GlobalSubscriber by SubscriberObjectId, and
    // DtmfAccessId by ParentObjectId.
    return {savedRows(QStringLiteral("SELECT * FROM GlobalSubscriber WHERE SubscriberObjectId = ?"), globalSubscriberId,
                      destination),
            savedRows(QStringLiteral("SELECT * FROM DtmfAccessId WHERE ParentObjectId = ?"), globalSubscriberId,
                      destination)};
}

ProcedureArguments creationArguments(const WizardRun& run)
{
    const WizardContext& context = run.context;
    // The exit chosen for the destination. Its empty object id and zero type become null, as in
    // the other actions sent to procedures.
    const classTVC exit = context.value(K::DestinationSystem_SubscriberExit);
    ProcedureArguments arguments{
        {QStringLiteral("@Alias"), context.value(K::Alias)},
        {QStringLiteral("@DtmfAccessId"), context.value(K::DTMFAccessID)},
        {QStringLiteral("@templateAlias"), QStringLiteral("defaulttemplate")},
        {QStringLiteral("@FirstName"), context.value(K::SubscriberFirstName)},
        {QStringLiteral("@LastName"), context.value(K::SubscriberLastName)},
        {QStringLiteral("@DisplayName"), context.value(K::ObjectName)},
        {QStringLiteral("@SubscriberType"), context.value(K::SubscriberType)},
        {QStringLiteral("@Undeletable"), 0},
        {QStringLiteral("@SmtpAddress"), context.value(K::SubscriberSmtpAddress)},
        {QStringLiteral("@MailboxDn"), context.value(K::SubscriberMailboxDn)},
        {QStringLiteral("@AddrType"), context.value(K::SubscriberAddrType)},
        {QStringLiteral("@DirectoryId"), context.value(K::SubscriberDirectoryId)},
        {QStringLiteral("@Uid"), context.value(K::SubscriberUid)},
        {QStringLiteral("@AddressByExtension"), context.value(K::SubscriberAddressByExtension)},
        {QStringLiteral("@LocationObjectId"), emptyToNull(context.value(K::DestinationSystemLocationObjectID))},
        {QStringLiteral("@ExitAction"), exit.nCustomAction},
        {QStringLiteral("@ExitConversation"), exit.strConversation},
        {QStringLiteral("@ExitObjectId"), emptyToNull(exit.strObjectId)},
        {QStringLiteral("@ExitObjectIdType"), zeroToNull(exit.nObjectType)},
    };
    // An AMIS subscriber's remote address names its location's extension: the one it
    // moves to on the destination.
    if (context.value(K::SubscriberType) == amisSubscriber) {
        const QString remoteAddress =
            constructRemoteAddress(context.value(K::SubscriberRemoteAddress).toString(),
                                   context.value(K::DestinationSystemLocationObjectID), run.destinationConnection);
        // When constructRemoteAddress answers empty, @RemoteAddress is left out rather than sent
        // empty.
        if (!remoteAddress.isEmpty())
            arguments.append({QStringLiteral("@RemoteAddress"), remoteAddress});
    }
    return arguments;
}

// The new subscriber's row: the procedure's answer, else (when it answered without rows)
// the row of the directory id.
db::Recordset createdRow(db::Command& command, const WizardContext& context, const db::Connection& destination)
{
    db::Recordset rows;
    rows.setCursorLocation(db::CursorLocation::Client);
    rows.open(command);
    // When the procedure gave no open result, the same Recordset is reopened on a lookup by
    // directory id. It runs on the destination connection, so it sees the row of the still-open
    // transaction.
    if (rows.state() == db::ObjectState::Open)
        return rows;
    rows.open(QStringLiteral("SELECT * FROM vw_Subscriber WHERE DirectoryId = ?"), destination, db::CursorType::Static,
              db::LockType::ReadOnly, {context.value(K::SubscriberDirectoryId)});
    return rows;
}

// Whether the destination's directory synchronisation has done the settings copy's
// ticket: the directory's user then leads to the subscriber made there.
bool directoryLedToCreated(const WizardRun& run)
{
    const WizardContext& context = run.context;
    // Both conditions are needed: the context holds the ticket, and the destination's
    // DirectorySyncTicket row for it has Result 0. A missing ticket row counts as not done.
    return context.holds(K::DirectorySyncTicket_CopySubscriberEntries)
           && !run.destinationConnection
                   .execute(QStringLiteral("SELECT 1 FROM DirectorySyncTicket WHERE Ticket = ? AND Result = 0"),
                            {context.value(K::DirectorySyncTicket_CopySubscriberEntries)})
                   .eof();
}

} // namespace

CreatedSubscriber createSubscriber(WizardRun& run)
{
    const QString tag = moveTag("createSubscriber");
    Routine routine(tag, ErrorForm::Bounded);
    CreatedSubscriber created;
    // Keeps the failure's description in created.failure, so the caller can show why creation
    // stopped.
    routine.setSpecialHandler([&](const Failure& failure) {
        created.failure = failure.description();
        return false;
    });
    WizardContext& context = run.context;
    db::Connection& destination = run.destinationConnection;
    routine.run([&] {
        const QString directoryId = context.value(K::SubscriberDirectoryId);
        ReplacedGlobalRows replaced;
        QVariant globalSubscriberId;
        // A failed read ends the routine before anything is written, and created keeps empty ids
        // and no replaced rows.
        if (!routine.step([&] {
                const db::Recordset global = getGlobalSubscriber(directoryId, destination);
                if (global.state() != db::ObjectState::Open)
                    raiseFailure(unspecifiedFailureNumber,
                                 QStringLiteral("The GlobalSubscriber table cannot be read."));
                if (global.eof())
                    return;
                globalSubscriberId = columnValue(global, QStringLiteral("SubscriberObjectId"));
                replaced = replacedRowsOf(globalSubscriberId, destination);
            }))
            return;
        // No GlobalSubscriber row on the destination is no failure: creation goes on with nothing
        // removed and nothing saved.
        if (globalSubscriberId.isNull())
            routine.log().log(QStringLiteral("Could not find %1 [DirectoryId:%2] in the GlobalSubscriber table")
                                  .arg(context.value(K::Alias), directoryId),
                              LogLevel::Warning, tag);

        routine.step([&] {
            // Removing the old directory-wide rows and creating the subscriber share one
            // transaction. Any failure below rolls both back, so the removed rows come back
            // without the saved copies.
            Transaction transaction(destination);
            if (!globalSubscriberId.isNull())
                removeGlobalSubscriberRows(globalSubscriberId.toString(), destination);
            db::Command command = procedureCommand(destination, QStringLiteral("sp_CreateSubscriber"));
            setArguments(command, creationArguments(run), context, QStringLiteral("Subscriber"), tag);
            oLog().dumpCommandObject(CommandDump(command), QStringLiteral("createSubscriber"));
            db::Recordset row = createdRow(command, context, destination);
            RecordsetDump dump(row);
            oLog().dumpRecordsets(&dump, QStringLiteral("createSubscriber"));
            // No open row, or an open row with no records, is a failure raised before commit, so
            // nothing created stays behind.
            if (row.state() != db::ObjectState::Open || row.eof())
                raiseFailure(unspecifiedFailureNumber,
                             QStringLiteral("The new subscriber was not found on the destination."));
            // Rewinds to the first row before the ids are read, once the dump has been taken.
            row.moveFirst();
            const QVariant subscriberId = columnValue(row, QStringLiteral("SubscriberObjectId"));
            const QVariant callHandlerId = columnValue(row, QStringLiteral("CallHandlerObjectId"));
            // Both ids are needed by the later settings steps; a missing one rolls the creation
            // back.
            if (subscriberId.isNull() || callHandlerId.isNull())
                raiseFailure(invalidUseOfNull, QStringLiteral("Invalid use of Null"));
            // The context and created.replaced are set only after the commit, so moved_ObjectId
            // never names a rolled-back subscriber.
            transaction.commit();
            context.set(K::moved_ObjectId, subscriberId.toString());
            context.set(K::moved_PCHObjectId, callHandlerId.toString());
            created.replaced = replaced;
        });
    });
    return created;
}

bool destinationHoldsDirectoryUser(const WizardRun& run)
{
    Routine routine(moveTag("destinationHoldsDirectoryUser"), ErrorForm::Unbounded, Tracing::Untraced);
    // An empty directory id answers false without a query; a query that fails leaves holds false.
    const QString directoryId = run.context.value(K::SubscriberDirectoryId);
    bool holds = false;
    routine.run([&] {
        routine.step([&] {
            holds = !directoryId.isEmpty()
                    && !run.destinationConnection
                            .execute(QStringLiteral("SELECT 1 FROM vw_Subscriber WHERE DirectoryId = ?"), {directoryId})
                            .eof();
        });
    });
    return holds;
}

// sourceLost asks for removal through directory synchronisation. That happens only when the
// destination's directory already leads to the created subscriber; it uses a fresh ticket and
// force for the types that removedByForce names.
CreatedSubscriberRemoval removeCreatedSubscriber(WizardRun& run, const ReplacedGlobalRows& replaced, bool sourceLost)
{
    Routine routine(moveTag("removeCreatedSubscriber"), ErrorForm::Bounded);
    // removal stays as made by default unless the whole transaction commits, and only then is it
    // set to succeeded with the ticket.
    CreatedSubscriberRemoval removal;
    db::Connection& destination = run.destinationConnection;
    const WizardContext& context = run.context;
    routine.run([&] {
        routine.step([&] {
            Transaction transaction(destination);
            std::optional<QString> directoryTicket;
            db::Command command = procedureCommand(destination, QStringLiteral("sp_DeleteSubscriber"));
            const db::Parameters parameters = command.parameters();
            parameters.item(QStringLiteral("@SubscriberObjectId")).setValue(context.value(K::moved_ObjectId));
            if (sourceLost && directoryLedToCreated(run)) {
                directoryTicket = db::newGuidText();
                parameters.item(QStringLiteral("@DirectorySync")).setValue(1);
                parameters.item(QStringLiteral("@DirectorySyncTicket")).setValue(*directoryTicket);
                if (removedByForce(context.value(K::SubscriberType)))
                    parameters.item(QStringLiteral("@ForceRemove")).setValue(true);
            }
            command.execute();
            // The saved rows are inserted after sp_DeleteSubscriber, in the same transaction, so
            // the deletion and their return land together or not at all.
            for (const SavedRow& row : replaced.subscribers)
                insertSavedRow(QStringLiteral("GlobalSubscriber"), row, destination);
            for (const SavedRow& row : replaced.extensions)
                insertSavedRow(QStringLiteral("DtmfAccessId"), row, destination);
            // The settings copy's change, if the directory synchronisation has not taken it
            // yet, is withdrawn.
            if (context.holds(K::DirectorySyncTicket_CopySubscriberEntries))
                destination.execute(QStringLiteral("DELETE FROM DirectorySyncTicket WHERE Ticket = ?"),
                                    {context.value(K::DirectorySyncTicket_CopySubscriberEntries)});
            transaction.commit();
            removal = {true, directoryTicket};
        });
    });
    return removal;
}

std::optional<DirSyncOutcome> synchroniseSourceSubscriber(WizardRun& run)
{
    Routine routine(moveTag("synchroniseSourceSubscriber"), ErrorForm::Bounded);
    std::optional<DirSyncOutcome> outcome;
    routine.run([&] {
        // Each call hands over a new ticket, and waits for it only when the hand-over step
        // succeeded; otherwise the answer is nullopt.
        const QString ticket = db::newGuidText();
        if (routine.step([&] { handToDirectorySync(run.sourceConnection, run.context.value(K::ObjectId), ticket); }))
            outcome = waitforDirSync(ticket, run.sourceConnection);
    });
    return outcome;
}

bool recreateGlobalSubscriber(WizardRun& run)
{
    Routine routine(moveTag("recreateGlobalSubscriber"), ErrorForm::Bounded);
    bool inserted = false;
    const WizardContext& context = run.context;
    routine.run([&] {
        // inserted is true only when the insert step succeeded. The text columns go through
        // textOrEmpty, IsSubscriber is always 1, and SubscriberType is passed as the context holds
        // it.
        inserted = routine.step([&] {
            run.sourceConnection.execute(
                QStringLiteral("INSERT INTO GlobalSubscriber (Alias, DirectoryId, DisplayName, FirstName, LastName, "
                               "IsSubscriber, SubscriberType) VALUES (?, ?, ?, ?, ?, 1, ?)"),
                {textOrEmpty(context.value(K::Alias)), textOrEmpty(context.value(K::SubscriberDirectoryId)),
                 textOrEmpty(context.value(K::ObjectName)), textOrEmpty(context.value(K::SubscriberFirstName)),
                 textOrEmpty(context.value(K::SubscriberLastName)), context.value(K::SubscriberType)});
        });
    });
    return inserted;
}

} // namespace talvo::objectcontrol
