/*
 * Turns a ProgID into a live control object. It looks up the registered file and checks that the
 * file exists. It checks the file's metadata before it loads any code, then asks the plugin's
 * factory for the control. Each failure throws a Failure numbered with one of ControlLoader's two
 * constants, with a message that names the ProgID and the file.
 */
#include "platform/controls/ControlLoader.h"

#include "platform/Failure.h"
#include "platform/controls/ControlFactory.h"
#include "platform/controls/ControlFile.h"
#include "platform/controls/ControlRegistration.h"

#include <QFileInfo>
#include <QPluginLoader>

namespace talvo::platform {
namespace {

const QString failureSource = QStringLiteral("ControlLoader");

Failure notRegistered(const QString& progId, const QString& filePath, const QString& reason)
{
    // For example, ProgID "A.b", file "/x.so" and reason "does not exist" give: Class not
    // registered: "A.b" is registered to "/x.so", which does not exist.
    return Failure(ControlLoader::classNotRegistered,
                   QStringLiteral("Class not registered: \"%1\" is registered to \"%2\", which %3")
                       .arg(progId, filePath, reason),
                   failureSource);
}

} // namespace

QObject* ControlLoader::create(const QString& progId, QWidget* parent)
{
    const std::optional<QString> filePath = ControlRegistration::registeredFile(progId);
    if (!filePath) {
        throw Failure(invalidClassString,
                      QStringLiteral("Invalid class string: no control is registered as \"%1\"").arg(progId),
                      failureSource);
    }
    // Also false for a folder.
    if (!QFileInfo(*filePath).isFile())
        throw notRegistered(progId, *filePath, QStringLiteral("does not exist"));
    // The metadata is checked first, so that no code of a file that is no control runs.
    if (!ControlFile::progIds(*filePath))
        throw notRegistered(progId, *filePath, QStringLiteral("is not a control file"));

    QPluginLoader loader(*filePath);
    // The cast is null when the plugin's root object does not implement ControlFactory, as well as
    // when loading failed.
    auto* factory = qobject_cast<ControlFactory*>(loader.instance());
    if (factory == nullptr)
        throw notRegistered(progId, *filePath, QStringLiteral("cannot be loaded: ") + loader.errorString());
    QObject* control = factory->createControl(progId, parent);
    // The file is a control file but does not serve this ProgID, for example when its registration
    // is stale.
    if (control == nullptr)
        throw notRegistered(progId, *filePath, QStringLiteral("does not provide this control"));
    return control;
}

} // namespace talvo::platform
