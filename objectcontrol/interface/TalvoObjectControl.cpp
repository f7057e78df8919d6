/*
 * Implements the control the host drives. Each wizard call checks the host's request and claims
 * the single run slot in the control globals. It then makes a new WizardRun that inherits the
 * previous run's report, runs the move or delete start routine under a failure guard, publishes
 * the failure count, frees the slot and emits Complete. The report getters read the run kept in
 * m_run and transform its XML with a style sheet from the module's folder, chosen by that run's
 * action. isSupported screens the server name before handing the check to internalisSupported, and
 * setLanguage re-runs the caption loaders of the control's open forms.
 */
#include "objectcontrol/interface/TalvoObjectControl.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/CaptionLoader.h"
#include "common/localize/Localize.h"
#include "common/module/Module.h"
#include "common/splash/frmSplash.h"
#include "objectcontrol/interface/ControlGlobals.h"
#include "objectcontrol/interface/PreDeleteScript.h"
#include "objectcontrol/interface/SupportCheck.h"
#include "objectcontrol/wizard/ActionTexts.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "objectcontrol/wizard/WizardStarts.h"
#include "platform/database/Guid.h"
#include "platform/database/ServerDirectory.h"
#include "platform/xml/XmlDocument.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QWidget>

namespace talvo::objectcontrol {
namespace {

using namespace MarroTVC;

const QString controlTag = QStringLiteral("[TalvoObjectControl]");
const QString alreadyRunning =
    QStringLiteral("The wizard is already running.  Only one copy of the wizard can be run at a time.");

// Error numbers of an assignment to a property that may not be set.
constexpr int setNotSupportedAtRunTime = 382;

// The control's splash: the program's name from the control's own table over a status
// line that stays empty until a wizard gives it one.
constexpr SplashTexts controlSplashTexts{1250, std::nullopt};

// The log's routine tag is the control prefix with the routine name appended directly, e.g.
// "[TalvoObjectControl]executeWizard".
QString tag(const char* routine)
{
    return controlTag + QLatin1String(routine);
}

// Gives the empty text for an index outside the list, so a log line never reads past the names;
// index 5 of a three-name list gives "".
QString nameIn(const QStringList& names, qint32 index)
{
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

// An object id in one of the forms the servers write a GUID in; a directory id may
// also be the 32 digits alone.
bool isIdText(const QString& text)
{
    // Any form canonicalGuidText recognises is accepted first; the bare form is tried only when
    // that fails.
    if (db::canonicalGuidText(text))
        return true;
    // The pattern is anchored at both ends and built once, so text with anything besides exactly
    // 32 hex digits does not match.
    static const QRegularExpression bareDigits(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return bareDigits.match(text).hasMatch();
}

// What a host asks a run for.
struct RunRequest {
    enumWizardActions action;
    QString server;
    QStringList objectIds;
    // Only the number of object types the host passed; it must equal the number of ids.
    qsizetype objectTypeCount;
    // None when the host passed no directory ids, which skips both the length check and the form
    // check for them.
    std::optional<QStringList> directoryIds;
};

// Always returns false, so a check can return its result directly.
bool refuse(const QString& reason, const QString& routineTag)
{
    oLog().log(QStringLiteral("Refused: ") + reason, LogLevel::Error, routineTag);
    return false;
}

// The host's input goes into statements, paths, command lines and the log: a request
// that is not of the expected form is refused before anything touches a server.
bool requestIsValid(const RunRequest& request, const QString& routineTag)
{
    // Any value of the action enumeration other than move, delete and copy is refused here.
    if (request.action != actionmove && request.action != actionDelete && request.action != actionCopy)
        return refuse(QStringLiteral("%1 is no action of the wizard.").arg(request.action), routineTag);
    if (!db::ServerDirectory::isValidServerName(request.server))
        return refuse(QStringLiteral("\"%1\" is no server name.").arg(request.server), routineTag);
    // The single-object call passes a count of 1 and a one-element directory list, so it always
    // meets this test.
    if (request.objectTypeCount != request.objectIds.size()
        || (request.directoryIds && request.directoryIds->size() != request.objectIds.size()))
        return refuse(QStringLiteral("the lists of object ids, object types and directory ids differ in length."),
                      routineTag);
    for (const QString& id : request.objectIds)
        if (!db::canonicalGuidText(id))
            return refuse(QStringLiteral("\"%1\" is no object id.").arg(id), routineTag);
    // An empty directory id is allowed and skips the form check; only non-empty entries must be id
    // text.
    for (const QString& id : request.directoryIds.value_or(QStringList()))
        if (!id.isEmpty() && !isIdText(id))
            return refuse(QStringLiteral("\"%1\" is no directory id.").arg(id), routineTag);
    return true;
}

void endOnFailure(WizardRun& run, int number, const QString& description, const QString& routineTag)
{
    oLog().log(QStringLiteral("The wizard ended on a failure: Err.Number = ") + QString::number(number)
                   + QStringLiteral(" Err.Description = ") + description,
               LogLevel::Error, routineTag);
    // Marking the run cancelled is what makes executeWizard return canceled.
    run.cancelled = true;
}

// Runs a start routine; whatever fails in it ends the run as cancelled, never as done.
void runStart(WizardRun& run, const std::function<void()>& start, const QString& routineTag)
{
    // Failure is caught before std::exception so its own number and description reach the log; any
    // other kind of exception leaves this function.
    try {
        start();
    } catch (const Failure& failure) {
        endOnFailure(run, failure.number(), failure.description(), routineTag);
    } catch (const std::exception& failure) {
        endOnFailure(run, unspecifiedFailureNumber, QString::fromLocal8Bit(failure.what()), routineTag);
    }
}

// The host takes the first objects of the run up to this count as done and tidies up
// after them: none from the first that failed on.
qint16 processedWithoutFailure(const WizardRun& run)
{
    if (run.failedObjects.isEmpty())
        return run.processedObjects;
    // The lowest failed key bounds the count; e.g. 5 processed with the first failure at key 2
    // gives 2.
    return static_cast<qint16>(std::min<int>(run.processedObjects, run.failedObjects.firstKey()));
}

// The report style sheets beside the control, by the last action.
QString styleSheetFor(enumWizardActions action, bool multiple)
{
    // E.g. a multiple delete gives "generateDeletedObjectReportMultiple.xsl".
    const QString suffix = multiple ? QStringLiteral("Multiple.xsl") : QStringLiteral(".xsl");
    switch (action) {
    case actionmove:
        return QStringLiteral("generateMoveObjectReport") + suffix;
    case actionDelete:
        return QStringLiteral("generateDeletedObjectReport") + suffix;
    case actionCopy:
        break;
    }
    // Copy, and any value the switch does not return for, raises, so the report getters fail for
    // such a run.
    raiseFailure(unspecifiedFailureNumber, QStringLiteral("No report is made for action %1").arg(action));
}

} // namespace

TalvoObjectControl::TalvoObjectControl(QObject* parent) : QObject(parent)
{
    // The order matters: the globals are set up before the splash texts and the log formatter are
    // installed.
    if (oLog().DebugMode())
        oLog().log(QStringLiteral("Debug Mode"), LogLevel::Info, tag("UserControl_Initialize"));
    initGlobalVariables();
    setSplashTexts(controlSplashTexts);
    oLog().setItemFormatter(contextItemText);
}

TalvoObjectControl::~TalvoObjectControl() = default;

MarroTVC::enumWizardActions TalvoObjectControl::lastAction() const
{
    // Before any run the move style sheet is chosen.
    return m_run ? m_run->action() : actionmove;
}

bool TalvoObjectControl::beginRun(const QString& routineTag)
{
    ControlGlobals& globals = controlGlobals();
    // The flag lives in the shared control globals, not in this object, and is set again only by
    // endRun.
    if (globals.fWizardRunning) {
        oLog().log(alreadyRunning, LogLevel::Warning, routineTag);
        return false;
    }
    globals.fWizardRunning = true;
    // Nothing of the last run's outcome may be read as this one's.
    globals.nFailedCount = 0;
    // The host reads objectsProcessed after Complete; zeroing it here keeps a refused or failed
    // start from reporting the previous count.
    m_processed = 0;
    return true;
}

WizardRun& TalvoObjectControl::newRun(enumWizardActions action, bool multipleObjects)
{
    // Until the new run has processed an object, the last run's report is the one to hand out.
    std::shared_ptr<xml::XmlDocument> lastReport = m_run ? m_run->reportDocument : nullptr;
    m_run = std::make_shared<WizardRun>(action, multipleObjects);
    m_run->reportDocument = std::move(lastReport);
    return *m_run;
}

void TalvoObjectControl::endRun(const WizardRun& run)
{
    ControlGlobals& globals = controlGlobals();
    // FailedCount reads this value, so it changes only when a run ends.
    globals.nFailedCount = static_cast<qint16>(run.failedObjects.size());
    globals.fWizardRunning = false;
}

QVariant TalvoObjectControl::executeWizard(enumWizardActions ActionToPerform, const QString& SourceSystem,
                                           const QString& ObjectId, enumObjectType ObjectType,
                                           const QString& DirectoryId)
{
    const QString routineTag = tag("executeWizard");
    // A request that fails the checks returns canceled without claiming the run slot and without
    // emitting Complete.
    if (!requestIsValid({ActionToPerform, SourceSystem, {ObjectId}, 1, QStringList{DirectoryId}}, routineTag))
        return canceled;
    if (!beginRun(routineTag))
        return {};
    ControlGlobals& globals = controlGlobals();
    WizardRun& run = newRun(ActionToPerform, false);
    InitalizeLanguages();
    oLog().log(QStringLiteral("ActionToPerform: ") + nameIn(globals.actionNames, ActionToPerform)
                   + QStringLiteral(" SourceSystem: ") + SourceSystem + QStringLiteral(" ObjectId: ") + ObjectId
                   + QStringLiteral(" ObjectType: ") + nameIn(globals.objectTypeNames, ObjectType),
               LogLevel::Info, routineTag);
    // The stored procedures for the source server are applied before the start routine, which
    // relies on them.
    applySproc(SourceSystem);

    const WizardStarts& starts = wizardStarts();
    if (ActionToPerform == actionmove)
        runStart(run, [&] { starts.startMoveObjectWizard(run, SourceSystem, ObjectId, ObjectType, DirectoryId); },
                 routineTag);
    else if (ActionToPerform == actionDelete)
        runStart(run, [&] { starts.startDeleteObjectWizard(run, SourceSystem, ObjectId, ObjectType, DirectoryId); },
                 routineTag);

    // The result is read before endRun so it reflects this run; Complete follows endRun, so a
    // handler may begin the next run at once.
    const QVariant result = run.cancelled ? QVariant(canceled) : QVariant();
    endRun(run);
    emit Complete();
    return result;
}

QVariant TalvoObjectControl::executeWizardMultiple(enumWizardActions ActionToPerform, const QString& SourceSystem,
                                                   const QStringList& ObjectId, const QList<qint32>& ObjectType,
                                                   const std::optional<QStringList>& DirectoryId)
{
    const QString routineTag = tag("executeWizardMultiple");
    QVariant result;
    // Unlike the single-object call, the whole body runs inside a Routine, so a failure outside
    // the start routine is handled by the routine rather than reaching the host.
    Routine routine(routineTag, ErrorForm::BoundedWithStep);
    routine.run([&] {
        if (!requestIsValid({ActionToPerform, SourceSystem, ObjectId, ObjectType.size(), DirectoryId}, routineTag)) {
            result = canceled;
            return;
        }
        if (!beginRun(routineTag))
            return;
        ControlGlobals& globals = controlGlobals();
        WizardRun& run = newRun(ActionToPerform, true);
        // Language setup and applySproc run as steps, so their failures go to the routine's
        // handler.
        routine.step([] { InitalizeLanguages(); });
        oLog().log(QStringLiteral("ActionToPerform: ") + nameIn(globals.actionNames, ActionToPerform)
                       + QStringLiteral(" SourceSystem: ") + SourceSystem + QStringLiteral(" Number of Objects: ")
                       + QString::number(ObjectId.size()),
                   LogLevel::Info, QString());
        routine.step([&] { applySproc(SourceSystem); });

        const WizardStarts& starts = wizardStarts();
        if (ActionToPerform == actionmove)
            runStart(run,
                     [&] { starts.startMoveObjectWizardMultiple(run, SourceSystem, ObjectId, ObjectType, DirectoryId); },
                     routineTag);
        else if (ActionToPerform == actionDelete)
            runStart(
                run, [&] { starts.startDeleteObjectWizardMultiple(run, SourceSystem, ObjectId, ObjectType, DirectoryId); },
                routineTag);

        // Once the operation has started, a cancel is not reported as canceled; the host learns
        // the outcome from objectsProcessed and FailedCount instead.
        if (run.cancelled && !run.operationStarted)
            result = canceled;
        // Set before endRun and Complete, so a Complete handler reads this run's count; it is 0
        // when nothing started.
        objectsProcessed(run.operationStarted ? processedWithoutFailure(run) : qint16(0));
        endRun(run);
        emit Complete();
    });
    return result;
}

QString TalvoObjectControl::transformReport(const QString& styleSheet)
{
    xml::XmlDocument sheet;
    // The style sheet is loaded from the module's folder by file name, and the transform reads
    // getRawReport, which never returns null.
    sheet.load(QDir(Module::folder()).filePath(styleSheet));
    return getRawReport()->transformNode(sheet);
}

QVariant TalvoObjectControl::getFormattedReport(const QString&)
{
    QVariant report;
    Routine routine(tag("getFormattedReport"), ErrorForm::BoundedWithStep);
    // The report is the run's current document as it is; unlike the multiple getter, nothing is
    // assembled first.
    routine.run([&] { routine.step([&] { report = transformReport(styleSheetFor(lastAction(), false)); }); });
    return report;
}

QVariant TalvoObjectControl::getFormattedReportMultiple(const QString&)
{
    QVariant report;
    Routine routine(tag("getFormattedReportMultiple"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        routine.step([&] {
            // Chosen before the m_run check, so an action without a report raises even when a run
            // exists.
            const QString styleSheet = styleSheetFor(lastAction(), true);
            if (!m_run)
                return;
            WizardRun& run = *m_run;
            auto combined = std::make_shared<xml::XmlDocument>();
            xml::XmlNode root = combined->createRoot(run.isMove() ? QStringLiteral("MoveObjects")
                                                                  : QStringLiteral("DeleteObjects"));
            // Bounded by both counts, so a run that stopped early or has fewer records never reads
            // past its records.
            const qsizetype processed = std::min<qsizetype>(run.processedObjects, run.objectRecords.size());
            for (qsizetype i = 0; i < processed; ++i) {
                const auto objectReport = run.objectRecords.at(i).value(WizardKeys::xmldocReport);
                if (objectReport)
                    root.appendCopy(objectReport->documentElement());
                else
                    routine.log().log(QStringLiteral("Object %1 of the run has no report.").arg(i + 1),
                                      LogLevel::Warning, routine.tag());
            }
            // Replaces the run's report, so later getRawReport and getFormattedReport calls return
            // this combined document.
            run.reportDocument = combined;
            report = transformReport(styleSheet);
        });
    });
    return report;
}

std::shared_ptr<xml::XmlDocument> TalvoObjectControl::getRawReport()
{
    // None before the first run has processed an object.
    if (!m_run)
        return std::make_shared<xml::XmlDocument>();
    // Created on first request and kept, so later calls share the same document.
    if (!m_run->reportDocument)
        m_run->reportDocument = std::make_shared<xml::XmlDocument>();
    return m_run->reportDocument;
}

qint16 TalvoObjectControl::isSupported(tSupportInformation& supportInfo)
{
    // A name that is no server name names no server that could be reached.
    if (!db::ServerDirectory::isValidServerName(supportInfo.strTalvoServer)) {
        refuse(QStringLiteral("\"%1\" is no server name.").arg(supportInfo.strTalvoServer), tag("isSupported"));
        // The name is refused before internalisSupported opens any connection.
        return errorCantConnect;
    }
    return internalisSupported(supportInfo);
}

void TalvoObjectControl::setLanguage(qint32 languageId)
{
    // Stored first, so the getter returns the new id even if refreshing the forms fails.
    m_language = languageId;
    setLanguageId(languageId);
    // From here on nothing stops the switch: a window that cannot follow keeps its texts.
    Routine routine(tag("setLanguage"), ErrorForm::Unbounded, Tracing::Untraced);
    routine.run([&] {
        routine.step([] { InitalizeLanguages(); });
        const QString loaderSuffix = QStringLiteral("_Auto_Init");
        // Each form is refreshed in its own step, so a failure on one form does not skip the rest.
        for (QWidget* form : QApplication::topLevelWidgets()) {
            routine.step([&] {
                // Only the control's own forms have caption loaders of this name.
                if (!hasCaptionLoader(*form, loaderSuffix))
                    return;
                setFormFonts(form);
                runCaptionLoader(*form, loaderSuffix);
                // Repaints every child widget so the new captions and fonts show.
                for (QWidget* control : form->findChildren<QWidget*>())
                    control->update();
            });
        }
    });
}

qint16 TalvoObjectControl::FailedCount() const
{
    return controlGlobals().nFailedCount;
}

void TalvoObjectControl::FailedCount(qint16)
{
    // The count is read-only for the host: any assignment raises error 382.
    raiseFailure(setNotSupportedAtRunTime, QStringLiteral("Set not supported at runtime."));
}

} // namespace talvo::objectcontrol
