/*
 * Builds the XML report of one processed object from a wizard run's context and its source and
 * destination connections. The constructor makes the root with Title, StartTime and EndTime.
 * appendWizardData then adds a SourceSystem element and, for a move, a DestinationSystem element;
 * appendDecisions fills each with one Data element per decision the context holds, and
 * appendDecision writes that element. appendChanges groups the changed objects by operation and
 * copies the matching source Data element into each group, so it must run after appendWizardData.
 * generateDeleteObjectReport calls these steps in that order for a delete.
 */
#include "objectcontrol/wizard/ReportDocument.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "objectcontrol/interface/ControlGlobals.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/ActionTexts.h"
#include "objectcontrol/wizard/WizardRun.h"

#include <QLocale>

namespace talvo::objectcontrol {
namespace {

using namespace MarroTVC;
using K = WizardKeys;

// What a report says of one kind of decision. Owner and recipient name their own
// action; the others show the decision's.
struct DecisionKind {
    // The context key that holds the decision; its name becomes the VarName attribute, which
    // appendChanges matches against.
    const ContextKey<classTVC>& key;
    int title;
    // textOf turns 0 into an empty VarDescription rather than loading a string.
    int description; // 0 for none
    // When this is nonzero, appendDecision writes the decision's own name, type and id with this
    // action text, and varAction is used as well.
    int ownAction;   // 0 for the decision's own action
    const char* varAction;
};

// Appended only on the source side of a subscriber, and ahead of sourceKinds.
const DecisionKind handOverKinds[] = {
    {K::SourceSystem_Owner, 1214, 1218, 1215, "NewOwner"},
    {K::SourceSystem_Recipient, 1216, 1219, 1217, "NewRecipient"},
};

// Source-side decisions for every object type. Their order here is the order of the Data elements
// under SourceSystem.
const DecisionKind sourceKinds[] = {
    {K::SourceSystem_CallerInput, 1220, 1221, 0, nullptr},
    {K::SourceSystem_AfterMessage, 1222, 1223, 0, nullptr},
    {K::SourceSystem_AfterGreeting, 1224, 1225, 0, nullptr},
    {K::SourceSystem_SubscriberExit, 1226, 1227, 0, nullptr},
    {K::SourceSystem_DirectoryHandler, 1228, 1229, 0, nullptr},
};

// Destination-side decisions. None has a description, so their VarDescription is always empty.
const DecisionKind destinationKinds[] = {
    {K::DestinationSystem_CallerInput, 1220, 0, 0, nullptr},
    {K::DestinationSystem_AfterMessage, 1222, 0, 0, nullptr},
    {K::DestinationSystem_AfterGreeting, 1224, 0, 0, nullptr},
    {K::DestinationSystem_SubscriberExit, 1226, 0, 0, nullptr},
    {K::DestinationSystem_COS, 1232, 0, 0, nullptr},
    {K::DestinationSystem_Schedule, 1233, 0, 0, nullptr},
};

// The source decision behind each operation of a changed object.
const ContextKey<classTVC>* decisionOfOperation(qint32 operation)
{
    // Operations that have no source decision return nullptr. appendChanges then gives that
    // Operation element neither a VarName nor a copied Data element.
    switch (operation) {
    case operation_ChangeOwner:
        return &K::SourceSystem_Owner;
    case operation_ChangeAfterMessageAction:
        return &K::SourceSystem_AfterMessage;
    case operation_ChangeDestinationCallerInput:
        return &K::SourceSystem_CallerInput;
    case operation_ChangeDestinationAfterGreeting:
        return &K::SourceSystem_AfterGreeting;
    case operation_ChangeRecipient:
        return &K::SourceSystem_Recipient;
    case operation_ChangeSubExit:
        return &K::SourceSystem_SubscriberExit;
    case operation_ChangeDirectoryHandlerExit:
        return &K::SourceSystem_DirectoryHandler;
    default:
        return nullptr;
    }
}

QString timeText(const QDateTime& moment)
{
    // An unset or invalid moment gives an empty attribute. Otherwise the time is written in the
    // default locale's short format.
    return moment.isValid() ? QLocale().toString(moment, QLocale::ShortFormat) : QString();
}

QString textOf(int stringNumber)
{
    // String number 0 means no text, so nothing is loaded.
    return stringNumber == 0 ? QString() : myLoadString(stringNumber);
}

// The Data element of one decision filed on a server's side (connection and name).
void appendDecision(xml::XmlNode& server, const DecisionKind& kind, const classTVC& decision,
                    const QString& serverName, const db::Connection& connection, const QString& destinationServer)
{
    Routine routine(QStringLiteral("[mdlGenericObject]createActionNode"), ErrorForm::Bounded, Tracing::Untraced);
    routine.run([&] {
        // Each call appends exactly one Data element, even when the custom action matches no case
        // below.
        xml::XmlNode data = server.appendChild(QStringLiteral("Data"));
        data.setAttribute(QStringLiteral("VarName"), kind.key.name());
        data.setAttribute(QStringLiteral("VarText"), textOf(kind.title));
        data.setAttribute(QStringLiteral("VarDescription"), textOf(kind.description));
        // Hand-over kinds: the decision is itself the new owner or recipient. Its link is built on
        // this side's server, and the action text and VarAction come from the table rather than
        // from the decision.
        if (kind.ownAction != 0) {
            data.setAttribute(QStringLiteral("Name"), decision.strName);
            data.setAttribute(QStringLiteral("ObjectIdType"), objectTypeName(decision.nObjectType));
            data.setAttribute(QStringLiteral("ObjectID"), decision.strObjectId);
            data.setAttribute(QStringLiteral("Action"), textOf(kind.ownAction));
            data.setAttribute(QStringLiteral("VarAction"), QLatin1String(kind.varAction));
            data.setAttribute(QStringLiteral("HREF"), generateHREF(decision.strName, decision.strObjectId, serverName,
                                                                   decision.nObjectType));
            return;
        }
        // The remaining kinds show the decision's custom action. Only send-caller-to and the two
        // use-existing actions add further attributes; any other action leaves just VarName,
        // VarText, VarDescription and Action.
        data.setAttribute(QStringLiteral("Action"), objGlobals().getCustomAction(decision.nCustomAction));
        switch (decision.nCustomAction) {
        case actionSendCallerTo: {
            // When the decision has no name, its conversation is shown instead.
            data.setAttribute(QStringLiteral("Name"),
                              decision.strName.isEmpty() ? decision.strConversation : decision.strName);
            // A subscriber picked as the target stands as its primary call handler: show the subscriber.
            bool primary = false;
            // Only call handlers are checked, using this side's connection.
            if (decision.nObjectType == objecttypeCallHandler)
                routine.step([&] { primary = isPrimaryCallHandler(decision.strObjectId, connection); });
            qint32 type = decision.nObjectType;
            QString id = decision.strObjectId;
            if (primary) {
                type = objecttypeSubscriber;
                // The id is swapped for the parent's object id from the call-handler table. HREF,
                // ObjectIdType and ObjectID all use the swapped type and id, while HREF keeps
                // decision.strName even when Name fell back to the conversation.
                routine.step([&] { id = getParentObjectID(table_CallHandler, decision.strObjectId, connection).objectId; });
            }
            data.setAttribute(QStringLiteral("HREF"), generateHREF(decision.strName, id, serverName, type));
            data.setAttribute(QStringLiteral("ObjectIdType"), objectTypeName(type));
            data.setAttribute(QStringLiteral("ObjectID"), id);
            data.setAttribute(QStringLiteral("VarAction"), QStringLiteral("SendCallerTo"));
            break;
        }
        case actionUseExistingCOS:
        case actionUseExistingSchedule:
            data.setAttribute(QStringLiteral("Name"), decision.strName);
            // These links always point at the destination server, whichever side the Data element
            // is filed under.
            data.setAttribute(QStringLiteral("HREF"), generateHREF(decision.strName, decision.strObjectId,
                                                                   destinationServer, decision.nObjectType));
            data.setAttribute(QStringLiteral("VarAction"), decision.nCustomAction == actionUseExistingCOS
                                                               ? QStringLiteral("UseExistingCOS")
                                                               : QStringLiteral("UseExistingSchedule"));
            break;
        default:
            break;
        }
    });
}

} // namespace

QString objectTypeName(qint32 objectType)
{
    return controlGlobals().objectTypeNames.value(objectType);
}

// Only a reference to the run is kept, so the run must outlive the report.
ReportDocument::ReportDocument(const WizardRun& run, const QString& rootName, const QString& title) : m_run(run)
{
    xml::XmlNode element = m_document->createRoot(rootName);
    element.setAttribute(QStringLiteral("Title"), title);
    element.setAttribute(QStringLiteral("StartTime"), timeText(run.context.value(K::ActionStartTime)));
    element.setAttribute(QStringLiteral("EndTime"), timeText(run.context.value(K::ActionEndTime)));
}

void ReportDocument::appendWizardData()
{
    Routine routine(QStringLiteral("[mdlGenericObject]generateNodesForWizardData"), ErrorForm::Bounded);
    routine.run([&] {
        // appendChanges finds decisions under /root/WizardData/SourceSystem, so this element's
        // name and place must stay as they are.
        xml::XmlNode wizardData = root().appendChild(QStringLiteral("WizardData"));
        const auto appendServer = [&](const char* name, const QString& server, bool sourceSide) {
            xml::XmlNode element = wizardData.appendChild(QLatin1String(name));
            element.setAttribute(QStringLiteral("Name"), server);
            // A server's link uses its name as the name, the id and the server all at once.
            element.setAttribute(QStringLiteral("HREF"), generateHREF(server, server, server, objecttypeTalvoServer));
            appendDecisions(element, sourceSide);
        };
        // The source is always written. The destination is written only when the context holds
        // DestinationSystem.
        appendServer("SourceSystem", m_run.context.value(K::SourceSystem), true);
        if (m_run.context.holds(K::DestinationSystem))
            appendServer("DestinationSystem", m_run.context.value(K::DestinationSystem), false);
    });
}

void ReportDocument::appendDecisions(xml::XmlNode& server, bool sourceSide)
{
    const WizardContext& context = m_run.context;
    const QString sourceServer = context.value(K::SourceSystem);
    // Read on both sides because use-existing COS and schedule links always point at the
    // destination.
    const QString destinationServer = context.value(K::DestinationSystem);
    const QString serverName = sourceSide ? sourceServer : destinationServer;
    const db::Connection& connection = sourceSide ? m_run.sourceConnection : m_run.destinationConnection;
    const auto append = [&](const DecisionKind& kind) {
        if (context.holds(kind.key))
            appendDecision(server, kind, context.value(kind.key), serverName, connection, destinationServer);
    };
    // The destination side lists only destinationKinds; owner and recipient never appear there.
    if (!sourceSide) {
        for (const DecisionKind& kind : destinationKinds)
            append(kind);
        return;
    }
    // A kind the context does not hold is skipped by append, so a Data element appears only for
    // decisions that were made.
    if (context.value(K::ObjectIdType) == objecttypeSubscriber)
        for (const DecisionKind& kind : handOverKinds)
            append(kind);
    for (const DecisionKind& kind : sourceKinds)
        append(kind);
}

void ReportDocument::appendObject(const QString& href)
{
    const WizardContext& context = m_run.context;
    const qint32 type = context.value(K::ObjectIdType);
    xml::XmlNode object = root().appendChild(QStringLiteral("Object"));
    object.setAttribute(QStringLiteral("Name"), context.value(K::ObjectName));
    object.setAttribute(QStringLiteral("ObjectIdType"), objectTypeName(type));
    object.setAttribute(QStringLiteral("ObjectID"), context.value(K::ObjectId));
    object.setAttribute(QStringLiteral("Alias"), context.value(K::Alias));
    object.setAttribute(QStringLiteral("HREF"), href);
    // Only subscribers carry the DTMF access id and directory id.
    if (type == objecttypeSubscriber) {
        object.setAttribute(QStringLiteral("DTMFAccessID"), context.value(K::DTMFAccessID).toString());
        object.setAttribute(QStringLiteral("DirectoryID"), context.value(K::SubscriberDirectoryId));
    }
}

void ReportDocument::appendChanges()
{
    // Without a Changed Items collection, no Changes element is added at all.
    if (!m_run.context.holds(K::Changed_Items))
        return;
    const QString rootName = root().name();
    xml::XmlNode changes = root().appendChild(QStringLiteral("Changes"));
    xml::XmlNode operation;
    // previous starts empty, so the first record always opens an Operation element.
    std::optional<qint32> previous;
    for (const classChangedObjects& record : m_run.context.value(K::Changed_Items).inKeyOrder()) {
        // Records come in key order, and a new Operation element starts whenever the operation
        // differs from the previous record's. Operations A, A, B, A therefore give three groups,
        // two of them for A.
        if (record.nOperation != previous) {
            previous = record.nOperation;
            operation = changes.appendChild(QStringLiteral("Operation"));
            operation.setAttribute(QStringLiteral("Name"), objGlobals().getOperation(record.nOperation));
            if (const ContextKey<classTVC>* key = decisionOfOperation(record.nOperation)) {
                operation.setAttribute(QStringLiteral("VarName"), key->name());
                // This XPath query finds the source Data element whose VarName is the key's name.
                // When appendWizardData has not run, or the decision was not made, the node is
                // null and nothing is copied.
                const xml::XmlNode decision = m_document->selectSingleNode(
                    QLatin1Char('/') + rootName + QStringLiteral("/WizardData/SourceSystem/Data[@VarName='")
                    + key->name() + QStringLiteral("']"));
                if (!decision.isNull())
                    operation.appendCopy(decision);
            }
        }
        // Every record becomes an ObjectChanged element under the current Operation element.
        xml::XmlNode changed = operation.appendChild(QStringLiteral("ObjectChanged"));
        changed.setAttribute(QStringLiteral("Name"), record.strName);
        changed.setAttribute(QStringLiteral("Operation"), objGlobals().getOperation(record.nOperation));
        changed.setAttribute(QStringLiteral("ObjectIdType"), objectTypeName(record.nObjectType));
        changed.setAttribute(QStringLiteral("ObjectId"), record.strObjectId);
        changed.setAttribute(QStringLiteral("HREF"), record.strURL);
    }
}

void ReportDocument::appendNotCopied()
{
    // Empty pieces are dropped: "a||b|" gives two Field elements. An empty or absent list adds no
    // NotCopied element.
    const QStringList entries = m_run.context.value(K::NotCopied).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (entries.isEmpty())
        return;
    xml::XmlNode notCopied = root().appendChild(QStringLiteral("NotCopied"));
    for (const QString& entry : entries)
        notCopied.appendChild(QStringLiteral("Field")).setAttribute(QStringLiteral("Text"), entry);
}

std::shared_ptr<xml::XmlDocument> generateDeleteObjectReport(const WizardRun& run)
{
    Routine routine(QStringLiteral("[mdlDeleteObject]generateDeleteObjectReport"), ErrorForm::Bounded);
    // The document is built before routine.run, so it is returned holding whatever steps
    // completed.
    ReportDocument report(run, QStringLiteral("DeleteObject"), QStringLiteral("Delete Object Report"));
    routine.run([&] {
        const WizardContext& context = run.context;
        // Failure and DirectorySync go on the root only when the context holds them.
        if (context.holds(K::DeleteFailure))
            routine.step([&] { report.root().setAttribute(QStringLiteral("Failure"), context.value(K::DeleteFailure)); });
        if (context.holds(K::DirectorySyncProblem))
            routine.step([&] {
                report.root().setAttribute(QStringLiteral("DirectorySync"), context.value(K::DirectorySyncProblem));
            });
        // WizardData must come before appendChanges, which copies its Data elements.
        routine.step([&] { report.appendWizardData(); });
        routine.step([&] {
            report.appendObject(generateHREF(context.value(K::ObjectName), context.value(K::ObjectId),
                                             context.value(K::SourceSystem), context.value(K::ObjectIdType)));
        });
        routine.step([&] { report.appendChanges(); });
    });
    return report.document();
}

} // namespace talvo::objectcontrol
