#include "common/module/Module.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <dlfcn.h>

namespace talvo {
namespace {

QString& folderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString Module::filePath()
{
    // The address of a function of this module tells which file it came from, so the
    // program and each plugin find their own file without being told.
    static const QString path = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&thisModuleIdentity), &info) != 0 && info.dli_fname != nullptr)
            return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
        return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    }();
    return path;
}

QString Module::folder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QFileInfo(filePath()).absolutePath();
}

QString Module::perUserFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Ardentel/Talvo"));
}

QString Module::name()
{
    return QFileInfo(filePath()).completeBaseName();
}

const ModuleVersion& Module::version()
{
    return thisModuleIdentity().version;
}

QString Module::versionText()
{
    const ModuleVersion& v = version();
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

void Module::setFolder(const QString& folder)
{
    folderOverride() = QDir::cleanPath(folder);
}

} // namespace talvo
