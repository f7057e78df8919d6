/*
 * Imports one directory user as a subscriber of the server. createSubscriber builds a
 * SubscriberImport, whose run creates the subscriber, fixes up its call handler and joins it to
 * its lists inside an ImportTransaction, commits, and then confirms the directory synchronisation.
 * Most steps run through the import's Routine, whose handler keeps the last failure so that the
 * message boxes can quote it. The synchronisation ticket is made before the creation call, stored
 * in the user dictionary and passed to the procedure. A failure before the commit rolls everything
 * back; after the commit, a subscriber that is still unlinked is deleted again.
 */
#include "importcontrol/database/SubscriberCreation.h"

#include "common/database/DatabaseDumps.h"
#include "common/database/ProcedureCommand.h"
#include "common/error/ErrorHandler.h"
#include "common/log/classLog.h"
#include "common/localize/Localize.h"
#include "common/util/Utilities.h"
#include "importcontrol/control/StatusBarHolder.h"
#include "importcontrol/database/DirectorySyncCheck.h"
#include "importcontrol/database/TalvoDbQueries.h"
#include "platform/MessageBoxService.h"
#include "platform/database/Command.h"

#include <optional>
#include <utility>

namespace talvo::importcontrol {
namespace {

using platform::MessageBoxRequest;
using platform::MessageBoxService;
using ProcedureArguments = QList<std::pair<QString, QVariant>>;

constexpr int addingToListsText = 1006;
constexpr int creatingText = 1013;
constexpr int syncingText = 1035;
constexpr int syncFailedText = 1054;
constexpr int rolledBackText = 1055;
constexpr int checkSyncLogText = 1056;
constexpr int permissionsText = 1057;
constexpr int syncFailedTitle = 1058;
constexpr int importFailedText = 1059;
constexpr int errorText = 1060;
constexpr int importFailedTitle = 1061;
constexpr int removedAgainText = 1100;
constexpr int notRemovedText = 1101;
constexpr int noSyncLogText = 1102;
constexpr int notRolledBackText = 1103;
constexpr int listNotJoinedText = 1116;
constexpr int syncNotConfirmedText = 1119;
constexpr int noAnswerText = 1120;
constexpr int ticketNotFoundText = 1121;
constexpr int syncErrorText = 1122;
constexpr int ticketNotReadText = 1123;
constexpr int syncNotConfirmedTitle = 1124;

constexpr int progressPanel = 2;
constexpr int fullSubscriber = 1;
// Written to the ObjectType and ParentObjectIdType columns of each SystemDlistMember row that
// addListMember inserts.
constexpr int subscriberObjectType = 1;
constexpr int publicListObjectType = 2;
// Number of the failure raised when the creation row lacks one of the two object ids.
constexpr int invalidUseOfNull = 94;
// Separates the lines of the message boxes' texts.
const QString lineBreak = QStringLiteral("\r\n");
// Log tag shared by the lists routine and by each list's own log line.
const QString listsTag = QStringLiteral("addNewSubscriberToPublicDlists");

// Writes to the progress panel of the shared status bar; an empty text clears it, which is what
// ProgressReset relies on.
void showProgress(const QString& text)
{
    StatusBarHolder::shared().setStatusBarText(text, progressPanel);
}

// Empties the progress panel on every way out of an import.
struct ProgressReset {
    ProgressReset() = default;
    ProgressReset(const ProgressReset&) = delete;
    ProgressReset& operator=(const ProgressReset&) = delete;
    // Runs whether run returns normally or an exception leaves it, so no import leaves its last
    // progress text behind.
    ~ProgressReset() { showProgress({}); }
};

// A stored procedure of the server with the values of the parameters it is given by name;
// the other parameters keep their defaults.
db::Command procedureCall(const QString& procedure, const ProcedureArguments& arguments, db::Connection& conn)
{
    // The command comes with its parameters already present. Only the named ones get values, and
    // nothing runs until the caller executes the returned command.
    db::Command command = procedureCommand(conn, procedure);
    const db::Parameters parameters = command.parameters();
    for (const auto& [name, value] : arguments)
        parameters.item(name).setValue(value);
    return command;
}

// The columns of the new subscriber's row that the import goes on with.
struct NewSubscriber {
    QVariant subscriberObjectId;
    QVariant callHandlerObjectId;
    QVariant directoryId; // Null until the directory synchronisation links the subscriber
    QVariant alias;
    QVariant displayName;
};

// Reads only the recordset's current row, so the caller must pass rows positioned on the new
// subscriber.
NewSubscriber readNewSubscriber(const db::Recordset& rows)
{
    const db::Fields fields = rows.fields();
    NewSubscriber subscriber{fields.item(QStringLiteral("SubscriberObjectId")).value(),
                             fields.item(QStringLiteral("CallHandlerObjectId")).value(),
                             fields.item(QStringLiteral("DirectoryId")).value(),
                             fields.item(QStringLiteral("Alias")).value(),
                             fields.item(QStringLiteral("DisplayName")).value()};
    // Both ids are needed later: the subscriber id for the lists, the deletion and the sync check,
    // and the call handler id for fixUpSubscriber. A null fails the step that reads the row, and
    // the import rolls back.
    if (subscriber.subscriberObjectId.isNull() || subscriber.callHandlerObjectId.isNull())
        raiseFailure(invalidUseOfNull, QStringLiteral("Invalid use of Null"));
    return subscriber;
}

// Subscribers are deleted only by hand: the new one's call handler may be, and its
// alternate contact rule never expires. A failure is logged and the import goes on.
void fixUpSubscriber(const QVariant& callHandlerObjectId, db::Connection& conn)
{
    // A routine of its own, so its failures are logged here and never reach the import's routine.
    // Both updates run on the import's connection while its transaction is open, so they are
    // committed or rolled back together with the subscriber.
    Routine routine(talvoDbTag("fixUpSubscriber"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        routine.step(
            [&] {
                conn.execute(QStringLiteral("UPDATE CallHandler SET Undeletable = 0 WHERE CallHandlerObjectId = ?"),
                             {callHandlerObjectId});
            },
            2);
        routine.step(
            [&] {
                // A null @TimeExpires leaves the Alternate rule with no expiry date.
                procedureCall(QStringLiteral("sp_ModifyContactRule"),
                              {{QStringLiteral("@Alias"), QStringLiteral("Alternate")},
                               {QStringLiteral("@ParentObjectId"), callHandlerObjectId},
                               {QStringLiteral("@TimeExpires"), QVariant()}},
                              conn)
                    .execute();
            },
            3);
    });
}

// A list the subscriber cannot join fails the import, and says which list it was.
void addListMember(const NewSubscriber& subscriber, const db::Recordset& list, db::Connection& conn)
{
    const db::Fields fields = list.fields();
    // The list's alias is used both in the inserted row and in the log and failure texts.
    const QVariant listAlias = fields.item(QStringLiteral("Alias")).value();
    oLog().log(QStringLiteral("Adding %1 to public distribution list: %2")
                   .arg(subscriber.alias.toString(), listAlias.toString()),
               LogLevel::Info, listsTag);
    try {
        // The subscriber's directory id is whatever the creation row held; the NewSubscriber field
        // notes that it stays null until synchronisation links the subscriber.
        conn.execute(QStringLiteral("INSERT INTO SystemDlistMember (ObjectId, ObjectType, DirectoryId, ParentObjectId, "
                                    "ParentObjectIdType, ParentAlias, ParentDirectoryId, Alias, DisplayName) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {subscriber.subscriberObjectId, subscriberObjectType, subscriber.directoryId,
                      fields.item(QStringLiteral("ObjectId")).value(), publicListObjectType, listAlias,
                      fields.item(QStringLiteral("DirectoryId")).value(), subscriber.alias, subscriber.displayName});
    } catch (const Failure& failure) {
        // Number and source are kept, so the failure still counts as the same one for the routine.
        // Only the text changes: it gains the subscriber alias (%1), the list alias (%2) and the
        // original description (%3).
        throw Failure(failure.number(),
                      myLoadString(listNotJoinedText)
                          .arg(subscriber.alias.toString(), listAlias.toString(), failure.description()),
                      failure.source());
    }
}

// Makes the subscriber a member of the template's default public lists. False when the
// template or its default lists are not found. Any failure reaches the caller: the import
// is not whole without its lists.
bool addNewSubscriberToPublicDlists(const NewSubscriber& subscriber, const QString& templateAlias,
                                    db::Connection& conn)
{
    // Used here only for its log. Nothing in this function catches, so query failures and
    // addListMember's reworded failure reach the caller's step.
    const Routine routine(listsTag, ErrorForm::Bounded);
    showProgress(myLoadString(addingToListsText));
    // Only the first template with this alias is used.
    const db::Recordset templates = conn.execute(
        QStringLiteral("SELECT SubscriberTemplateObjectId FROM vw_SubscriberTemplate WHERE Alias = ?"), {templateAlias});
    // Returning false rather than failing lets the import commit anyway; the caller then logs that
    // the lists must be added by hand.
    if (templates.eof()) {
        routine.log().log(
            QStringLiteral("Could not find the subscriber template in the SubscriberTemplate table with an alias = ")
                + templateAlias,
            LogLevel::Error, listsTag);
        return false;
    }

    db::Recordset lists = conn.execute(
        QStringLiteral("SELECT DefaultDlistMembership.ObjectId, vw_DistributionList.Alias, "
                       "vw_DistributionList.DirectoryId, DefaultDlistMembership.ParentObjectId "
                       "FROM DefaultDlistMembership INNER JOIN vw_DistributionList ON "
                       "DefaultDlistMembership.ObjectId = vw_DistributionList.SystemDlistObjectId "
                       "WHERE DefaultDlistMembership.ParentObjectId = ?"),
        {templates.fields().item(QStringLiteral("SubscriberTemplateObjectId")).value()});
    if (lists.eof()) {
        routine.log().log(QStringLiteral("No default distribution lists found.  New Subscriber not added to any "
                                         "public distribution lists."),
                          LogLevel::Info, listsTag);
        return false;
    }
    // Each row is one default list. The first list that cannot be joined throws and ends the loop,
    // so the lists after it are not tried.
    for (; !lists.eof(); lists.moveNext())
        addListMember(subscriber, lists, conn);
    return true;
}

void deleteSubscriber(const QVariant& subscriberObjectId, db::Connection& conn)
{
    // Used only after the commit, when the subscriber did not receive its directory id.
    procedureCall(QStringLiteral("sp_DeleteSubscriber"), {{QStringLiteral("@SubscriberObjectId"), subscriberObjectId}},
                  conn)
        .execute();
}

// A transaction that is rolled back on every way out unless it was committed.
class ImportTransaction {
public:
    explicit ImportTransaction(db::Connection& conn) : m_conn(conn) {}
    ImportTransaction(const ImportTransaction&) = delete;
    ImportTransaction& operator=(const ImportTransaction&) = delete;
    // After a commit or an explicit rollBack, m_open is false and this does nothing. Only an
    // exception, or a return without either, is rolled back here.
    ~ImportTransaction() { rollBack(); }

    void begin()
    {
        m_conn.beginTrans();
        // Set only after beginTrans returns. A begin that throws therefore leaves nothing open,
        // and rollBack reports true.
        m_open = true;
    }
    void commit()
    {
        m_conn.commitTrans();
        // If commitTrans throws, m_open stays true, so the caller's rollback still runs.
        m_open = false;
    }
    // True when nothing is left open: rolled back, or never begun. False, and logged, when
    // the rollback failed.
    bool rollBack()
    {
        if (!m_open)
            return true;
        // Cleared before the attempt, so a rollback that fails is not tried again by the
        // destructor.
        m_open = false;
        try {
            m_conn.rollbackTrans();
            return true;
        } catch (const Failure& failure) {
            oLog().log(QStringLiteral("The import could not be rolled back: ") + failure.description(),
                       LogLevel::Error, talvoDbTag("createSubscriber"));
            return false;
        }
    }

private:
    db::Connection& m_conn;
    bool m_open = false;
};

// One import of one user.
class SubscriberImport {
public:
    SubscriberImport(Dictionary& userInfo, db::Connection& conn, bool bridgeNetworking)
        : m_userInfo(userInfo), m_conn(conn), m_bridgeNetworking(bridgeNetworking),
          m_routine(talvoDbTag("createSubscriber"), ErrorForm::BoundedWithStep)
    {
        // Each failure the routine catches is kept here; lastErrorLine quotes the latest one in
        // both message boxes.
        m_routine.setSpecialHandler([this](const Failure& failure) {
            m_lastFailure = failure;
            return false;
        });
    }

    bool run()
    {
        const ProgressReset progressReset;
        bool imported = false;
        // imported becomes true only when the commit happened and the subscriber is linked; a
        // throw from either stage leaves it false.
        m_routine.run([&] {
            const std::optional<NewSubscriber> created = createAndCommit();
            if (created)
                imported = confirmSynchronisation(*created);
        });
        return imported;
    }

private:
    // Everything up to the commit. On a failure the transaction is rolled back, the
    // administrator is told, and there is no subscriber.
    std::optional<NewSubscriber> createAndCommit()
    {
        ImportTransaction transaction(m_conn);
        // Every early return passes through here, so the administrator's message says whether the
        // rollback succeeded; the destructor then finds nothing left open.
        const auto failed = [&] {
            reportFailedImport(transaction.rollBack());
            return std::nullopt;
        };

        if (!m_routine.step([&] { transaction.begin(); }, 2))
            return failed();
        // The ticket is made and stored in the dictionary before the creation call, so it is left
        // there even when the import fails.
        m_ticket = newGuid();
        setDictItem(m_userInfo, UserInfoKey::DirectorySyncTicket, m_ticket);
        db::Command creation;
        if (!m_routine.step(
                [&] {
                    creation = procedureCall(QStringLiteral("sp_CreateSubscriber"), creationArguments(), m_conn);
                },
                4))
            return failed();
        showProgress(myLoadString(creatingText));
        if (!m_routine.step([&] { oLog().dumpCommandObject(CommandDump(creation), m_routine.tag()); }, 6))
            return failed();

        db::Recordset rows;
        NewSubscriber created;
        // Both steps must succeed: a creation that yields no usable row, or a row with a null id,
        // rolls the import back.
        if (!m_routine.step([&] { rows = runCreation(creation); }, 7)
            || !m_routine.step([&] { created = readNewSubscriber(rows); }, 9))
            return failed();
        // Not a step of this routine: a failed fix-up is only logged by its own routine and does
        // not stop the import.
        fixUpSubscriber(created.callHandlerObjectId, m_conn);
        if (!m_routine.step(
                [&] {
                    RecordsetDump dump(rows);
                    oLog().dumpRecordsets(&dump, m_routine.tag());
                },
                11))
            return failed();
        bool listed = false;
        if (!m_routine.step(
                [&] {
                    listed = addNewSubscriberToPublicDlists(created, m_userInfo.item(UserInfoKey::Template).toString(),
                                                            m_conn);
                },
                12))
            return failed();
        // Missing template lists are not a failure. The import still commits, with a logged
        // request to add the user by hand.
        if (!listed)
            m_routine.log().log(QStringLiteral("Error adding newly created subscriber to default public distribution "
                                               "lists.  You must add the user manually to the public distribution "
                                               "lists."),
                                LogLevel::Error, m_routine.tag());
        // A failing commit also goes through failed(), which rolls the transaction back because
        // m_open is still set.
        if (!m_routine.step([&] { transaction.commit(); }, 13))
            return failed();
        return created;
    }

    // procedureCall sets each value by parameter name, so the order here does not matter. For the
    // alias asmith, both @Alias and @Uid receive asmith.
    ProcedureArguments creationArguments() const
    {
        using namespace UserInfoKey;
        const QVariant alias = m_userInfo.item(Alias);
        ProcedureArguments arguments{
            {QStringLiteral("@Alias"), alias},
            {QStringLiteral("@DtmfAccessId"), m_userInfo.item(Extension)},
            {QStringLiteral("@templateAlias"), m_userInfo.item(Template)},
            {QStringLiteral("@FirstName"), m_userInfo.item(FirstName)},
            {QStringLiteral("@LastName"), m_userInfo.item(LastName)},
            {QStringLiteral("@DisplayName"), m_userInfo.item(DisplayName)},
            {QStringLiteral("@SubscriberType"), fullSubscriber},
            {QStringLiteral("@Undeletable"), 0},
            {QStringLiteral("@SmtpAddress"), m_userInfo.item(SmtpAddress)},
            {QStringLiteral("@MailboxDn"), m_userInfo.item(SubscriberMailboxDn)},
            {QStringLiteral("@AddrType"), m_userInfo.item(SubscriberAddrType)},
            {QStringLiteral("@Uid"), alias},
        };
        // The remote node id and legacy mailbox reach the server only when it takes bridge data.
        if (m_bridgeNetworking)
            arguments += {{QStringLiteral("@RemoteNodeId"), m_userInfo.item(RemoteNodeId)},
                          {QStringLiteral("@LegacyMailbox"), m_userInfo.item(LegacyMailbox)}};
        // Appended in every case: directory synchronisation is switched on, with the ticket that
        // waitforDirSync later waits on.
        arguments += {{QStringLiteral("@DirectorySync"), 1}, {QStringLiteral("@DirectorySyncTicket"), m_ticket}};
        return arguments;
    }

    // The new subscriber's row, held on the client so that it can be read again after the
    // dump: the procedure's answer, or when it answers no rows, the row of its alias.
    db::Recordset runCreation(const db::Command& creation) const
    {
        db::Recordset rows;
        rows.setCursorLocation(db::CursorLocation::Client);
        rows.open(creation, db::CursorType::Static);
        // A procedure that ends without a result set leaves this recordset closed; the row is then
        // looked up by the alias given to the creation.
        if (rows.state() == db::ObjectState::Open)
            return rows;
        db::Recordset byAlias;
        byAlias.setCursorLocation(db::CursorLocation::Client);
        byAlias.open(QStringLiteral("SELECT * FROM vw_Subscriber WHERE Alias = ?"), m_conn, db::CursorType::Static,
                     db::LockType::ReadOnly, {m_userInfo.item(UserInfoKey::Alias)});
        return byAlias;
    }

    // After the commit: the subscriber counts only once it is linked to its directory user.
    bool confirmSynchronisation(const NewSubscriber& created)
    {
        showProgress(myLoadString(syncingText));
        // The outcome only decides whether a warning is shown. Whether the subscriber stays
        // depends on the directory-id check that follows.
        const DirSyncOutcome sync = waitforDirSync(m_ticket, m_conn);
        if (doublecheckDirectorySync(created.subscriberObjectId.toString(), m_conn)) {
            // A subscriber that is linked but whose status is not Done is kept, with a warning.
            if (sync.status != DirSyncOutcome::Status::Done)
                warnUnconfirmedSync(sync);
            return true;
        }
        // The result tells the message box whether the subscriber is gone. A failed delete is kept
        // by the routine's handler, so the message can quote it.
        const bool removed = m_routine.step([&] { deleteSubscriber(created.subscriberObjectId, m_conn); }, 17);
        // Its result chooses between the message that points to the sync log and the one saying it
        // could not be read.
        const bool syncLogRead = appendSqlSynkLog(m_conn.serverName());
        reportFailedSync(removed, syncLogRead);
        return false;
    }

    QString lastErrorLine() const
    {
        // Quotes the failure the handler kept last. A failure numbered 7 with the description
        // "timeout" gives the error text followed by "7: timeout".
        return myLoadString(errorText) + QString::number(m_lastFailure->number()) + QStringLiteral(": ")
               + m_lastFailure->description();
    }

    void reportFailedImport(bool rolledBack) const
    {
        MessageBoxRequest request;
        request.title = myLoadString(importFailedTitle);
        request.icon = platform::MessageIcon::Critical;
        // The failure text, then whether the rollback succeeded, a blank line, and the last error.
        request.text = myLoadString(importFailedText) + lineBreak
                       + myLoadString(rolledBack ? rolledBackText : notRolledBackText) + lineBreak + lineBreak
                       + lastErrorLine();
        MessageBoxService::ask(request);
    }

    void reportFailedSync(bool removed, bool syncLogRead) const
    {
        // The conditional operator binds the whole sum in its third operand. When removed is true
        // the result is only the removed text; otherwise it is the not-removed text, a line break
        // and the last error.
        const QString removal =
            removed ? myLoadString(removedAgainText) : myLoadString(notRemovedText) + lineBreak + lastErrorLine();
        MessageBoxRequest request;
        request.title = myLoadString(syncFailedTitle);
        request.icon = platform::MessageIcon::Critical;
        request.text = myLoadString(syncFailedText) + lineBreak + removal + lineBreak + lineBreak
                       + myLoadString(syncLogRead ? checkSyncLogText : noSyncLogText) + lineBreak + lineBreak
                       + myLoadString(permissionsText);
        MessageBoxService::ask(request);
    }

    // The subscriber is linked to its directory user, but the server did not say that the
    // synchronisation succeeded: the directory may not show it yet.
    static void warnUnconfirmedSync(const DirSyncOutcome& sync)
    {
        QString cause;
        // Each status gets its own cause text; only SyncFailed carries the server's result code
        // and result string.
        switch (sync.status) {
        case DirSyncOutcome::Status::SyncFailed:
            cause = myLoadString(syncErrorText).arg(sync.result).arg(sync.resultString);
            break;
        case DirSyncOutcome::Status::NotFound:
            cause = myLoadString(ticketNotFoundText);
            break;
        case DirSyncOutcome::Status::ReadFailed:
            cause = myLoadString(ticketNotReadText).arg(sync.resultString);
            break;
        case DirSyncOutcome::Status::TimedOut:
        // Done is listed so that every status has a text; confirmSynchronisation calls this only
        // when the status is not Done.
        case DirSyncOutcome::Status::Done:
            cause = myLoadString(noAnswerText);
            break;
        }
        MessageBoxRequest request;
        request.title = myLoadString(syncNotConfirmedTitle);
        request.icon = platform::MessageIcon::Exclamation;
        request.text = myLoadString(syncNotConfirmedText) + cause + lineBreak + lineBreak
                       + myLoadString(checkSyncLogText);
        MessageBoxService::ask(request);
    }

    Dictionary& m_userInfo;
    db::Connection& m_conn;
    const bool m_bridgeNetworking;
    Routine m_routine;
    // Made once per import in createAndCommit and read again by confirmSynchronisation.
    QString m_ticket;
    // Empty until the routine catches a failure; only the latest failure is kept.
    std::optional<Failure> m_lastFailure;
};

} // namespace

bool createSubscriber(Dictionary& dictUserInfo, db::Connection& conn, bool bridgeNetworking)
{
    // A fresh import object is made for each call, so the ticket and the last failure never carry
    // over from another user.
    return SubscriberImport(dictUserInfo, conn, bridgeNetworking).run();
}

} // namespace talvo::importcontrol
