#pragma once

#include <QString>

namespace talvo {

struct ModuleVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;
};

// What the build knows about the deliverable that this copy of the common library
// is linked into. Each deliverable (and each test program) gets its own definition
// from the build.
struct ModuleIdentity {
    const char* name;
    ModuleVersion version;
    const char* languageLibraryPrefix; // file name of a language file, before its code
    const char* languageListPrefix;    // prefix matched when the language files are listed
    const char* stringTableResource;   // the deliverable's own string table
};

const ModuleIdentity& thisModuleIdentity();

// The running deliverable as its common services see it.
class Module {
public:
    // Full path of the file this module was loaded from (the program or the plugin).
    static QString filePath();
    // The folder of that file: logs, reports, language files and help live beside it.
    static QString folder();
    // The suite's folder among the user's own data, where files go that cannot be
    // written beside the module.
    static QString perUserFolder();
    // The file name without its extension, as used in log file names.
    static QString name();
    // major.minor.revision, the form shown in log headers and compared by the update check.
    static QString versionText();
    static const ModuleVersion& version();

    // Moves the folder the module sees as its own; test programs point it at a
    // temporary folder so that nothing is written beside the binaries.
    static void setFolder(const QString& folder);
};

} // namespace talvo
