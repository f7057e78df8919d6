/*
 * Turns arbitrary text into a single file-name part and resolves a name inside a real folder.
 * fileInFolder accepts only names that safeFileNamePart would leave unchanged.
 */
#include "common/util/SafeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvo {
namespace {

constexpr qsizetype longestPartBytes = 120;

bool refusedInNames(QChar c)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    return refused.contains(c) || c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
           || c.category() == QChar::Separator_Paragraph;
}

} // namespace

QString safeFileNamePart(const QString& text)
{
    QString part;
    qsizetype bytes = 0;
    bool leading = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A pair of surrogates is one character: it is never cut in two.
        const qsizetype width = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // Dots are replaced only while every earlier character was a dot, e.g. "..a.b" becomes
        // "__a.b".
        const bool replaced = refusedInNames(c) || (leading && c == QLatin1Char('.'));
        const QString piece = replaced ? QStringLiteral("_") : text.mid(i, width);
        leading = leading && c == QLatin1Char('.');
        // The limit counts bytes in the file system's encoding, not characters. The loop stops
        // before the piece that would pass 120 bytes, so a part never ends in half a character.
        bytes += QFile::encodeName(piece).size();
        if (bytes > longestPartBytes)
            break;
        part += piece;
        i += width - 1;
    }
    return part;
}

std::optional<QString> fileInFolder(const QString& folder, const QString& fileName)
{
    if (fileName.isEmpty() || safeFileNamePart(fileName) != fileName)
        return std::nullopt;
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (realFolder.isEmpty() || !QFileInfo(realFolder).isDir())
        return std::nullopt;
    const QString path = QDir(realFolder).filePath(fileName);
    // A final symbolic link is refused even though the folder itself was resolved to its real
    // path.
    if (QFileInfo(path).isSymLink())
        return std::nullopt;
    return path;
}

} // namespace talvo
