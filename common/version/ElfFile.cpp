/*
 * Locates a named section of an ELF file from its identification bytes, its file header, the
 * section header table and the section-name string table. Each read is bounded by the file's size.
 * findSection picks the 32- or 64-bit layouts and leaves the file open. read needs that open file,
 * so findSection must come first.
 */
#include "common/version/ElfFile.h"

#include <QSysInfo>

#include <elf.h>

#include <array>
#include <cstring>

namespace talvo {
namespace {

// Header structs are copied raw into memory, so only files in this machine's byte order can be
// read.
constexpr unsigned char nativeByteOrder =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB;

// Section names are short; a larger name table means a damaged file.
constexpr qint64 maxNameTableSize = 1 << 20;

} // namespace

ElfFile::ElfFile(const QString& path) : m_file(path) {}

std::optional<ElfFile::Section> ElfFile::findSection(const QByteArray& name)
{
    if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto ident = readStruct<std::array<unsigned char, EI_NIDENT>>(0);
    if (!ident || std::memcmp(ident->data(), ELFMAG, SELFMAG) != 0 || (*ident)[EI_DATA] != nativeByteOrder)
        return std::nullopt;
    switch ((*ident)[EI_CLASS]) {
    case ELFCLASS64: return findSectionIn<Elf64_Ehdr, Elf64_Shdr>(name);
    case ELFCLASS32: return findSectionIn<Elf32_Ehdr, Elf32_Shdr>(name);
    default: return std::nullopt;
    }
}

std::optional<QByteArray> ElfFile::read(const Section& section)
{
    if (!m_file.isOpen() || !contains(section.offset, section.size) || !m_file.seek(section.offset))
        return std::nullopt;
    QByteArray bytes = m_file.read(section.size);
    if (bytes.size() != section.size)
        return std::nullopt;
    return bytes;
}

template <typename Header, typename SectionHeader>
std::optional<ElfFile::Section> ElfFile::findSectionIn(const QByteArray& name)
{
    const auto header = readStruct<Header>(0);
    // An e_shoff of 0 means there is no section table. Entries are stepped by e_shentsize, which
    // must cover the struct read from each.
    if (!header || header->e_shoff == 0 || header->e_shentsize < sizeof(SectionHeader))
        return std::nullopt;
    const qint64 tableOffset = static_cast<qint64>(header->e_shoff);
    const auto sectionHeader = [&](qint64 index) {
        return readStruct<SectionHeader>(tableOffset + index * header->e_shentsize);
    };

    // Files with very many sections keep the true counts in the first section header.
    const auto first = sectionHeader(0);
    if (!first)
        return std::nullopt;
    const qint64 count = header->e_shnum != 0 ? header->e_shnum : static_cast<qint64>(first->sh_size);
    const qint64 namesIndex = header->e_shstrndx != SHN_XINDEX ? header->e_shstrndx : first->sh_link;
    // Every entry must fit between the table and the file's end: a 10000-byte file with the table
    // at 8000 and 64-byte entries allows at most 31. A table past the end gives a negative bound
    // and is refused.
    if (count <= 0 || count > (m_file.size() - tableOffset) / header->e_shentsize || namesIndex >= count)
        return std::nullopt;

    const auto namesHeader = sectionHeader(namesIndex);
    if (!namesHeader || namesHeader->sh_type == SHT_NOBITS || namesHeader->sh_size > maxNameTableSize)
        return std::nullopt;
    const auto names = read(Section{static_cast<qint64>(namesHeader->sh_offset),
                                    static_cast<qint64>(namesHeader->sh_size)});
    if (!names)
        return std::nullopt;

    // Entry 0 is the null section; NOBITS sections have no bytes in the file, so they are skipped.
    for (qint64 index = 1; index < count; ++index) {
        const auto candidate = sectionHeader(index);
        if (!candidate || candidate->sh_type == SHT_NOBITS || candidate->sh_name >= names->size())
            continue;
        // A name with no closing NUL still stops at the table's end, since QByteArray keeps a NUL
        // after its data.
        if (std::strcmp(names->constData() + candidate->sh_name, name.constData()) == 0)
            return Section{static_cast<qint64>(candidate->sh_offset), static_cast<qint64>(candidate->sh_size)};
    }
    return std::nullopt;
}

template <typename T>
std::optional<T> ElfFile::readStruct(qint64 offset)
{
    T value;
    // T is only returned when all sizeof(T) bytes were read over it.
    if (!contains(offset, sizeof(T)) || !m_file.seek(offset)
        || m_file.read(reinterpret_cast<char*>(&value), sizeof(T)) != static_cast<qint64>(sizeof(T)))
        return std::nullopt;
    return value;
}

bool ElfFile::contains(qint64 offset, qint64 size) const
{
    // The test is written as size <= fileSize - offset, so offset + size is never computed and
    // cannot overflow.
    return offset >= 0 && size >= 0 && offset <= m_file.size() && size <= m_file.size() - offset;
}

} // namespace talvo
