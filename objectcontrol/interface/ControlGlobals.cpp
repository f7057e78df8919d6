/*
 * Owns the one ControlGlobals of the process and fills its name tables. The instance is built on
 * the first call to controlGlobals and lives to the end of the process. initGlobalVariables
 * overwrites the subscriber types, action names, object type names, share name and failed count on
 * every call. It never touches fWizardRunning, so a wizard already running keeps its flag.
 */
#include "objectcontrol/interface/ControlGlobals.h"

#include "common/error/ErrorHandler.h"
#include "common/util/Utilities.h"
#include "objectcontrol/interface/MarroTVC.h"
#include "platform/ServerShares.h"

namespace talvo::objectcontrol {
namespace {

// Gives slots 0 to 100, enough to index every code in the named table below, whose largest is 92.
constexpr int objectTypeNameCount = 101;

void setSubscriberTypes(Dictionary& types)
{
    // -1 stands for every subscriber type, and there is no entry for codes 4 or 6.
    const std::pair<const char*, qint16> entries[] = {
        {"All Subscribers", -1}, {"Full Subscribers", 1},   {"Internet Subscribers", 2}, {"Domino Subscribers", 3},
        {"AMIS Subscribers", 5}, {"Bridge Subscribers", 7}, {"VPIM Subscribers", 8},
    };
    for (const auto& [name, code] : entries)
        setDictItem(types, QString::fromLatin1(name), code);
}

QStringList objectTypeNames()
{
    // Sizing the list fills it with empty strings, so codes without a name read as empty and each
    // index assignment below stays in range.
    QStringList names(objectTypeNameCount);
    const std::pair<MarroTVC::enumObjectType, const char*> named[] = {
        {MarroTVC::objecttypeNull, "Null Object"},
        {MarroTVC::objecttypeSubscriber, "Subscriber"},
        {MarroTVC::objecttypePublicDistributionList, "Distribution List"},
        {MarroTVC::objecttypeCallHandler, "Call Handler"},
        {MarroTVC::enumObjectType(4), "NO OBJECT ERROR"},
        {MarroTVC::objecttypeInterviewHandler, "Interview Handler"},
        {MarroTVC::objecttypeDirectoryHandler, "Directory Handler"},
        {MarroTVC::objecttypeNoObject, "NO OBJECT ERROR"},
        {MarroTVC::objecttypeMENUENTRY, "MenuEntry"},
        {MarroTVC::objecttypeMESSAGINGRULE, "MessagingRule"},
        {MarroTVC::objecttypeSubscriberTemplate, "Subscriber Template"},
    };
    // Each enum value is the index, e.g. objecttypeSubscriberTemplate (92) lands in names[92].
    for (const auto& [type, name] : named)
        names[type] = QString::fromLatin1(name);
    return names;
}

} // namespace

ControlGlobals& controlGlobals()
{
    // A function-local static is built once, on the first call, and that initialisation is
    // thread-safe in C++11.
    static ControlGlobals globals;
    return globals;
}

void initGlobalVariables()
{
    Routine routine(QStringLiteral("[mdlInitialize]initGlobalVariables"), ErrorForm::Unbounded);
    ControlGlobals& globals = controlGlobals();
    setSubscriberTypes(globals.subscriberTypes);
    globals.actionNames = {QStringLiteral("actionMove"), QStringLiteral("actionDelete"), QStringLiteral("actionCopy")};
    globals.objectTypeNames = objectTypeNames();
    globals.strStreamFilesShare = platform::ServerShares::shareName;
    // The failed count goes back to 0 on each call, but fWizardRunning is left as it is.
    globals.nFailedCount = 0;
}

} // namespace talvo::objectcontrol
