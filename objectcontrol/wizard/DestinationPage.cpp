/*
 * Fills the destination list from the source connection's location view and, on Next, tests the
 * chosen server in three stages: the support pre-check for each object, opening the destination
 * connection, and the schema comparison. onLoad resets the list, the selection and the status;
 * onActivate fills the list once per load, and only on a state that serves the source side. select
 * and chooseAndGoOn set m_selected, and Next is enabled only while it names an entry. Each refusal
 * stops Next and leaves its text in the status; the destination keys are filed once the connection
 * opens, and the next state is shown only when every stage passes.
 */
#include "objectcontrol/wizard/DestinationPage.h"

#include "common/localize/Localize.h"
#include "objectcontrol/interface/StreamFilePaths.h"
#include "objectcontrol/interface/SupportCheck.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/DestinationChecks.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "platform/MessageBoxService.h"

#include <map>
#include <tuple>

namespace talvo::objectcontrol {
namespace {

using namespace MarroTVC;
using K = WizardKeys;

// Identifiers of the page's texts, each loaded with myLoadString.
constexpr int toWord = 1005;
constexpr int pleaseWait = 1010;
constexpr int checkingAccessTo = 1035;
constexpr int destinationSystemLabel = 1050;
constexpr int errorConnectingTo = 1058;
constexpr int selectCaption = 1099;
constexpr int listInstruction = 1123;
constexpr int selectTitle = 1124;
constexpr int selectDescription = 1128;
constexpr int moveNotSupported = 1176;
constexpr int shareNotWritable = 1177;
constexpr int sharePathLabel = 1178;
constexpr int shareNotReachable = 1179;
constexpr int mailstoreNotSeen = 1236;
constexpr int mailstoreLabel = 1237;
constexpr int versionsIncompatible = 1246;
constexpr int severalFromServer = 1259;
constexpr int noOtherAdministration = 1260;
constexpr int severalWarningTitle = 1261;
constexpr int directoryTypeNotSupported = 1265;
constexpr int configurationDataProblem = 1266;
constexpr int noSourceVersion = 1267;
constexpr int seeTroubleshooting = 1268;
constexpr int noDestinationVersion = 1269;
constexpr int destinationServerWord = 1270;
constexpr int olderThanSource = 1271;
constexpr int noDowngrade = 1272;
constexpr int noDestinationInDomain = 1317;
constexpr int destinationsUnreadable = 1318;
constexpr int seeRequirements = 1273;

// The SubscriberType value for which the location query matches a null DestinationType instead of
// binding the type as a parameter.
constexpr qint32 fullSubscriber = 1;

// A tab-indented line naming the server's stream files share path, appended to both share
// refusals.
QString sharePathText(const QString& server)
{
    return QLatin1Char('\t') + myLoadString(sharePathLabel) + streamFilesSharePath(server);
}

// A refusal of one of several objects names the object.
QStringList namedFor(const WizardContext& object, const QStringList& refusals, bool several)
{
    // With a single object the refusals come back unchanged; otherwise each gets the object's name
    // in front, so an ObjectName of "Sales" turns a refusal into "Sales: <refusal>".
    if (!several)
        return refusals;
    QStringList named;
    for (const QString& refusal : refusals)
        named.append(object.value(K::ObjectName) + QStringLiteral(": ") + refusal);
    return named;
}

} // namespace

QString DestinationPage::Entry::text() const
{
    return server + QStringLiteral(" [") + locationName + QLatin1Char(']');
}

QStringList supportRefusalTexts(qint16 result, const QString& destination, const QString& sourceServer,
                                const QString& mailstore)
{
    // Every text is built whether its bit is set or not. The order of the table fixes the order of
    // the refusals, so a result with both errorCantConnect and errorDowngradeNotAllowed set yields
    // the connection text first. A result of zero yields an empty list, which supportRefusals and
    // onNext take as support.
    const std::pair<enumTVCErrors, QString> texts[] = {
        {errorCantConnect, myLoadString(errorConnectingTo) + destination + QLatin1Char('\n') + myLoadString(seeRequirements)},
        {errorDoesNotSupport, myLoadString(moveNotSupported) + destination},
        {errorStreamFilesShareMissing, myLoadString(shareNotReachable) + destination + sharePathText(destination)},
        {errorStreamFilesShareCantChange, myLoadString(shareNotWritable) + destination + sharePathText(destination)},
        {errorCantSeeMailstore, myLoadString(mailstoreNotSeen) + QLatin1Char('\n') + myLoadString(destinationSystemLabel)
                                    + destination + QLatin1Char('\t') + myLoadString(mailstoreLabel) + mailstore},
        {errorDirectoryTypeNotSupported, myLoadString(directoryTypeNotSupported)},
        {errorTalvoConfigurationDataProblem, myLoadString(configurationDataProblem)},
        {errorNoVersionSourceSystem, myLoadString(noSourceVersion) + sourceServer + myLoadString(seeTroubleshooting)},
        {errorNoVersionDestinationSystem,
         myLoadString(noDestinationVersion) + destination + myLoadString(seeTroubleshooting)},
        {errorDowngradeNotAllowed, myLoadString(destinationServerWord) + destination + myLoadString(olderThanSource)
                                       + sourceServer + myLoadString(noDowngrade)},
    };
    QStringList refusals;
    for (const auto& [bit, text] : texts)
        if (result & bit)
            refusals.append(text);
    return refusals;
}

DestinationPage::DestinationPage(WizardRun& run, SupportCheck supportCheck)
    : WizardPage(run, QStringLiteral("frmSelectDestination")), m_supportCheck(std::move(supportCheck))
{
    // A default-constructed SupportCheck is replaced by a lambda calling internalisSupported, so
    // m_supportCheck is callable from here on.
    if (!m_supportCheck)
        m_supportCheck = [](tSupportInformation& question, const QString& source) {
            return internalisSupported(question, source);
        };
}

void DestinationPage::onLoad()
{
    // Clearing the entries and m_listFilled makes the next activation read the locations anew;
    // Next stays disabled until an entry is selected.
    m_entries.clear();
    m_selected = -1;
    m_listFilled = false;
    setStatus({});
    setButtons({.back = true, .next = false, .cancel = true, .help = true});
}

void DestinationPage::onActivate()
{
    const WizardContext& object = run().firstObject();
    // A state that does not serve the source side neither fills the list nor sets the texts; it
    // only refreshes the Next button.
    if (run().pages().servedSide() != WizardSide::Source) {
        checkNext();
        return;
    }
    // The caption and the texts are set only for a move; for any other action they keep what they
    // had.
    if (run().isMove()) {
        setCaption(myLoadString(selectCaption));
        m_title = myLoadString(selectTitle);
        m_description = myLoadString(selectDescription);
        m_instruction = myLoadString(listInstruction);
    }
    // m_listFilled keeps a return through Back from appending the same locations a second time. It
    // is set even when reading failed, so a failed read is not tried again until the page is
    // loaded anew.
    if (!m_listFilled) {
        const QString dialingDomain = object.value(K::DialingDomainName);
        // An empty list says why, rather than leaving the administrator without a choice.
        if (!addDestinationServers(dialingDomain, object.value(K::SubscriberType)))
            setStatus(myLoadString(destinationsUnreadable).arg(dialingDomain));
        else if (m_entries.isEmpty())
            setStatus(myLoadString(noDestinationInDomain).arg(dialingDomain));
        m_listFilled = true;
    }
    checkNext();
    emit changed();
}

bool DestinationPage::addDestinationServers(const QString& dialingDomain, qint32 subscriberType)
{
    // A full subscriber matches locations without a DestinationType; any other type is bound as a
    // second parameter, so values holds one or two parameters in the order of the placeholders.
    const bool full = subscriberType == fullSubscriber;
    const QString statement =
        QStringLiteral("SELECT DISTINCT Homeserver, TextName, DirectoryID, LocationObjectID From vw_Location_Global "
                       "WHERE DialingDomainName=? AND DestinationType ")
        + (full ? QStringLiteral("IS NULL") : QStringLiteral("= ?"))
        + QStringLiteral(" GROUP BY Homeserver, TextName, DirectoryID, LocationObjectID ORDER BY Homeserver");
    QList<QVariant> values{dialingDomain};
    if (!full)
        values.append(subscriberType);
    const QString source = run().firstObject().value(K::SourceSystem);

    db::Recordset rows;
    // When opening the recordset fails, no entry is added and false makes onActivate show
    // destinationsUnreadable.
    if (!step([&] {
            rows.open(statement, run().sourceConnection, db::CursorType::ForwardOnly, db::LockType::ReadOnly, values);
        }))
        return false;
    // A row that cannot be read ends the list with the entries read so far.
    bool readable = rows.state() == db::ObjectState::Open;
    while (readable && !rows.eof()) {
        readable = step([&] {
            const QVariant server = rows.fields().item(QStringLiteral("Homeserver")).value();
            // The source's own locations are no destination, whatever the letter case.
            if (!server.isNull() && server.toString().compare(source, Qt::CaseInsensitive) != 0)
                m_entries.append({server.toString(), rows.fields().item(QStringLiteral("TextName")).value().toString(),
                                  rows.fields().item(QStringLiteral("LocationObjectID")).value().toString()});
            // moveNext lies inside the step, so a failure while reading a row ends the loop rather
            // than reading the same row again.
            rows.moveNext();
        });
    }
    // A recordset that opened but is not in the Open state also counts as unreadable.
    return readable;
}

void DestinationPage::select(int index)
{
    runHandler("lstDestinationSystems_Click", [&] {
        // An index outside the entries, such as -1, clears the selection, and Next is disabled
        // with it.
        m_selected = index >= 0 && index < m_entries.size() ? index : -1;
        checkNext();
    });
}

void DestinationPage::chooseAndGoOn(int index)
{
    select(index);
    // Next is pressed only when the index named an entry.
    if (m_selected >= 0)
        next();
}

void DestinationPage::checkNext()
{
    setNextEnabled(m_selected >= 0);
}

QStringList DestinationPage::supportRefusals(const Entry& destination) const
{
    // The source is read from the run's context, into which onNext first copies the first object's
    // SourceSystem when several objects run.
    const QString source = run().context.value(K::SourceSystem);
    const bool several = run().multipleObjects();
    // Objects alike in what the check asks about get one answer.
    std::map<std::tuple<qint32, QString, qint32>, qint16> answers;
    QStringList refusals;
    for (const WizardContext* object : run().objects()) {
        tSupportInformation question;
        question.nActionToPerform = actionmove;
        question.strTalvoServer = destination.server;
        question.fSourceSystemForMove = false;
        question.nObjectType = enumObjectType(object->value(K::ObjectIdType));
        question.strMailstore = object->value(K::SubscriberHomeServer);
        question.nSubscriberType = static_cast<qint16>(object->value(K::SubscriberType));
        const std::tuple<qint32, QString, qint32> asked{question.nObjectType, question.strMailstore,
                                                        object->value(K::SubscriberType)};
        auto answer = answers.find(asked);
        if (answer == answers.end())
            answer = answers.emplace(asked, m_supportCheck(question, source)).first;
        refusals += namedFor(*object, supportRefusalTexts(answer->second, destination.server, source,
                                                          question.strMailstore),
                             several);
    }
    return refusals;
}

// With one object, the context-wide check gives the only possible refusal. With several,
// checkSchemaCompatibility is still called on the context, its result left unused, and each object
// is then judged by schemaRefusal from its SubscriberLegacyMailbox value, every refusal named
// after its object.
QStringList DestinationPage::schemaRefusals(const SchemaVersions& versions)
{
    if (!run().multipleObjects()) {
        const QString refusal = checkSchemaCompatibility(run().context, versions);
        return refusal.isEmpty() ? QStringList() : QStringList{refusal};
    }
    checkSchemaCompatibility(run().context, versions);
    QStringList refusals;
    for (const WizardContext* object : run().objects()) {
        const QString refusal = schemaRefusal(versions, object->value(K::SubscriberLegacyMailbox));
        if (!refusal.isEmpty())
            refusals += namedFor(*object, {refusal}, true);
    }
    return refusals;
}

void DestinationPage::onNext()
{
    if (m_selected < 0)
        return;
    // A copy of the entry, so that the server and location keep their values through the checks
    // below.
    const Entry destination = m_entries.at(m_selected);
    // The status shows the check under way; each later stop replaces it with its refusal, and a
    // pass clears it.
    setStatus(myLoadString(checkingAccessTo) + destination.server + myLoadString(pleaseWait));
    // With several objects, the context gets the first object's SourceSystem, which
    // supportRefusals and the warning below read.
    if (run().multipleObjects())
        run().context.set(K::SourceSystem, run().firstObject().value(K::SourceSystem));

    const QStringList refused = supportRefusals(destination);
    if (!refused.isEmpty()) {
        setStatus(refused.join(QLatin1Char('\n')));
        return;
    }
    // The destination connection is opened only after every object passed the support check.
    if (!openTalvoDB(run().destinationConnection, destination.server)) {
        setStatus(myLoadString(errorConnectingTo) + destination.server);
        return;
    }
    WizardContext& context = run().context;
    // The destination keys are filed before the schema check, so a schema refusal leaves them set
    // until the next try overwrites them.
    context.set(K::DestinationSystem, destination.server);
    context.set(K::DestinationSystemLocationObjectID, destination.locationObjectId);
    // What step reports is not checked here, so Next goes on whether checkMultiSwitch succeeded or
    // not.
    step([&] { context.set(K::DestinationSystemMultiSwitch, checkMultiSwitch(run().destinationConnection)); });

    // The versions read over both connections are judged by schemaRefusals; any refusal is shown
    // with the versionsIncompatible text appended.
    const QStringList incompatible =
        schemaRefusals(readSchemaVersions(run().sourceConnection, run().destinationConnection));
    if (!incompatible.isEmpty()) {
        setStatus(incompatible.join(QLatin1Char('\n')) + myLoadString(versionsIncompatible));
        return;
    }

    // Several objects get a critical message box before the move goes on; the return value of ask
    // is not used, so the next state follows whatever it returns.
    if (run().multipleObjects()) {
        platform::MessageBoxRequest warning;
        warning.text = myLoadString(severalFromServer) + context.value(K::SourceSystem) + myLoadString(toWord)
                       + destination.server + myLoadString(noOtherAdministration);
        warning.title = myLoadString(severalWarningTitle);
        warning.icon = platform::MessageIcon::Critical;
        platform::MessageBoxService::ask(warning);
    }
    setStatus({});
    run().pages().nextState();
}

void DestinationPage::setStatus(const QString& status)
{
    m_status = status;
    emit changed();
}

} // namespace talvo::objectcontrol
