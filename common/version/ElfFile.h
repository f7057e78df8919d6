#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace talvo {

// Finds and reads a named section of an ELF file (32-bit or 64-bit, in the byte order
// of this machine) through its section headers.
class ElfFile {
public:
    struct Section {
        qint64 offset = 0;
        qint64 size = 0;
    };

    explicit ElfFile(const QString& path);

    // Empty when the file cannot be opened, is no ELF file of this machine's byte
    // order, or has no section of that name with contents in the file.
    std::optional<Section> findSection(const QByteArray& name);
    // Empty when the section's bytes cannot all be read.
    std::optional<QByteArray> read(const Section& section);

private:
    template <typename Header, typename SectionHeader>
    std::optional<Section> findSectionIn(const QByteArray& name);
    template <typename T>
    std::optional<T> readStruct(qint64 offset);
    bool contains(qint64 offset, qint64 size) const;

    QFile m_file;
};

} // namespace talvo
