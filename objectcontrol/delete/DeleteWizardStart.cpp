#include "objectcontrol/delete/DeleteWizardStart.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/module/Module.h"
#include "common/splash/frmSplash.h"
#include "objectcontrol/delete/DeleteEngine.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/WizardPresenter.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "platform/MessageBoxService.h"

namespace talvo::objectcontrol {
namespace {

using namespace MarroTVC;
using K = WizardKeys;

const QString startTag = QStringLiteral("[mdlDeleteObject]startDeleteObjectWizard");
const QString startMultipleTag = QStringLiteral("[mdlDeleteObject]startDeleteObjectWizardMultiple");

constexpr int errorConnectingTo = 1058;
constexpr int gettingSubscriberDetails = 1264;
constexpr int nothingDeleted = 1294;

void tellAdministrator(const QString& text, const QString& routineTag)
{
    oLog().log(text, LogLevel::Error, routineTag);
    platform::MessageBoxRequest request;
    request.text = text;
    request.title = Module::name();
    request.icon = platform::MessageIcon::Exclamation;
    platform::MessageBoxService::ask(request);
}

// Opens the source server's database for the run; a database that cannot be opened
// cancels the run and is told.
bool openSource(WizardRun& run, const QString& server, const QString& routineTag)
{
    if (openTalvoDB(run.sourceConnection, server))
        return true;
    tellAdministrator(myLoadString(errorConnectingTo) + server + myLoadString(nothingDeleted), routineTag);
    run.cancelled = true;
    return false;
}

// One object as the host names it.
struct RequestedObject {
    QString id;
    qint32 type;
    QString directoryId;
};

db::Recordset rowOf(const RequestedObject& object, const db::Connection& conn)
{
    switch (object.type) {
    case objecttypeSubscriber:
        return getSubscriberByDirectoryId(object.directoryId, conn, false);
    case objecttypeCallHandler:
        return getCallHandler(object.id, conn);
    case objecttypeInterviewHandler:
        return getInterviewHandler(object.id, conn);
    case objecttypeDirectoryHandler:
        return getDirectoryHandler(object.id, conn);
    default:
        return {};
    }
}

// Reads the object's keys from its row on the source server. A column that cannot be
// read (a handler without a row, a type that has none) is logged and its key left out.
class ObjectKeysReader {
public:
    ObjectKeysReader(Routine& routine, const db::Connection& conn, const QString& server)
        : m_routine(routine), m_conn(conn), m_server(server)
    {
    }

    // False, and nothing written, for a subscriber that is not on the server. The
    // dialing domain is looked up while it is empty, so that several objects of one
    // run need it once.
    bool read(const RequestedObject& object, WizardContext& keys, QString& dialingDomain)
    {
        m_row = rowOf(object, m_conn);
        QString id = object.id;
        if (object.type == objecttypeSubscriber) {
            if (m_row.state() != db::ObjectState::Open || m_row.eof())
                return false;
            copy(keys, K::SubscriberDirectoryId, "DirectoryId");
            copy(keys, K::SubscriberType, "SubscriberType");
            copy(keys, K::SubscriberFirstName, "FirstName");
            copy(keys, K::SubscriberLastName, "LastName");
            copy(keys, K::ObjectName, "DisplayName");
            copy(keys, K::SubscriberSmtpAddress, "SmtpAddress");
            copy(keys, K::SubscriberMailboxDn, "MailboxDn");
            copy(keys, K::SubscriberAddrType, "AddrType");
            copy(keys, K::SubscriberUid, "Uid");
            copy(keys, K::SubscriberAddressByExtension, "AddressByExtension");
            copy(keys, K::SubscriberRemoteAddress, "RemoteAddress");
            copy(keys, K::SubscriberPCHObjectId, "CallHandlerObjectId");
            m_routine.step([&] { id = m_row.fields().item(QStringLiteral("SubscriberObjectId")).value().toString(); });
        } else {
            copy(keys, K::ObjectName, "TextName");
        }
        copy(keys, K::DTMFAccessID, "DtmfAccessId");
        copy(keys, K::Alias, "Alias");
        keys.set(K::ActionStartTime, QDateTime::currentDateTime());
        copy(keys, K::Undeletable, "Undeletable");
        keys.set(K::SourceSystem, m_server);
        if (dialingDomain.isEmpty())
            dialingDomain = getDialingDomainName(id, static_cast<enumObjectType>(object.type), m_conn);
        keys.set(K::DialingDomainName, dialingDomain);
        m_routine.step([&] { keys.set(K::ObjectId, addBraces(id)); });
        keys.set(K::ObjectIdType, object.type);
        return true;
    }

private:
    template <typename T>
    void copy(WizardContext& keys, const ContextKey<T>& key, const char* column)
    {
        m_routine.step([&] { keys.set(key, m_row.fields().item(QLatin1String(column)).value().template value<T>()); });
    }

    Routine& m_routine;
    const db::Connection& m_conn;
    QString m_server;
    db::Recordset m_row;
};

// Builds the delete page list: the welcome page, the decision pages (the owners page
// for a subscriber), the progress page running the delete engine and the finished page
// as the boundary. False, and the run cancelled, when it could not be built.
bool setupStates(WizardRun& run)
{
    Routine routine(QStringLiteral("[mdlDeleteObject]setupStates"), ErrorForm::Unbounded);
    bool built = false;
    routine.run([&] {
        built = routine.step([&] { setupDeleteStates(run, std::make_shared<DeleteEngine>()); });
        if (!built)
            run.cancelled = true;
    });
    return built;
}

} // namespace

void startDeleteObjectWizard(WizardRun& run, const QString& SourceSystem, const QString& ObjectId,
                             enumObjectType ObjectType, const QString& DirectoryId)
{
    Routine routine(startTag, ErrorForm::Bounded);
    routine.run([&] {
        routine.log().log(QStringLiteral("ObjectId: ") + ObjectId + QStringLiteral(" to be deleted."), LogLevel::Info,
                          startTag);
        if (!openSource(run, SourceSystem, startTag))
            return;
        run.context.clear();
        ObjectKeysReader reader(routine, run.sourceConnection, SourceSystem);
        QString dialingDomain;
        if (!reader.read({ObjectId, ObjectType, DirectoryId}, run.context, dialingDomain)) {
            run.cancelled = true;
            return;
        }
        if (setupStates(run))
            presentWizard(run);
    });
    // A start that gave up shows no page: the run ends as cancelled.
    if (!run.pages().hasStarted())
        run.cancelled = true;
}

void startDeleteObjectWizardMultiple(WizardRun& run, const QString& SourceSystem, const QStringList& ObjectId,
                                     const QList<qint32>& ObjectType, const std::optional<QStringList>& DirectoryId)
{
    Routine routine(startMultipleTag, ErrorForm::BoundedWithStep);
    frmSplash& progress = splash();
    routine.run([&] {
        if (ObjectId.isEmpty() || !openSource(run, SourceSystem, startMultipleTag))
            return;
        run.context.clear();
        run.context.set(K::MultipleSubscribers, QStringLiteral("1"));
        run.context.set(K::SourceSystem, SourceSystem);
        const qsizetype count = ObjectId.size();
        run.objectRecords = QList<WizardContext>(count);

        progress.splashOn(myLoadString(gettingSubscriberDetails));
        progress.setMaxProgress(static_cast<qint32>(count));
        ObjectKeysReader reader(routine, run.sourceConnection, SourceSystem);
        QString dialingDomain;
        for (qsizetype i = 0; i < count; ++i) {
            progress.setCurrentProgress(static_cast<qint32>(i + 1));
            const RequestedObject object{ObjectId.at(i), ObjectType.value(i),
                                         DirectoryId ? DirectoryId->value(i) : QString()};
            if (!reader.read(object, run.objectRecords[i], dialingDomain)) {
                routine.log().log(QStringLiteral("Subscriber %1 with the directory id %2 was not found on %3; the "
                                                 "delete of the selection is cancelled.")
                                      .arg(object.id, object.directoryId, SourceSystem),
                                  LogLevel::Error, startMultipleTag);
                run.cancelled = true;
                return;
            }
        }
        const bool built = setupStates(run);
        progress.splashOff();
        if (built)
            presentWizard(run);
    });
    progress.splashOff();
    if (!run.pages().hasStarted())
        run.cancelled = true;
}

} // namespace talvo::objectcontrol
