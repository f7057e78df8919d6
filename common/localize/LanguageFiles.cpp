/*
 * Finds the language files in one folder with two prefixes: fileFor builds
 * "<libraryPrefix><code>.lang" and matches it without regard to case against the readable files,
 * and availableCodes lists the codes after the listing prefix.
 */
#include "common/localize/LanguageFiles.h"

#include <QDir>

namespace talvo {
namespace {

constexpr int codeLength = 3;

} // namespace

LanguageFiles::LanguageFiles(QString folder, QString libraryPrefix, QString listPrefix)
    : m_folder(std::move(folder)), m_libraryPrefix(std::move(libraryPrefix)), m_listPrefix(std::move(listPrefix))
{
}

QString LanguageFiles::fileFor(const QString& code) const
{
    const QString wanted = m_libraryPrefix + code + QStringLiteral(".lang");
    const QDir folder(m_folder);
    // Only readable files are listed, so an unreadable one counts as absent.
    const QStringList names = folder.entryList(QDir::Files | QDir::Readable);
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return {};
}

QStringList LanguageFiles::availableCodes() const
{
    QStringList codes;
    // Sorted by name, so the codes come out in file name order.
    const QStringList names = QDir(m_folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names)
        if (name.startsWith(m_listPrefix, Qt::CaseInsensitive))
            codes.append(name.mid(m_listPrefix.size(), codeLength));
    if (codes.isEmpty())
        codes.append(QString());
    return codes;
}

} // namespace talvo
