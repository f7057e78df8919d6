/*
 * Tests VersionInfo, which reads a version resource from a section of an ELF file: this program, a
 * module loaded into the process, or a small file built here. elfImage writes a minimal ELF with a
 * section-name table and, optionally, a ".talvo_version" section holding NUL-ended name=value
 * entries. resourceWith derives variants of the complete resource by replacing or dropping
 * entries. Each failed step raises a Failure with source "VersionInfo" and a number of its own.
 * The tests check that number, and check that nothing from an earlier read survives a failed one.
 */
#include "common/version/VersionInfo.h"

#include "platform/Failure.h"
#include "common/module/Module.h"
#include "tests/support/TestFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace talvo {
namespace {

// The Failure numbers, named after the step that fails; the tests only compare them.
constexpr int noModuleHandle = static_cast<int>(0x812E7845u);
constexpr int noFileName = static_cast<int>(0x812E7847u);
constexpr int noVersionInfoSize = static_cast<int>(0x812E7848u);
constexpr int noVersionInfo = static_cast<int>(0x812E7849u);
constexpr int noTranslation = static_cast<int>(0x812E784Au);
constexpr int noFixedFileInfo = static_cast<int>(0x812E784Bu);

// Every entry the reader needs, each ended by a NUL that QByteArrayLiteral keeps inside the bytes.
const QByteArray completeResource = QByteArrayLiteral("Translation=040904E4\0"
                                                      "CompanyName=Ardentel\0"
                                                      "FileVersion=2.2.0.5\0"
                                                      "FixedFileFlagsMask=63\0"
                                                      "FixedFileFlags=0\0"
                                                      "FixedFileOS=0\0"
                                                      "FixedFileType=2\0"
                                                      "FixedFileSubType=0\0");

using Entries = std::vector<std::pair<QByteArray, std::optional<QByteArray>>>;

// The complete resource with the given entries set, or dropped where no value is given.
QByteArray resourceWith(const Entries& changes)
{
    // Splitting at NUL leaves an empty last piece, which is skipped. Entries named in the changes
    // are taken out and then appended at the end with their new value, or left out when the value
    // is empty; e.g. {{"Translation", nullopt}} gives the complete resource without Translation.
    QByteArray resource;
    for (const QByteArray& entry : completeResource.split('\0')) {
        // The name is the text before "="; an empty entry gives an empty name.
        const QByteArray name = entry.left(entry.indexOf('='));
        const bool changed =
            std::any_of(changes.begin(), changes.end(), [&](const auto& change) { return change.first == name; });
        if (!entry.isEmpty() && !changed)
            resource += entry + '\0';
    }
    for (const auto& [name, value] : changes) {
        if (value)
            resource += name + '=' + *value + '\0';
    }
    return resource;
}

struct SectionContents {
    QByteArray bytes;
    // A negative size means the real size of the bytes is written into the header.
    qint64 claimedSize = -1; // a section header that claims more than the file holds
};

// A minimal ELF file with a name table and, when given, the version section.
template <typename Header, typename SectionHeader>
QByteArray elfImage(unsigned char elfClass, const std::optional<SectionContents>& version)
{
    // The explicit size keeps the embedded NULs. Offset 0 is the empty name, ".shstrtab" starts at
    // 1, and ".talvo_version" starts at 11, after 1 + 9 characters + NUL: 26 bytes in all.
    const QByteArray names("\0.shstrtab\0.talvo_version\0", 26);
    // Space for the file header comes first; it is filled in at the end, once the offset of the
    // section table is known.
    QByteArray image(sizeof(Header), '\0');
    const auto append = [&image](const QByteArray& bytes) {
        const qint64 offset = image.size();
        image += bytes;
        return offset;
    };

    // Entry 0 stays the empty null section; entry 1 is the name table and entry 2 the version
    // section.
    std::vector<SectionHeader> sections(version ? 3 : 2, SectionHeader{});
    sections[1].sh_name = 1;
    sections[1].sh_type = SHT_STRTAB;
    sections[1].sh_size = static_cast<decltype(sections[1].sh_size)>(names.size());
    sections[1].sh_offset = static_cast<decltype(sections[1].sh_offset)>(append(names));
    if (version) {
        sections[2].sh_name = 11;
        sections[2].sh_type = SHT_PROGBITS;
        sections[2].sh_size = static_cast<decltype(sections[2].sh_size)>(
            version->claimedSize >= 0 ? version->claimedSize : version->bytes.size());
        sections[2].sh_offset = static_cast<decltype(sections[2].sh_offset)>(append(version->bytes));
    }
    // Pads to 8 bytes so the section header table that follows starts aligned.
    while (image.size() % 8 != 0)
        image += '\0';

    Header header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = elfClass;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_DYN;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Header);
    // The section headers are appended right after the padding, at this offset.
    header.e_shoff = static_cast<decltype(header.e_shoff)>(image.size());
    header.e_shentsize = sizeof(SectionHeader);
    header.e_shnum = static_cast<decltype(header.e_shnum)>(sections.size());
    // Points the reader at entry 1 for section names.
    header.e_shstrndx = 1;
    std::memcpy(image.data(), &header, sizeof(Header));
    image.append(reinterpret_cast<const char*>(sections.data()),
                 static_cast<qsizetype>(sections.size() * sizeof(SectionHeader)));
    return image;
}

QByteArray elf64(const std::optional<SectionContents>& version)
{
    return elfImage<Elf64_Ehdr, Elf64_Shdr>(ELFCLASS64, version);
}

QByteArray elf32(const std::optional<SectionContents>& version)
{
    return elfImage<Elf32_Ehdr, Elf32_Shdr>(ELFCLASS32, version);
}

// The number of the Failure that the action raises, or nothing.
std::optional<int> failureNumber(const std::function<void()>& action)
{
    // Also checks that any Failure names VersionInfo as its source.
    try {
        action();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.source(), QStringLiteral("VersionInfo"));
        return failure.number();
    }
    return std::nullopt;
}

TEST(VersionInfoTest, ReadsTheVersionThatTheBuildStampedIntoThisProgram)
{
    const ModuleVersion& v = thisModuleIdentity().version;
    // The expected text is built from the identity stamped in by the build, in the order major,
    // minor, build, revision.
    const QString projectVersion = QStringLiteral("%1.%2.%3.%4").arg(v.major).arg(v.minor).arg(v.build).arg(v.revision);

    VersionInfo info;
    info.setFileName(Module::filePath());

    EXPECT_EQ(info.FileVersion(), projectVersion);
    EXPECT_EQ(info.ProductVersion(), projectVersion);
    EXPECT_EQ(info.OriginalFileName(), QLatin1String(thisModuleIdentity().name));
    EXPECT_EQ(info.InternalName(), QLatin1String(thisModuleIdentity().name));
    EXPECT_EQ(info.CompanyName(), QStringLiteral("Ardentel"));
    // For the synthetic files, Language and CodePage are the two halves of the Translation value,
    // as the 0407fde9 case shows; 0x0409 here is taken from this program's own resource.
    EXPECT_EQ(info.Language(), 0x0409u);
    EXPECT_EQ(info.CodePage(), 0x04E4u);
    EXPECT_EQ(info.FileType(), QStringLiteral("Application"));
    EXPECT_EQ(info.FileSubType(), QStringLiteral("Unknown"));
    EXPECT_EQ(info.FileOS(), QStringLiteral("Unknown API"));
    EXPECT_EQ(info.FileFlags(), QString());
    EXPECT_EQ(info.LegalTrademarks(), QString());
}

TEST(VersionInfoTest, FindsModulesOfThisProcessByFileNameOrPath)
{
    VersionInfo info;
    info.setModuleName(QFileInfo(Module::filePath()).fileName());
    EXPECT_EQ(QFileInfo(info.FileName()).canonicalFilePath(), QFileInfo(Module::filePath()).canonicalFilePath());
    EXPECT_EQ(info.FileType(), QStringLiteral("Application"));

    info.setModuleName(Module::filePath());
    EXPECT_EQ(info.InternalName(), QLatin1String(thisModuleIdentity().name));

    // The platform library is loaded but carries no version resource.
    EXPECT_EQ(failureNumber([&] { info.setModuleName(QStringLiteral("libtalvo_platform.so")); }), noVersionInfoSize);
    EXPECT_EQ(QFileInfo(info.FileName()).fileName(), QStringLiteral("libtalvo_platform.so"));

    // A library not loaded in this process fails at the first step.
    EXPECT_EQ(failureNumber([&] { info.setModuleName(QStringLiteral("libNotLoadedHere.so")); }), noModuleHandle);
}

TEST(VersionInfoTest, ReadsThirtyTwoAndSixtyFourBitFiles)
{
    const test::TestFolder folder;
    // The same resource in both classes must give the same values, so both header widths are read.
    for (const auto& [name, image] : {std::pair{"lib32.so", elf32(SectionContents{completeResource})},
                                      std::pair{"lib64.so", elf64(SectionContents{completeResource})}}) {
        SCOPED_TRACE(name);
        VersionInfo info;
        info.setFileName(folder.write(QLatin1String(name), image));
        EXPECT_EQ(info.FileVersion(), QStringLiteral("2.2.0.5"));
        EXPECT_EQ(info.FileType(), QStringLiteral("DLL"));
    }
}

TEST(VersionInfoTest, RaisesTheFailureOfTheStepThatCannotBeRead)
{
    const test::TestFolder folder;
    const struct {
        const char* name;
        QByteArray content;
        int number;
    } cases[] = {
        {"not-elf.so", QByteArrayLiteral("just some text, no ELF header here"), noVersionInfoSize},
        {"no-section.so", elf64(std::nullopt), noVersionInfoSize},
        {"truncated.so", elf64(SectionContents{completeResource, 4096}), noVersionInfo},
        {"no-translation.so", elf64(SectionContents{resourceWith({{"Translation", std::nullopt}})}), noTranslation},
        {"bad-translation.so", elf64(SectionContents{resourceWith({{"Translation", "0409"}})}), noTranslation},
        {"no-file-type.so", elf32(SectionContents{resourceWith({{"FixedFileType", std::nullopt}})}), noFixedFileInfo},
        {"bad-flags.so", elf64(SectionContents{resourceWith({{"FixedFileFlags", "many"}})}), noFixedFileInfo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VersionInfo info;
        // The program is read first, so any values left over from it would show in the checks
        // below.
        info.setFileName(Module::filePath());
        EXPECT_EQ(failureNumber([&] { info.setFileName(folder.write(QLatin1String(c.name), c.content)); }),
                  c.number);
        // Nothing of the file read before is reported for this one.
        EXPECT_EQ(info.FileVersion(), QString());
        EXPECT_EQ(info.Language(), 0u);
    }

    VersionInfo info;
    // An empty name fails at the file-name step, and a missing file fails at the size step.
    EXPECT_EQ(failureNumber([&] { info.setFileName(QString()); }), noFileName);
    EXPECT_EQ(failureNumber([&] { info.setFileName(folder.filePath(QStringLiteral("missing.so"))); }),
              noVersionInfoSize);
}

TEST(VersionInfoTest, NamingAFileReplacesTheModuleNamedBefore)
{
    const test::TestFolder folder;
    VersionInfo info;
    info.setModuleName(QFileInfo(Module::filePath()).fileName());
    info.setFileName(folder.write(QStringLiteral("lib.so"), elf64(SectionContents{completeResource})));
    // Naming a file clears the module named before it.
    EXPECT_EQ(info.ModuleName(), QString());
    EXPECT_EQ(info.FileVersion(), QStringLiteral("2.2.0.5"));
}

TEST(VersionInfoTest, DescribesTheFixedInformationInWords)
{
    const test::TestFolder folder;
    using Property = std::function<QString(const VersionInfo&)>;
    const Property language = [](const VersionInfo& i) { return QString::number(i.Language(), 16); };
    const Property codePage = [](const VersionInfo& i) { return QString::number(i.CodePage(), 16); };
    const struct {
        Entries entries;
        Property property;
        QString expected;
    } cases[] = {
        {{{"Translation", "00000000"}}, language, "409"},
        {{{"Translation", "0407fde9"}}, codePage, "fde9"},
        {{{"FixedFileFlags", "47"}}, &VersionInfo::FileFlags, "Debug Patched Pre-release Private Special "},
        {{{"FixedFileFlags", "47"}, {"FixedFileFlagsMask", "6"}}, &VersionInfo::FileFlags, "Patched Pre-release "},
        {{{"FixedFileOS", "262148"}}, &VersionInfo::FileOS, "Win32 API on Windows NT"},
        {{{"FixedFileOS", "65538"}}, &VersionInfo::FileOS, "PM16 API on DOS"},
        {{{"FixedFileOS", "327689"}}, &VersionInfo::FileOS, "Unknown API"},
        {{{"FixedFileType", "7"}}, &VersionInfo::FileType, "Static-link library"},
        {{{"FixedFileType", "6"}}, &VersionInfo::FileType, ""},
        {{{"FixedFileType", "3"}, {"FixedFileSubType", "1"}}, &VersionInfo::FileSubType, "Printer"},
        {{{"FixedFileType", "3"}, {"FixedFileSubType", "11"}}, &VersionInfo::FileSubType, "Input Method"},
        {{{"FixedFileType", "3"}, {"FixedFileSubType", "12"}}, &VersionInfo::FileSubType, "Unknown"},
        {{{"FixedFileType", "4"}, {"FixedFileSubType", "3"}}, &VersionInfo::FileSubType, "TrueType"},
        {{{"FixedFileType", "4"}, {"FixedFileSubType", "4"}}, &VersionInfo::FileSubType, "Unknown"},
        {{{"FixedFileType", "5"}, {"FixedFileSubType", "1234"}}, &VersionInfo::FileSubType, "1234"},
        {{{"FixedFileType", "2"}, {"FixedFileSubType", "1"}}, &VersionInfo::FileSubType, "Unknown"},
    };
    for (const auto& c : cases) {
        const QByteArray resource = resourceWith(c.entries);
        // NULs are shown as blanks so the trace is readable.
        SCOPED_TRACE(QByteArray(resource).replace('\0', ' ').toStdString());
        VersionInfo info;
        // The same file name is rewritten for each case with its own resource.
        info.setFileName(folder.write(QStringLiteral("lib.so"), elf64(SectionContents{resource})));
        EXPECT_EQ(c.property(info), c.expected);
    }
}

} // namespace
} // namespace talvo
