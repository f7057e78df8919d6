/*
 * Keeps the registry entries that lead ControlLoader from a ProgID to a control file. Registering
 * and unregistering both go through applyToControlFile. That function reads the file's ProgIDs
 * from its metadata, uses the file's canonical path, and applies one change to each ProgID in
 * turn. registeredFile reads the path back from the same subkey.
 */
#include "platform/controls/ControlRegistration.h"

#include "platform/Registry.h"
#include "platform/controls/ControlFile.h"

#include <QFileInfo>

#include <functional>

namespace talvo::platform {
namespace {

using Outcome = ControlRegistration::Outcome;

// For "A.b" this gives "A.b\InprocServer".
QString serverKeyOf(const QString& progId)
{
    return progId + QStringLiteral("\\InprocServer");
}

bool writeEntries(const QString& progId, const QString& filePath)
{
    // The steps stop at the first failure. The subkey is made first, so both keys exist before
    // their values are written.
    return Registry::createKey(Hive::ClassesRoot, serverKeyOf(progId))
           && Registry::writeValue(Hive::ClassesRoot, progId, QString(), RegistryValue::text(progId))
           && Registry::writeValue(Hive::ClassesRoot, serverKeyOf(progId), QString(), RegistryValue::text(filePath));
}

bool removeEntriesPointingAt(const QString& progId, const QString& filePath)
{
    // A ProgID that is not registered compares unequal, so nothing is deleted and the step counts
    // as done. The comparison is exact, which is why both sides use the canonical path.
    if (ControlRegistration::registeredFile(progId) != filePath)
        return true;
    return Registry::deleteKey(Hive::ClassesRoot, progId);
}

// Reads the control file and applies the registry change to each of its ProgIDs under
// the file's canonical path, the one form of the path that the entries hold.
ControlRegistration::Result applyToControlFile(const QString& filePath,
                                               const std::function<bool(const QString&, const QString&)>& change)
{
    const QFileInfo file(filePath);
    if (!file.isFile() || !file.isReadable())
        return {Outcome::CannotRead, {}};
    const std::optional<QStringList> progIds = ControlFile::progIds(file.canonicalFilePath());
    if (!progIds)
        return {Outcome::NotAControl, {}};
    // Unread, every entry would look absent: nothing to remove, nothing to replace.
    if (!Registry::hiveIsReadable(Hive::ClassesRoot))
        return {Outcome::RegistryNotReadable, *progIds};

    // The loop stops at the first ProgID that fails; the ProgIDs before it keep their new state.
    for (const QString& progId : *progIds) {
        if (!change(progId, file.canonicalFilePath()))
            return {Outcome::RegistryNotWritable, *progIds};
    }
    return {Outcome::Succeeded, *progIds};
}

} // namespace

ControlRegistration::Result ControlRegistration::registerFile(const QString& filePath)
{
    return applyToControlFile(filePath, writeEntries);
}

ControlRegistration::Result ControlRegistration::unregisterFile(const QString& filePath)
{
    return applyToControlFile(filePath, removeEntriesPointingAt);
}

std::optional<QString> ControlRegistration::registeredFile(const QString& progId)
{
    const std::optional<RegistryValue> value = Registry::readValue(Hive::ClassesRoot, serverKeyOf(progId), QString());
    // An empty default value counts the same as a missing one.
    if (!value || value->toText().isEmpty())
        return std::nullopt;
    return value->toText();
}

} // namespace talvo::platform
