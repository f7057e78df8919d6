/*
 * Reads version data that a build placed in an ELF section named .talvo_version. ElfFile finds and
 * reads the section, and parseResource turns its NUL-separated name=value entries into a table.
 * readResource then requires a translation key and five fixed fields before keeping anything. A
 * module name is first resolved to a loaded module's file through dl_iterate_phdr. A failure at
 * any step throws a Failure with one of the VersionInfoError numbers. The getters turn the stored
 * fixed values into words through fixed tables.
 */
#include "common/version/VersionInfo.h"

#include "platform/Failure.h"
#include "common/version/ElfFile.h"

#include <QFileInfo>
#include <QStringList>

#include <link.h>

#include <algorithm>
#include <iterator>

namespace talvo {
namespace {

const QString source = QStringLiteral("VersionInfo");
const QByteArray sectionName = QByteArrayLiteral(".talvo_version");
const QString defaultTranslation = QStringLiteral("040904E4");

enum VersionInfoError : quint32 {
    NoModuleHandle = 0x812E7845,
    NoModuleFileName = 0x812E7846,
    NoFileName = 0x812E7847,
    NoVersionInfoSize = 0x812E7848,
    NoVersionInfo = 0x812E7849,
    NoTranslation = 0x812E784A,
    NoFixedFileInfo = 0x812E784B,
};

[[noreturn]] void fail(VersionInfoError number, const QString& description)
{
    throw Failure(static_cast<int>(number), description, source);
}

// The files of the modules loaded in this process; the program itself comes without a
// name and is read from /proc.
QStringList loadedModuleFiles()
{
    QStringList files;
    // The callback returns 0 so that the walk goes on over every loaded object.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            static_cast<QStringList*>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &files);
    // The main program's entry has an empty name; it is replaced by the canonical path of
    // /proc/self/exe.
    for (QString& file : files) {
        if (file.isEmpty())
            file = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    }
    return files;
}

bool isModule(const QString& file, const QString& strModuleName)
{
    // A name holding "/" is compared by canonical path, so relative paths and links match. A bare
    // name must equal the file name exactly, and the first module in load order wins.
    if (strModuleName.contains(QLatin1Char('/')))
        return QFileInfo(file).canonicalFilePath() == QFileInfo(strModuleName).canonicalFilePath();
    return QFileInfo(file).fileName() == strModuleName;
}

QString moduleFilePath(const QString& strModuleName)
{
    const QStringList files = loadedModuleFiles();
    const auto module = std::find_if(files.begin(), files.end(),
                                     [&](const QString& file) { return isModule(file, strModuleName); });
    if (module == files.end())
        fail(NoModuleHandle, QStringLiteral("Unable to retrieve module handle."));
    // Modules that the kernel maps in (the vDSO) have a name but no file.
    if (!QFileInfo(*module).isFile())
        fail(NoModuleFileName, QStringLiteral("Unable to retrieve module file name."));
    return *module;
}

// NUL-separated "name=value" entries.
QHash<QString, QString> parseResource(const QByteArray& bytes)
{
    QHash<QString, QString> values;
    for (const QByteArray& entry : bytes.split('\0')) {
        // A separator of 0 or less drops entries with no "=" or an empty name. A value may hold
        // further "=" signs, and a later entry with the same name replaces an earlier one.
        const qsizetype separator = entry.indexOf('=');
        if (separator > 0)
            values.insert(QString::fromUtf8(entry.left(separator)), QString::fromUtf8(entry.mid(separator + 1)));
    }
    return values;
}

bool isTranslationKey(const QString& text)
{
    const auto isHexDigit = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    };
    // Only upper-case digits count, which is why the value is upper-cased before this check.
    return text.size() == 8 && std::all_of(text.begin(), text.end(), isHexDigit);
}

} // namespace

void VersionInfo::setFileName(const QString& strFileName)
{
    // A file named directly replaces any module named before.
    m_strModuleName.clear();
    m_strFileName = strFileName;
    readResource();
}

void VersionInfo::setModuleName(const QString& strModuleName)
{
    m_strModuleName = strModuleName;
    // readResource resolves the module into m_strFileName, so FileName afterwards gives the
    // module's file.
    readResource();
}

quint32 VersionInfo::Language() const
{
    // Language takes the first four hex digits and CodePage the last four: "040904E4" gives 0x0409
    // = 1033 and 0x04E4 = 1252.
    return m_strTranslation.left(4).toUInt(nullptr, 16);
}

quint32 VersionInfo::CodePage() const
{
    return m_strTranslation.mid(4).toUInt(nullptr, 16);
}

void VersionInfo::readResource()
{
    // Nothing of an earlier file may be taken for this one's if reading fails.
    m_resource.clear();
    m_strTranslation.clear();
    m_fixed = {};

    // With no module name, the file name set before is read again.
    if (!m_strModuleName.isEmpty())
        m_strFileName = moduleFilePath(m_strModuleName);
    if (m_strFileName.isEmpty())
        fail(NoFileName, QStringLiteral("Either you haven't specified a valid file name, or the module you "
                                        "specified can't be associated with a file."));

    ElfFile file(m_strFileName);
    const auto section = file.findSection(sectionName);
    if (!section)
        fail(NoVersionInfoSize, QStringLiteral("Unable to retrieve the version info size. "
                                               "Perhaps the module name or file name is invalid."));
    const auto bytes = file.read(*section);
    if (!bytes)
        fail(NoVersionInfo, QStringLiteral("Unable to retrieve version information."));
    const QHash<QString, QString> resource = parseResource(*bytes);

    const QString translation = resource.value(QStringLiteral("Translation")).toUpper();
    if (!isTranslationKey(translation))
        fail(NoTranslation, QStringLiteral("Unable to retrieve language and code page information."));

    FixedFileInfo fixed;
    const std::pair<const char*, quint32*> fixedFields[] = {
        {"FixedFileFlagsMask", &fixed.fileFlagsMask}, {"FixedFileFlags", &fixed.fileFlags},
        {"FixedFileOS", &fixed.fileOS},               {"FixedFileType", &fixed.fileType},
        {"FixedFileSubType", &fixed.fileSubType},
    };
    for (const auto& [name, field] : fixedFields) {
        bool ok = false;
        *field = resource.value(QLatin1String(name)).toUInt(&ok);
        if (!ok)
            fail(NoFixedFileInfo, QStringLiteral("Unable to retrieve fixed file version information."));
    }

    // Values are stored only after every check has passed; a throw above leaves the members
    // cleared.
    m_resource = resource;
    m_strTranslation = translation == QLatin1String("00000000") ? defaultTranslation : translation;
    m_fixed = fixed;
}

QString VersionInfo::stringValue(const QString& strName) const
{
    return m_resource.value(strName);
}

QString VersionInfo::FileFlags() const
{
    // Words come in this table's order, not bit order, each followed by a blank: flags 0x03 give
    // "Debug Pre-release ".
    static const std::pair<quint32, const char*> flagWords[] = {
        {0x01, "Debug "}, {0x04, "Patched "}, {0x02, "Pre-release "}, {0x08, "Private "}, {0x20, "Special "},
    };
    const quint32 flags = FileFlagsRaw();
    QString words;
    for (const auto& [flag, word] : flagWords) {
        if (flags & flag)
            words += QLatin1String(word);
    }
    return words;
}

QString VersionInfo::FileOS() const
{
    static const char* const interfaces[] = {"Unknown API", "Win16 API", "PM16 API", "PM32 API", "Win32 API"};
    static const char* const platforms[] = {"", " on DOS", " on OS2/16", " on OS2/32", " on Windows NT"};
    // The low 16 bits choose the interface and the high 16 the platform, and a value above 4 falls
    // back to the first entry. For example, 0x00040004 gives "Win32 API on Windows NT".
    const quint32 interfacePart = FileOSRaw() & 0xFFFF;
    const quint32 platformPart = FileOSRaw() >> 16;
    return QLatin1String(interfacePart <= 4 ? interfaces[interfacePart] : interfaces[0])
           + QLatin1String(platformPart <= 4 ? platforms[platformPart] : platforms[0]);
}

QString VersionInfo::FileType() const
{
    // Type 6 and types above 7 give an empty text, not "Unknown".
    switch (FileTypeRaw()) {
    case 0: return QStringLiteral("Unknown");
    case 1: return QStringLiteral("Application");
    case 2: return QStringLiteral("DLL");
    case 3: return QStringLiteral("Driver");
    case 4: return QStringLiteral("Font");
    case 5: return QStringLiteral("VXD");
    case 7: return QStringLiteral("Static-link library");
    default: return {};
    }
}

QString VersionInfo::FileSubType() const
{
    constexpr quint32 driver = 3;
    constexpr quint32 font = 4;
    constexpr quint32 virtualDevice = 5;
    static const char* const driverKinds[] = {"Printer", "Keyboard", "Language", "Display", "Mouse", "Network",
                                              "System", "Installable", "Sound", "Communications", "Input Method"};
    static const char* const fontKinds[] = {"Raster", "Vector", "TrueType"};

    const quint32 subType = FileSubTypeRaw();
    // Subtypes count from 1 into the tables: a driver with subtype 1 is "Printer" and a font with
    // 3 is "TrueType". A virtual device shows its number, and anything else is "Unknown".
    if (FileTypeRaw() == driver && subType >= 1 && subType <= std::size(driverKinds))
        return QLatin1String(driverKinds[subType - 1]);
    if (FileTypeRaw() == font && subType >= 1 && subType <= std::size(fontKinds))
        return QLatin1String(fontKinds[subType - 1]);
    if (FileTypeRaw() == virtualDevice)
        return QString::number(subType);
    return QStringLiteral("Unknown");
}

} // namespace talvo
