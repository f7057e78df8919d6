#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace talvo::platform {

// The registry entries that map a control's ProgID to its file, under
// HKEY_CLASSES_ROOT, one key per ProgID:
//
//     <ProgID>                  (default) = <ProgID>
//     <ProgID>\InprocServer     (default) = canonical path of the control file
class TALVO_PLATFORM_EXPORT ControlRegistration {
public:
    enum class Outcome { Succeeded, CannotRead, NotAControl, RegistryNotReadable, RegistryNotWritable };

    struct Result {
        Outcome outcome;
        QStringList progIds; // the file's ProgIDs, when it could be read as a control file
    };

    // Points every ProgID of the file at the file, replacing what was registered before.
    static Result registerFile(const QString& filePath);
    // Removes the entries of the file's ProgIDs that point at this file; a ProgID that
    // another file has taken over since keeps its entries.
    static Result unregisterFile(const QString& filePath);

    // The file registered for the ProgID; none when the ProgID is not registered.
    static std::optional<QString> registeredFile(const QString& progId);
};

} // namespace talvo::platform
