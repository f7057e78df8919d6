#include "rostavia/startup/GlobalVariables.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/module/Module.h"
#include "common/registry/RegistryAPI.h"
#include "rostavia/startup/ColumnDefinitions.h"
#include "rostavia/startup/ProgramState.h"
#include "rostavia/startup/SubscriberTypes.h"

#include <QDir>
#include <QFileInfo>

namespace talvo::rostavia {
namespace {

struct NumberedText {
    qint16 number;
    int stringId;
};

// DestinationType numbers of delivery locations with the string ids of their names.
constexpr NumberedText locationTypes[] = {
    {1, 1134}, {2, 1135}, {5, 1136}, {7, 1137}, {8, 1138}, {9, 1212}, {10, 1213},
};
constexpr int locationTypeCount = 11;

const QString rostaviaKey = QStringLiteral("Software\\Ardentel\\Rostavia");
const QString reportsFolderName = QStringLiteral("REPORTS");
constexpr int fileAccessError = 75;

// Type names in the current language to their numbers. A language file may give two
// types one name; the later one is then listed under its name and number, so that no
// type drops out of the lists.
Dictionary subscriberTypeTable(const Routine& routine)
{
    Dictionary table;
    for (const SubscriberTypeName& type : subscriberTypeNames) {
        const QString name = myLoadString(type.stringId);
        QString key = name;
        while (table.exists(key))
            key += QStringLiteral(" (%1)").arg(type.number);
        if (key != name)
            routine.log().log(QStringLiteral("Subscriber type %1 has the name \"%2\" of type %3 (text %4); it is "
                                             "listed as \"%5\"")
                                  .arg(QString::number(type.number), name, table.item(name).toString(),
                                       QString::number(type.stringId), key),
                              LogLevel::Warning, routine.tag());
        table.add(key, QVariant::fromValue(qint16{type.number}));
    }
    return table;
}

QStringList locationTypeNames()
{
    QStringList names(locationTypeCount);
    for (const NumberedText& type : locationTypes)
        names[type.number] = myLoadString(type.stringId);
    return names;
}

bool isWritableFolder(const QString& path)
{
    return QDir().mkpath(path) && QFileInfo(path).isWritable();
}

// REPORTS beside the program; below the user's own data folder when the program's
// folder is read-only, as an installed program's often is.
QString reportsFolder(const Routine& routine)
{
    const QString besideProgram = QDir(Module::folder()).filePath(reportsFolderName);
    if (isWritableFolder(besideProgram))
        return besideProgram;
    const QString perUser = QDir(Module::perUserFolder()).filePath(reportsFolderName);
    routine.log().log(QStringLiteral("Cannot write %1; reports go to %2").arg(besideProgram, perUser),
                      LogLevel::Warning, routine.tag());
    return perUser;
}

void makeFolder(const QString& path)
{
    if (!isWritableFolder(path))
        raiseFailure(fileAccessError, QStringLiteral("Path/File access error"), path);
}

} // namespace

void initGlobalVariables()
{
    ProgramState& state = programState();
    Routine routine(QStringLiteral("[mdlInitialize]initGlobalVariables"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        routine.step([&] { state.dictColumnDefinitions = initializeSubscriberColumns(); });
        routine.step([&] { state.dictSubscriberTypes = subscriberTypeTable(routine); });
        routine.step([&] { state.replaceWSInfo(std::make_unique<WSInfo>()); });
        routine.step([&] {
            state.strCurrentServer = getRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, QStringLiteral("TalvoServer"),
                                                      REG_SZ, state.oWSInfo().ComputerName())
                                         .toString();
        });
        routine.step([&] { state.vLocationTypeNames = locationTypeNames(); });
        routine.step([&] { state.strReportsFolder = reportsFolder(routine); });
        // The folder keeps its name even when it cannot be made; saving a report reports that.
        routine.step([&] { makeFolder(state.strReportsFolder); });
        // The last step: a call forced out by the error bound leaves the flag as it was.
        state.fViewsSupported = false;
    });
}

} // namespace talvo::rostavia
