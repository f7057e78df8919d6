/*
 * Runs the subscriber popup's Move and Delete commands through the object control.
 * checkResultPainMenus asks the control what the recordset's current subscriber supports, then
 * shows, enables and words the two items to match. Each click fills a Command, and run hands it to
 * runForOne or runForSeveral according to the grid's selected-row count. Both pass the subscribers
 * to the control's wizard and report its failures, then delete the global rows of processed
 * subscribers and refresh the grid. They finish by offering the report and, for moves, warning
 * about replication. Nothing runs until setControl has supplied a control.
 */
#include "rostavia/mainwindow/SubscriberActions.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/module/Module.h"
#include "common/splash/frmSplash.h"
#include "platform/MessageBoxService.h"
#include "rostavia/database/GlobalSubscriberDeletion.h"
#include "rostavia/mainwindow/BrowserOpening.h"
#include "rostavia/mainwindow/ReportSaving.h"
#include "rostavia/startup/ProgramState.h"

namespace talvo::rostavia {

using namespace MarroTVC;

// Holds what differs between move and delete: the wizard action, the routine name used in the log
// tag, the numbered splash and report-question texts, the log fragments for several, one and each
// row, and whether a replication warning follows.
struct SubscriberActions::Command {
    enumWizardActions action;
    const char* routine;
    int splashText;
    const char* severalLog;
    const char* oneLog;
    const char* rowLog;
    int reportQuestion;
    bool replicationWarning;
};

namespace {

// These are numbered texts loaded with myLoadString. The singular or plural caption is picked by
// how many rows are selected.
constexpr int moveSubscriber = 1051;
constexpr int deleteSubscriber = 1115;
constexpr int moveSubscribers = 1205;
constexpr int deleteSubscribers = 1206;
constexpr int viewReportTitle = 1117;
constexpr int notShownUntilReplicated = 1130;
constexpr int seeHelpOnReplication = 1131;
constexpr int unableToConnect = 1128;
constexpr int seeRequirements = 1129;
constexpr int reportNotSaved = 1321;
// This error number is raised when the report file cannot be written.
constexpr int pathFileAccessError = 75;
// Twenty seconds is within StatusLine::longestLifetime, so these status messages are cleared
// again.
constexpr qint16 shareMessageSeconds = 20;

// These are values of the SubscriberType field. Only full and amis subscribers are asked about
// moving, and domino and pellan subscribers are never offered for deletion.
constexpr qint16 fullSubscriber = 1;
constexpr qint16 amisSubscriber = 5;
constexpr qint16 dominoSubscriber = 3;
constexpr qint16 pellanSubscriber = 10;

// Reads the text of a field in the subscriber recordset's current row, which pressing a grid row
// sets.
QString fieldText(const QString& name)
{
    return programState().rsSubscribers.fields().item(name).value().toString();
}

// Visibility and enabled state are set together, so an item is never shown greyed out.
void offer(QAction& item, bool offered)
{
    item.setVisible(offered);
    item.setEnabled(offered);
}

// A wizard that ended on an error did no work that can be trusted: nothing is tidied.
void tellWizardFailed()
{
    platform::MessageBoxRequest request;
    request.text = QStringLiteral("The wizard ended on an error; the lists are left as they were. See the log file.");
    request.title = Module::name();
    request.icon = platform::MessageIcon::Critical;
    platform::MessageBoxService::ask(request);
}

} // namespace

SubscriberActions::SubscriberActions(MainMenus& menus, SubscriberGrid& grid, StatusLine& status,
                                     std::function<void()> refreshGrid, QObject* parent)
    : QObject(parent), m_menus(menus), m_grid(grid), m_status(status), m_refreshGrid(std::move(refreshGrid))
{
}

bool SubscriberActions::checkResultPainMenus()
{
    bool offered = false;
    Routine routine(QStringLiteral("[frmMain]checkResultPainMenus"), ErrorForm::Bounded);
    routine.run([&] {
        // Both items are hidden first, so a missing control or a failed step leaves nothing
        // offered and false returned.
        offer(m_menus.mnuDeleteSubscriber, false);
        offer(m_menus.mnuMoveSubscriber, false);
        if (!m_control)
            return;
        QString server;
        qint16 type = 0;
        if (!routine.step([&] {
                server = fieldText(QStringLiteral("HomeServer"));
                type = static_cast<qint16>(programState().rsSubscribers.fields()
                                               .item(QStringLiteral("SubscriberType")).value().toInt());
            }))
            return;

        tSupportInformation support;
        support.strTalvoServer = server;
        support.nObjectType = objecttypeSubscriber;
        support.nActionToPerform = actionDelete;
        // The answer is preset to errorCantConnect, so an isSupported call that fails counts as
        // not supported.
        qint16 answer = errorCantConnect;
        routine.step([&] { answer = m_control->isSupported(support); });
        // For example, a type-3 row stays undeletable even when the control answers errorNone.
        const bool deletable = answer == errorNone && type != dominoSubscriber && type != pellanSubscriber;
        offer(m_menus.mnuDeleteSubscriber, deletable);
        offered = deletable;

        if (type == fullSubscriber || type == amisSubscriber) {
            // Move is asked about with this subscriber's server as the source of the move.
            support.nActionToPerform = actionmove;
            support.fSourceSystemForMove = true;
            answer = errorCantConnect;
            routine.step([&] { answer = m_control->isSupported(support); });
            // The answer is a set of bits. A connection failure names the server in the status
            // line. A share failure, or any failure that is not plain lack of support, shows
            // shareMessage. Plain lack of support shows nothing.
            if (answer == errorNone) {
                offer(m_menus.mnuMoveSubscriber, true);
                offered = true;
            } else if (answer & errorCantConnect) {
                m_status.setStatus(myLoadString(unableToConnect) + server + QStringLiteral(".  ")
                                       + myLoadString(seeRequirements),
                                   shareMessageSeconds);
            } else if (!(answer & errorDoesNotSupport) || (answer & errorStreamFilesShareMissing)
                       || (answer & errorStreamFilesShareCantChange)) {
                m_status.setStatus(shareMessage, shareMessageSeconds);
            }
        }

        // The captions follow the grid's selection rather than the single current row: two or more
        // selected rows switch both items to their plural texts.
        const bool several = m_grid.selectedRowCount() > 1;
        m_menus.mnuMoveSubscriber.setText(myLoadString(several ? moveSubscribers : moveSubscriber));
        m_menus.mnuDeleteSubscriber.setText(myLoadString(several ? deleteSubscribers : deleteSubscriber));
    });
    return offered;
}

void SubscriberActions::mnuMoveSubscriber_Click()
{
    run({actionmove, "mnuMoveSubscriber_Click", 1208, "Moving multiple subscribers(",
         " selected for moving from Talvo server: ", " selected for moving.", 1125, true});
}

void SubscriberActions::mnuDeleteSubscriber_Click()
{
    run({actionDelete, "mnuDeleteSubscriber_Click", 1207, "Deleting multiple subscribers(",
         " selected for deletion from Talvo server: ", " selected for deletion.", 1116, false});
}

void SubscriberActions::run(const Command& command)
{
    // Without a control nothing happens. With one row selected, or none, the command acts on the
    // recordset's current row.
    if (!m_control)
        return;
    const int selected = m_grid.selectedRowCount();
    if (selected > 1)
        runForSeveral(command, selected);
    else
        runForOne(command);
}

void SubscriberActions::runForOne(const Command& command)
{
    // For example, the move command is tagged "[frmMain]mnuMoveSubscriber_Click".
    const QString commandTag = QStringLiteral("[frmMain]") + QLatin1String(command.routine);
    Routine routine(commandTag, ErrorForm::Bounded);
    routine.run([&] {
        QString alias, objectId, server, directoryId;
        if (!routine.step([&] {
                alias = fieldText(QStringLiteral("Alias"));
                objectId = fieldText(QStringLiteral("SubscriberObjectId"));
                server = fieldText(QStringLiteral("HomeServer"));
                directoryId = fieldText(QStringLiteral("DirectoryId"));
            }))
            return;
        routine.log().log(QStringLiteral("Subscriber ") + alias + QLatin1Char(' ') + objectId
                              + QLatin1String(command.oneLog) + server,
                          LogLevel::Info, commandTag);
        // The language is set before every wizard, so the wizard uses the program's current
        // language id.
        m_control->setLanguage(nLanguageId());

        QVariant result;
        // If the wizard step fails, the failure box is shown and the tidying, refresh and report
        // are skipped.
        if (!routine.step([&] {
                result = m_control->executeWizard(command.action, server, objectId, objecttypeSubscriber, directoryId);
            })) {
            tellWizardFailed();
            return;
        }
        // The result is lower-cased before it is compared with canceled. A canceled wizard returns
        // without tidying, refreshing or offering a report.
        if (result.toString().toLower() == _TalvoObjectControl::canceled)
            return;
        const qint16 failed = tellFailures(commandTag);
        // The global row is deleted only when the wizard reports no failure for this one
        // subscriber.
        if (failed == 0)
            routine.step([&] { deleteGlobalSubscriber(objectId, programState().connTalvo); });
        // The grid is refreshed after the deletion step.
        routine.step([&] { m_refreshGrid(); });
        // The alias becomes part of the report file's name.
        routine.step([&] { offerReport(command, m_control->getFormattedReport().toString(), alias); });
        // A subscriber that was not moved stays listed where it was.
        if (command.replicationWarning && failed == 0)
            routine.step([&] { tellAboutReplication(alias, server); });
    });
}

void SubscriberActions::runForSeveral(const Command& command, int selected)
{
    const QString commandTag = QStringLiteral("[frmMain]") + QLatin1String(command.routine);
    Routine routine(commandTag, ErrorForm::Bounded);
    routine.run([&] {
        frmSplash& progress = splash();
        // For example, three selected rows show "3" followed by the command's splash text, and the
        // progress bar runs from 1 to 3.
        progress.splashOn(QString::number(selected) + myLoadString(command.splashText));
        progress.setMaxProgress(selected);
        QString server;
        // The home server is read from the recordset's current row only, and every selected
        // subscriber is handed to the wizard with that server.
        routine.step([&] { server = fieldText(QStringLiteral("HomeServer")); });
        routine.log().log(QLatin1String(command.severalLog) + QString::number(selected)
                              + QStringLiteral(") from Talvo server: ") + server,
                          LogLevel::Info, commandTag);

        const SubscriberGridModel& model = m_grid.model();
        // The column indexes are looked up by name once, before the loop over the rows.
        const int idColumn = model.columnIndex(QStringLiteral("SubscriberObjectId"));
        const int directoryColumn = model.columnIndex(QStringLiteral("DirectoryId"));
        const int aliasColumn = model.columnIndex(QStringLiteral("Alias"));
        QStringList objectIds, directoryIds;
        QList<qint32> objectTypes;
        const QList<int> rows = m_grid.selectedRows();
        for (int i = 0; i < rows.size(); ++i) {
            // Each row is a step of its own and moves the progress bar to its 1-based position.
            routine.step([&] {
                progress.setCurrentProgress(i + 1);
                const auto cell = [&](int column) { return model.data(model.index(rows.at(i), column)).toString(); };
                objectIds.append(cell(idColumn));
                // The three lists grow in parallel, one entry per row, in the form
                // executeWizardMultiple takes them.
                objectTypes.append(objecttypeSubscriber);
                directoryIds.append(cell(directoryColumn));
                routine.log().log(QStringLiteral("Subscriber ") + cell(aliasColumn) + QLatin1Char(' ')
                                      + objectIds.last() + QLatin1String(command.rowLog),
                                  LogLevel::Info, commandTag);
            });
        }
        progress.splashOff();
        m_control->setLanguage(nLanguageId());

        QVariant result;
        if (!routine.step([&] {
                result = m_control->executeWizardMultiple(command.action, server, objectIds, objectTypes, directoryIds);
            })) {
            tellWizardFailed();
            return;
        }
        if (result.toString().toLower() == _TalvoObjectControl::canceled)
            return;
        const qint16 failed = tellFailures(commandTag);
        // The control counts the subscribers up to the first it could not process: those are done.
        const qsizetype processed = std::min<qsizetype>(m_control->objectsProcessed(), objectIds.size());
        for (qsizetype i = 0; i < processed; ++i)
            routine.step([&] { deleteGlobalSubscriber(objectIds.at(i), programState().connTalvo); });
        routine.step([&] { m_refreshGrid(); });
        // An empty name part is passed because no single alias names this report.
        routine.step([&] { offerReport(command, m_control->getFormattedReportMultiple().toString(), QString()); });
        // The warning appears when at least one subscriber did not fail. For example, 1 failure
        // among 3 subscribers still warns.
        if (command.replicationWarning && failed < objectIds.size())
            routine.step([&] { tellAboutReplication(QStringLiteral("The moved subscribers"), server); });
    });
    // Also when the error bound ended the gathering of the rows.
    splash().splashOff();
}

qint16 SubscriberActions::tellFailures(const QString& commandTag)
{
    // A zero or negative count is returned as 0 and shows no message.
    const qint16 failed = m_control->FailedCount();
    if (failed <= 0)
        return 0;
    // Their global rows stay until the next replication puts the lists right.
    oLog().log(QStringLiteral("%1 subscriber(s) could not be processed; their global rows are kept.").arg(failed),
               LogLevel::Warning, commandTag);
    platform::MessageBoxRequest request;
    request.text = QStringLiteral("%1 of the subscribers could not be processed. See the report and the log file.")
                       .arg(failed);
    request.title = Module::name();
    request.icon = platform::MessageIcon::Exclamation;
    platform::MessageBoxService::ask(request);
    return failed;
}

void SubscriberActions::offerReport(const Command& command, const QString& report, const QString& namePart)
{
    platform::MessageBoxRequest question;
    question.text = myLoadString(command.reportQuestion);
    question.title = myLoadString(viewReportTitle);
    question.buttons = platform::MessageButtons::YesNo;
    // Any answer other than Yes leaves the report unsaved and unopened.
    if (platform::MessageBoxService::ask(question) != platform::MessageAnswer::Yes)
        return;
    const SavedReport saved = saveReport(programState().strReportsFolder, namePart, report);
    // A non-empty failure text means the file was not written. The box names the path and the
    // reason, and raiseFailure then reports it under pathFileAccessError.
    if (!saved.failure.isEmpty()) {
        platform::MessageBoxRequest request;
        request.text = myLoadString(reportNotSaved).arg(saved.path, saved.failure);
        request.title = Module::name();
        request.icon = platform::MessageIcon::Exclamation;
        platform::MessageBoxService::ask(request);
        raiseFailure(pathFileAccessError, QStringLiteral("The report could not be written to %1: %2")
                                              .arg(saved.path, saved.failure));
    }
    openInBrowser(saved.path, true);
}

void SubscriberActions::tellAboutReplication(const QString& subject, const QString& server)
{
    const QString& connected = programState().strCurrentServer;
    // Only a move from the server the program is connected to gets the warning. The server names
    // are compared without regard to case, so SERVER1 matches server1.
    if (server.compare(connected, Qt::CaseInsensitive) != 0)
        return;
    platform::MessageBoxRequest warning;
    // The message is the subject, the numbered text, the connected server and the help pointer on
    // a new line.
    warning.text = subject + myLoadString(notShownUntilReplicated) + connected + QStringLiteral(".\r\n")
                   + myLoadString(seeHelpOnReplication);
    warning.icon = platform::MessageIcon::Exclamation;
    platform::MessageBoxService::ask(warning);
}

} // namespace talvo::rostavia
