/*
 * Creates an agency's server objects one step at a time and records, for each object as soon as it
 * exists, a closure that takes it away again. createAgency runs the steps in dependency order:
 * classes of service first, templates bound to them, lists bound to the templates, and last the
 * Agency row and its ranges. beginStep stores the name of the object each step makes in m_object,
 * so a Failure caught in createAgency can say which object failed; on failure takeAwayWhatWasMade
 * runs the recorded closures newest first and reports what stayed.
 */
#include "rostavia/agencies/AgencyCreation.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "platform/database/Command.h"
#include "platform/database/Recordset.h"
#include "rostavia/agencies/AgencyDatabase.h"
#include "rostavia/agencies/AgencyMessages.h"
#include "common/database/ProcedureCommand.h"

namespace talvo::rostavia {
namespace {

// Ids of strings loaded with myLoadString; the ones ending in Object take an alias or name through
// arg and become the step names in failure messages.
constexpr int creatingClassesOfService = 1201;
constexpr int creatingTemplates = 1202;
constexpr int creatingClientList = 1203;
constexpr int creatingAgencyRecord = 1204;
constexpr int creatingAdminList = 1209;
constexpr int createNewAgencyTitle = 1191;
constexpr int agencyNotCreated = 1331;
constexpr int makingFailed = 1332;
constexpr int nothingLeft = 1333;
constexpr int partsLeft = 1334;
constexpr int createdUnconfirmed = 1335;
constexpr int noDefaultClass = 1343;
constexpr int nameTaken = 1344;
constexpr int agencyNameTaken = 1345;
constexpr int templateWithoutHandler = 1347;
constexpr int classOfServiceObject = 1360;
constexpr int templateObject = 1361;
constexpr int listObject = 1362;
constexpr int agencyObject = 1363;
constexpr int rangeObject = 1364;
constexpr int agencyRangesObject = 1365;

// Aliases of the server rows from which each new class of service and template are made.
const QString defaultClassOfService = QStringLiteral("defaultsubscriber");
const QString defaultTemplate = QStringLiteral("defaulttemplate");

// Columns of the new class of service that are not copied from the default one; the
// names are compared as they are written.
const QStringList ownClassOfServiceColumns = {QStringLiteral("CosObjectId"), QStringLiteral("Alias"),
                                              QStringLiteral("TextName"),    QStringLiteral("Uid"),
                                              QStringLiteral("Undeletable"), QStringLiteral("ListInDirectoryStatus")};

// A client-side static cursor over the class of service with the given alias; ReadOnly to read
// values from, Optimistic to add a row through.
db::Recordset classesOfService(const db::Connection& conn, const QString& alias, db::LockType lockType)
{
    db::Recordset rs;
    rs.setCursorLocation(db::CursorLocation::Client);
    rs.open(QStringLiteral("SELECT * FROM vw_Cos WHERE Alias = ?"), conn, db::CursorType::Static, lockType, {alias});
    return rs;
}

} // namespace

// m_conn is declared before m_lists, so it copies conn before m_lists moves from it; reordering
// these members would hand m_conn a connection that has already been moved from.
AgencyCreation::AgencyCreation(db::Connection conn, StatusLine statusLine)
    : m_conn(conn), m_statusLine(std::move(statusLine)), m_lists(std::move(conn))
{
}

AgencyCreationOutcome AgencyCreation::createAgency(const QString& name, const PendingRanges& ranges)
{
    AgencyCreationOutcome outcome;
    QString adminCos, clientCos, adminTemplate, clientTemplate, adminList, clientList;
    Routine routine(agencyTag(QStringLiteral("createAgency")), ErrorForm::BoundedWithStep);
    routine.run([&] {
        // All steps share one try: the first Failure skips the rest, and the ids of steps not
        // reached stay empty in the log line below.
        try {
            beginStep(myLoadString(agencyObject).arg(name));
            if (!isAgencyNameUnique(m_conn, name))
                refuse(myLoadString(agencyNameTaken).arg(name));

            m_statusLine(myLoadString(creatingClassesOfService));
            // Classes come first because each template is bound to its class's id, each list to
            // its template's id, and the Agency row to all four.
            adminCos = createCOS(name, adminSide);
            clientCos = createCOS(name, clientSide);
            m_statusLine(myLoadString(creatingTemplates));
            adminTemplate = createSubscriberTemplate(name, adminSide, adminCos);
            clientTemplate = createSubscriberTemplate(name, clientSide, clientCos);
            m_statusLine(myLoadString(creatingAdminList));
            adminList = createAgencyList(name, adminSide, adminTemplate);
            m_statusLine(myLoadString(creatingClientList));
            clientList = createAgencyList(name, clientSide, clientTemplate);
            m_statusLine(myLoadString(creatingAgencyRecord));
            createAgencyRecord(name, ranges, adminCos, adminTemplate, clientCos, clientTemplate);
            outcome.created = true;
        } catch (const Failure& failure) {
            // m_object still names the step that was running, as its last beginStep set it.
            outcome.failure = myLoadString(makingFailed).arg(m_object, failure.description());
        }
        routine.log().log(QStringLiteral("Creating Agency: ") + name + QStringLiteral(" Admin COS: ") + adminCos
                              + QStringLiteral(" SubTemplate: ") + adminTemplate + QStringLiteral(" Admin DL: ")
                              + adminList + QStringLiteral(" Client COS: ") + clientCos
                              + QStringLiteral(" SubTemplate: ") + clientTemplate + QStringLiteral(" Client DL: ")
                              + clientList,
                          LogLevel::Info, QString());
        if (!outcome.created) {
            routine.log().log(QStringLiteral("The agency ") + name + QStringLiteral(" was not created: ")
                                  + outcome.failure,
                              LogLevel::Error, routine.tag());
            // Only a failed creation takes anything away; what stays goes into the outcome for the
            // administrator.
            outcome.leftBehind = takeAwayWhatWasMade();
        }
    });
    // Read after the routine whatever happened, so a failed creation still carries the count.
    outcome.unconfirmedDirectoryUpdates = m_lists.unconfirmedDirectoryUpdates();
    return outcome;
}

QString AgencyCreation::createCOS(const QString& name, const QString& side)
{
    const QString alias = agencyAlias(name, side);
    beginStep(myLoadString(classOfServiceObject).arg(alias));
    QString id;
    runStopping(agencyTag(QStringLiteral("createCOS")), [&] {
        // The new class is found again by its alias, which must therefore be its own.
        if (!columnValues(m_conn, QStringLiteral("SELECT 1 FROM vw_Cos WHERE Alias = ?"), {alias}).isEmpty())
            refuse(myLoadString(nameTaken));
        // With no default class there is nothing to copy from, so the step is refused before any
        // row is added.
        db::Recordset source = classesOfService(m_conn, defaultClassOfService, db::LockType::ReadOnly);
        if (source.eof())
            refuse(myLoadString(noDefaultClass));

        // The same query is opened updatable; addNew appends the new row through it, and update
        // writes it once every field is set.
        db::Recordset target = classesOfService(m_conn, defaultClassOfService, db::LockType::Optimistic);
        target.addNew();
        const db::Fields from = source.fields();
        const db::Fields to = target.fields();
        for (int column = 0; column < from.count(); ++column) {
            const db::Field field = from.item(column);
            // Example: Alias, TextName, Undeletable and ListInDirectoryStatus are set just below,
            // while CosObjectId and Uid are neither copied nor set here.
            if (!ownClassOfServiceColumns.contains(field.name()))
                to.item(field.name()).setValue(field.value());
        }
        to.item(QStringLiteral("Alias")).setValue(alias);
        to.item(QStringLiteral("TextName")).setValue(alias);
        to.item(QStringLiteral("Undeletable")).setValue(0);
        to.item(QStringLiteral("ListInDirectoryStatus")).setValue(0);
        target.update();
        target.close();

        // The class is on the server from here on, even when its id cannot be read back.
        const auto readId = [this, alias] {
            return readBackId(m_conn, QStringLiteral("SELECT CosObjectId FROM vw_Cos WHERE Alias = ?"), {alias});
        };
        // The undo is recorded before the id is read and reads the id again when it runs, so a row
        // whose id cannot be read now can still be taken away later.
        made(m_object, [this, readId] {
            deleteRows(m_conn, QStringLiteral("Cos"), QStringLiteral("CosObjectId"), readId());
        });
        id = readId();
    });
    return id;
}

QString AgencyCreation::createSubscriberTemplate(const QString& name, const QString& side, const QString& cosId)
{
    const QString alias = agencyAlias(name, side);
    beginStep(myLoadString(templateObject).arg(alias));
    QString id;
    runStopping(agencyTag(QStringLiteral("createSubscriberTemplate")), [&] {
        db::Command command = procedureCommand(m_conn, QStringLiteral("csp_SubscriberTemplateCreate"));
        command.parameters().item(QStringLiteral("@Alias")).setValue(alias);
        command.parameters().item(QStringLiteral("@templateAlias")).setValue(defaultTemplate);
        db::Recordset result = command.execute();
        // An id is taken only from an open, non-empty result; any other result leaves it empty and
        // refuses the step before an undo is recorded.
        if (result.state() == db::ObjectState::Open && !result.eof())
            id = result.fields().item(QStringLiteral("SubscriberTemplateObjectId")).value().toString();
        if (id.isEmpty())
            refuseMissingId();
        made(m_object, [this, id] {
            deleteRows(m_conn, QStringLiteral("SubscriberTemplate"), QStringLiteral("SubscriberTemplateObjectId"), id);
        });

        // The clients talk to the client conversation; administrators are addressed by name.
        const bool clients = side == clientSide;
        // Example: for the client side the update sets ConversationName to "ConvCVM"; for the
        // administrator side it sets AddressMode to 1.
        const QString sideColumn = clients ? QStringLiteral("ConversationName") : QStringLiteral("AddressMode");
        const QVariant sideValue = clients ? QVariant(QStringLiteral("ConvCVM")) : QVariant(1);
        m_conn.execute(QStringLiteral("UPDATE SubscriberTemplate SET TextName = ?, Undeletable = ?, CosObjectId = ?, "
                                      "ListInDirectory = ?, %1 = ? WHERE SubscriberTemplateObjectId = ?")
                           .arg(sideColumn),
                       {alias + QStringLiteral(" Template"), 0, idValue(cosId), 0, sideValue, id});
    });
    // Runs after the template and its undo exist, so a failure here still takes the template away.
    fixupSubscriberTemplateSubObjects(id, side);
    return id;
}

void AgencyCreation::fixupSubscriberTemplateSubObjects(const QString& templateId, const QString& side)
{
    const QString tag = agencyTag(QStringLiteral("fixupSubscriberTemplateSubObjects"));
    runStopping(tag, [&] {
        const QList<QVariant> indicators = columnValues(
            m_conn, QStringLiteral("SELECT NotificationMWIObjectId FROM NotificationMwi WHERE ParentObjectId = ?"),
            {templateId});
        // A missing indicator row is only logged; when several exist, only the first one returned
        // is deleted.
        if (indicators.isEmpty())
            oLog().log(QStringLiteral("Could not find NotificationMWI object with ParentObjectId = ") + templateId
                           + QStringLiteral(".  This might indicate a problem in the creation of the ") + side
                           + QStringLiteral(" subscriber template."),
                       LogLevel::Error, tag);
        else
            m_conn.execute(QStringLiteral("DELETE FROM NotificationMwi WHERE NotificationMWIObjectId = ?"),
                           {indicators.first()});

        const QList<QVariant> callHandlers = columnValues(
            m_conn,
            QStringLiteral("SELECT CallHandlerObjectId FROM SubscriberTemplate WHERE SubscriberTemplateObjectId = ?"),
            {templateId});
        // A template without a call handler has no parent for its key 0 entry, so the step is
        // refused and the creation is undone.
        if (callHandlers.isEmpty() || callHandlers.first().isNull()) {
            oLog().log(QStringLiteral("Could not find SubscriberTemplate with SubscriberTemplateObjectId = ")
                           + templateId + QStringLiteral(".  There was a problem creating the agency."),
                       LogLevel::Error, tag);
            refuse(myLoadString(templateWithoutHandler));
        }

        // Key 0 of the template's greeting does nothing, and subscribers cannot change that.
        db::Command command = procedureCommand(m_conn, QStringLiteral("sp_ModifyMenuEntry"));
        const db::Parameters parameters = command.parameters();
        parameters.item(QStringLiteral("@Alias")).setValue(QStringLiteral("0"));
        parameters.item(QStringLiteral("@ParentObjectId")).setValue(callHandlers.first());
        parameters.item(QStringLiteral("@Action")).setValue(0);
        // Empty QVariants pass null for the conversation and both destination parameters.
        parameters.item(QStringLiteral("@ConversationName")).setValue(QVariant());
        parameters.item(QStringLiteral("@DestinationObjectId")).setValue(QVariant());
        parameters.item(QStringLiteral("@DestinationObjectIdType")).setValue(QVariant());
        parameters.item(QStringLiteral("@Locked")).setValue(1);
        command.execute();
    });
}

QString AgencyCreation::createAgencyList(const QString& name, const QString& side, const QString& templateId)
{
    beginStep(myLoadString(listObject).arg(agencyAlias(name, side)));
    // The undo for a list is recorded through the callback createAgencyDL is given, each time it
    // reports a list id.
    return m_lists.createAgencyDL(name, side, templateId, [this](const QString& listId) {
        made(m_object, [this, listId] { m_lists.deleteList(listId); });
    });
}

void AgencyCreation::createAgencyRecord(const QString& name, const PendingRanges& ranges, const QString& adminCos,
                                        const QString& adminTemplate, const QString& clientCos,
                                        const QString& clientTemplate)
{
    beginStep(myLoadString(agencyObject).arg(name));
    runStopping(agencyTag(QStringLiteral("createAgencyRecord")), [&] {
        insertAgency(m_conn, {QString(), name, adminCos, adminTemplate, clientCos, clientTemplate});
        // The row is on the server from here on, even when its id cannot be read back.
        const auto readId = [this, name] {
            return readBackId(m_conn, QStringLiteral("SELECT AgencyObjectId FROM Agency WHERE TextName = ?"), {name});
        };
        made(m_object, [this, readId] {
            deleteRows(m_conn, QStringLiteral("Agency"), QStringLiteral("AgencyObjectId"), readId());
        });
        // The agency's id is found by its TextName, which isAgencyNameUnique checked at the start
        // of createAgency.
        const QString agencyId = readId();

        bool rangesMade = false;
        for (const classAgency& range : ranges.ranges()) {
            // Ranges that already have an id and ranges marked for removal are skipped. Example:
            // of A with id "x", B new, and C new but marked Remove, only B is inserted.
            if (!range.ObjectId.isEmpty() || range.Action == RangeAction::Remove)
                continue;
            if (!rangesMade) {
                rangesMade = true;
                // One undo covers all new ranges; it is recorded before the first insert and after
                // the Agency row's undo, so taking away deletes the ranges before the row.
                made(myLoadString(agencyRangesObject).arg(name), [this, agencyId] {
                    deleteRows(m_conn, QStringLiteral("AgencyExtensionRange"), QStringLiteral("AgencyObjectId"), agencyId);
                });
            }
            // Each range is its own step, so a failure names that range's line.
            beginStep(myLoadString(rangeObject).arg(PendingRanges::lineOf(range)));
            insertExtensionRange(m_conn, agencyId, range);
        }
    });
}

void AgencyCreation::made(const QString& object, std::function<void()> takeAway)
{
    // Entries are only appended, so their order is creation order, which takeAwayWhatWasMade walks
    // backwards.
    m_made.push_back({object, std::move(takeAway)});
}

QStringList AgencyCreation::takeAwayWhatWasMade()
{
    QStringList staying;
    Routine routine(agencyTag(QStringLiteral("undoAgencyCreation")), ErrorForm::Unbounded);
    routine.run([&] {
        // Each takeaway runs as its own step, so one that fails does not stop the rest.
        for (auto object = m_made.rbegin(); object != m_made.rend(); ++object)
            if (!routine.step(object->takeAway))
                staying.prepend(object->object);
    });
    // Cleared so that a later call has nothing left to take away.
    m_made.clear();
    return staying;
}

void reportAgencyCreation(const AgencyCreationOutcome& outcome, const QString& name)
{
    const QString title = myLoadString(createNewAgencyTitle);
    // A failure names the agency and the failed step, then either what stayed, joined with ", ",
    // or that nothing stayed; a created agency is reported only when some directory updates were
    // unconfirmed.
    if (!outcome.created)
        tellAdministrator(myLoadString(agencyNotCreated).arg(name) + paragraphBreak + outcome.failure
                              + paragraphBreak
                              + (outcome.leftBehind.isEmpty()
                                     ? myLoadString(nothingLeft)
                                     : myLoadString(partsLeft).arg(outcome.leftBehind.join(QStringLiteral(", ")))),
                          title, platform::MessageIcon::Critical);
    else if (outcome.unconfirmedDirectoryUpdates > 0)
        tellAdministrator(myLoadString(createdUnconfirmed).arg(name).arg(outcome.unconfirmedDirectoryUpdates), title,
                          platform::MessageIcon::Exclamation);
}

} // namespace talvo::rostavia
