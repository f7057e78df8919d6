/*
 * Deletes a delivery location on its own server after deleting every subscriber listed by the
 * tag's statement. LocationDeleter runs the phases in order: open the server, read the subscriber
 * list, ask for confirmation, delete the subscribers with sp_DeleteSubscriber, then delete the
 * location with csp_LocationDelete, waiting on a directory-synchronisation ticket after each
 * successful delete. Before each phase it sets the status that stands if that phase is the last,
 * so an early return or a cut-short run leaves the status naming the phase that did not complete.
 * deleteDeliveryLocation turns the final outcome into a log entry and a message box, and
 * isLocationDeletable reads the location's Undeletable flag.
 */
#include "rostavia/database/LocationDeletion.h"

#include "common/database/ProcedureCommand.h"
#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/splash/frmSplash.h"
#include "common/util/Utilities.h"
#include "platform/MessageBoxService.h"
#include "platform/database/Command.h"
#include "platform/database/Recordset.h"
#include "rostavia/database/mdlTalvoDatabase.h"
#include "rostavia/startup/ProgramState.h"

namespace talvo::rostavia {
namespace {

using Status = LocationDeletionOutcome::Status;
using platform::MessageAnswer;
using platform::MessageBoxRequest;
using platform::MessageBoxService;
using platform::MessageButtons;
using platform::MessageIcon;

// The failure number raised when the subscriber statement leaves the recordset closed.
constexpr int invalidArgumentError = 5;

const QString routineTag = QStringLiteral("[mdlTalvoDatabase]deleteDeliveryLocation");
const QString dialogTitle = QStringLiteral("Delete Delivery Location");
const QString lineBreak = QStringLiteral("\r\n");

// Any answer other than Yes counts as No.
bool answeredYes(const QString& text, const QString& title)
{
    MessageBoxRequest request;
    request.text = text;
    request.title = title;
    request.buttons = MessageButtons::YesNo;
    return MessageBoxService::ask(request) == MessageAnswer::Yes;
}

// Runs a forced removal of the object with directory synchronisation under the ticket.
void executeWithTicket(db::Command& command, const QString& idParameter, const QString& objectId,
                       const QString& ticket)
{
    // deleteSubscribers reuses one command for every subscriber, so each call overwrites the id
    // and ticket set by the previous one.
    const db::Parameters parameters = command.parameters();
    parameters.item(idParameter).setValue(objectId);
    parameters.item(QStringLiteral("@DirectorySync")).setValue(1);
    parameters.item(QStringLiteral("@DirectorySyncTicket")).setValue(ticket);
    parameters.item(QStringLiteral("@ForceRemove")).setValue(1);
    command.execute();
}

// One deletion of a location with its subscribers, step by step under the routine's
// error handler. The outcome says at every point what has been done so far, also when
// the handler's error limit ends the run early.
class LocationDeleter {
public:
    LocationDeleter(Routine& routine, const classRSV& tag, const QString& serverName, const QString& locationName)
        : m_routine(routine), m_tag(tag), m_serverName(serverName), m_locationName(locationName)
    {
    }
    ~LocationDeleter()
    {
        // Closes only a connection this deleter opened itself; the shared connTalvo is left open.
        if (m_privateConnection && m_connection.state() == db::ObjectState::Open)
            m_connection.close();
    }
    LocationDeleter(const LocationDeleter&) = delete;
    LocationDeleter& operator=(const LocationDeleter&) = delete;

    void run()
    {
        log(m_locationName + QStringLiteral(" selected for deletion."));
        // Example: if reading the list fails, run returns with ListUnreadable still set, and
        // failureText reports that the subscribers could not be read.
        m_outcome.status = Status::ServerUnavailable;
        if (!openOwnServer())
            return;
        m_outcome.status = Status::ListUnreadable;
        if (!readSubscribers())
            return;
        m_outcome.status = Status::Declined;
        if (!confirmed())
            return;
        // With no subscribers the location is deleted at once. Otherwise, a single subscriber left
        // undeleted keeps the location.
        if (m_outcome.subscribersListed > 0) {
            m_outcome.status = Status::SubscribersLeft;
            deleteSubscribers();
            // Example: with 5 listed and 4 deleted, run stops at SubscribersLeft.
            if (m_outcome.subscribersDeleted < m_outcome.subscribersListed)
                return;
        }
        m_outcome.status = Status::LocationNotDeleted;
        deleteLocation();
    }

    const LocationDeletionOutcome& outcome() const { return m_outcome; }

private:
    void log(const QString& text, int level = LogLevel::Info) const
    {
        m_routine.log().log(text, level, m_routine.tag());
    }

    bool openOwnServer()
    {
        const ProgramState& state = programState();
        // The current server reuses the program's open connection; any other server gets a private
        // connection, which the destructor closes.
        if (m_serverName == state.strCurrentServer) {
            m_connection = state.connTalvo;
            return true;
        }
        // Set before opening, so the destructor still closes a connection that a failing step left
        // open.
        m_privateConnection = true;
        // The deletion belongs to the location's own server: no other may be picked.
        bool opened = false;
        m_routine.step([&] { opened = openTalvoDBWithoutPicker(m_connection, m_serverName); });
        return opened;
    }

    bool readSubscribers()
    {
        // step reports whether its body completed; a recordset left closed is raised as a failure,
        // so it counts as unreadable.
        return m_routine.step([&] {
            const BoundSql& statement = m_tag.strSQL();
            // A client-side static cursor gives recordCount the row count and lets the rows be
            // walked again from moveFirst.
            m_subscribers.setCursorLocation(db::CursorLocation::Client);
            m_subscribers.open(statement.text, m_connection, db::CursorType::Static, db::LockType::ReadOnly,
                               statement.values);
            if (m_subscribers.state() != db::ObjectState::Open)
                raiseFailure(invalidArgumentError, QStringLiteral("The location's statement lists no subscribers"));
            m_outcome.subscribersListed = m_subscribers.recordCount();
        });
    }

    bool confirmed() const
    {
        const int count = m_outcome.subscribersListed;
        // With no subscribers the administrator gets a plain question; otherwise a warning that
        // includes the count.
        if (count == 0) {
            if (!answeredYes(QStringLiteral("Are you sure you want to delete this delivery location (") + m_locationName
                                 + QStringLiteral(")?"),
                             dialogTitle)) {
                log(QStringLiteral("Delivery Location ") + m_locationName
                    + QStringLiteral(" will not be deleted because user decided not to."));
                return false;
            }
            log(QStringLiteral("Delivery Location ") + m_locationName
                + QStringLiteral(" will deleted.  This delivery location has no associated subscribers."));
            return true;
        }
        // The warning is built from localized strings placed around the subscriber count, with
        // CR-LF line breaks.
        const QString warning = myLoadString(1149) + QString::number(count) + myLoadString(1150) + lineBreak
                                + myLoadString(1151) + lineBreak + lineBreak + myLoadString(1152);
        if (!answeredYes(warning, myLoadString(1153))) {
            log(QStringLiteral("Delivery Location has ") + QString::number(count)
                + QStringLiteral(" subscribers and user decided not to delete this location."));
            return false;
        }
        log(QStringLiteral("Delivery Location has ") + QString::number(count)
            + QStringLiteral(" subscribers which will be deleted with this location."));
        return true;
    }

    void deleteSubscribers()
    {
        // Splash progress runs up to the listed count and advances once for each row.
        splash().splashOn(QStringLiteral("Deleting Associated Subscribers..."));
        splash().setMaxProgress(m_outcome.subscribersListed);
        db::Command command;
        // If the command cannot be made, nothing is deleted and subscribersDeleted stays 0, so run
        // stops at SubscribersLeft.
        if (!m_routine.step([&] { command = procedureCommand(m_connection, QStringLiteral("sp_DeleteSubscriber")); }))
            return;
        int number = 0;
        // Every row is tried even after a failure; the count of deletions then tells run whether
        // to go on.
        for (m_subscribers.moveFirst(); !m_subscribers.eof(); m_subscribers.moveNext()) {
            deleteSubscriber(command, ++number);
            splash().setCurrentProgress(number);
        }
        m_subscribers.close();
    }

    void deleteSubscriber(db::Command& command, int number)
    {
        // Each subscriber gets its own ticket, which is waited on only if its delete succeeded.
        const QString ticket = newGuid();
        const QString count = QString::number(m_outcome.subscribersListed);
        const bool deleted = m_routine.step([&] {
            const db::Fields fields = m_subscribers.fields();
            log(QStringLiteral("Removing User: ") + fields.item(QStringLiteral("Alias")).value().toString()
                    + QStringLiteral(" User ") + QString::number(number) + QStringLiteral(" of ") + count
                    + QStringLiteral(" Sync Count: ") + QString::number(number),
                LogLevel::VerInfo);
            executeWithTicket(command, QStringLiteral("@SubscriberObjectId"),
                              fields.item(QStringLiteral("SubscriberObjectId")).value().toString(), ticket);
        });
        if (!deleted)
            return;
        // Counted before the directory wait, so a sync that is not confirmed still counts as a
        // deletion and only raises unconfirmedDirectoryUpdates.
        ++m_outcome.subscribersDeleted;
        waitForDirectory(ticket);
    }

    void deleteLocation()
    {
        const QString ticket = newGuid();
        const bool deleted = m_routine.step([&] {
            db::Command command = procedureCommand(m_connection, QStringLiteral("csp_LocationDelete"));
            executeWithTicket(command, QStringLiteral("@LocationObjectId"), m_tag.strDialingDomain(), ticket);
        });
        if (!deleted)
            return;
        // Deleted is set once the procedure has run; a directory wait that is not confirmed
        // afterwards does not change it.
        m_outcome.status = Status::Deleted;
        log(QStringLiteral("Delivery location ") + m_locationName + QStringLiteral(" deleted."));
        splash().splashOn(QStringLiteral("Delivery Location Deleted."));
        waitForDirectory(ticket);
    }

    void waitForDirectory(const QString& ticket)
    {
        // Any wait status other than Done counts as one unconfirmed update.
        if (waitforDirSync(ticket, m_connection).status != DirSyncOutcome::Status::Done)
            ++m_outcome.unconfirmedDirectoryUpdates;
    }

    Routine& m_routine;
    const classRSV& m_tag;
    const QString m_serverName;
    const QString m_locationName;
    db::Connection m_connection;
    bool m_privateConnection = false;
    db::Recordset m_subscribers;
    LocationDeletionOutcome m_outcome;
};

// What went wrong, in the administrator's words; empty when there is nothing to tell.
QString failureText(const LocationDeletionOutcome& outcome, const QString& serverName, const QString& locationName)
{
    QString text;
    // Declined says nothing. Deleted speaks only when some directory update was not confirmed, and
    // every other status names the phase that stopped.
    switch (outcome.status) {
    case Status::Declined:
        return {};
    case Status::ServerUnavailable:
        text = QStringLiteral("The delivery location (%1) was not deleted because its server %2 could not be opened.")
                   .arg(locationName, serverName);
        break;
    case Status::ListUnreadable:
        text = QStringLiteral("The delivery location (%1) was not deleted because its subscribers could not be read.")
                   .arg(locationName);
        break;
    case Status::SubscribersLeft:
        // Example: with 5 listed and 3 deleted, the text reads "2 of 5 subscribers could not be
        // deleted".
        text = QStringLiteral("%1 of %2 subscribers could not be deleted, so the delivery location (%3) was kept.")
                   .arg(outcome.subscribersListed - outcome.subscribersDeleted)
                   .arg(outcome.subscribersListed)
                   .arg(locationName);
        break;
    case Status::LocationNotDeleted:
        text = QStringLiteral("The subscribers were deleted, but the delivery location (%1) could not be deleted.")
                   .arg(locationName);
        break;
    case Status::Deleted:
        if (outcome.unconfirmedDirectoryUpdates == 0)
            return {};
        text = QStringLiteral("The delivery location (%1) was deleted.").arg(locationName);
        break;
    }
    // The directory note follows whatever text came before; for Deleted it is the only reason a
    // message is shown.
    if (outcome.unconfirmedDirectoryUpdates > 0)
        text += lineBreak + lineBreak
                + QStringLiteral("The directory did not confirm %1 of the changes; it may not show them yet.")
                      .arg(outcome.unconfirmedDirectoryUpdates);
    return text;
}

// Logs under the deletion's tag, hides the splash, and then shows an exclamation box with the same
// text.
void reportFailure(const QString& text, int level)
{
    oLog().log(text, level, routineTag);
    splash().splashOff();
    MessageBoxRequest request;
    request.text = text;
    request.title = dialogTitle;
    request.icon = MessageIcon::Exclamation;
    MessageBoxService::ask(request);
}

} // namespace

bool isLocationDeletable(const QString& locationObjectId)
{
    bool deletable = false;
    Routine routine(QStringLiteral("[mdlTalvoDatabase]isLocationDeletable"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        routine.step([&] {
            // Reads from the view when the program supports views, otherwise from the table.
            const QString source = programState().fViewsSupported ? QStringLiteral("vw_Location_Global")
                                                                    : QStringLiteral("GlobalLocation");
            db::Recordset rs;
            rs.setCursorLocation(db::CursorLocation::Client);
            rs.open(QStringLiteral("SELECT Undeletable FROM ") + source + QStringLiteral(" WHERE LocationObjectId = ?"),
                    programState().connTalvo, db::CursorType::Static, db::LockType::ReadOnly, {locationObjectId});
            // A location that is not found is logged and stays not deletable.
            if (rs.eof()) {
                routine.log().log(QStringLiteral("Could not find location with LocationOjbectId = ") + locationObjectId
                                      + QStringLiteral(" in GlobalLocation table."),
                                  LogLevel::Error, routine.tag());
                return;
            }
            const QVariant undeletable = rs.fields().item(QStringLiteral("Undeletable")).value();
            // A null flag counts as undeletable; only a flag that is present and false allows the
            // deletion.
            deletable = !undeletable.isNull() && !undeletable.toBool();
        });
    });
    // Also false when the query failed inside the step.
    return deletable;
}

LocationDeletionOutcome deleteDeliveryLocation(const classRSV& tag, const QString& serverName,
                                               const QString& locationName)
{
    Routine routine(routineTag, ErrorForm::BoundedWithStep);
    // Built outside run, so its outcome is still there when the run ends early.
    LocationDeleter deleter(routine, tag, serverName, locationName);
    routine.run([&] { deleter.run(); });

    const LocationDeletionOutcome& outcome = deleter.outcome();
    const QString text = failureText(outcome, serverName, locationName);
    if (!text.isEmpty())
        reportFailure(text, outcome.status == Status::Deleted ? LogLevel::Warning : LogLevel::Error);
    return outcome;
}

} // namespace talvo::rostavia
