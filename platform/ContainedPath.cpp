/*
 * Resolves a relative path below a root by walking it part by part and canonicalizing each
 * existing part, rejecting any part that lands outside the root's real path. Also turns free text
 * into one file-name part by replacing refused characters and capping its encoded size.
 */
#include "platform/ContainedPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace talvo::platform {
namespace {

// The root as it really is; a root not made yet holds no links.
QString realFolder(const QString& root)
{
    const QFileInfo folder(root);
    const QString real = folder.canonicalFilePath();
    // canonicalFilePath is empty for a root that does not exist, so the cleaned absolute path is
    // used instead.
    return real.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : real;
}

bool isInside(const QString& path, const QString& folder)
{
    if (path == folder)
        return true;
    // The added separator keeps "/data/ab" from counting as inside "/data/a".
    return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

constexpr qsizetype longestNamePartBytes = 120;

bool refusedInNames(QChar c)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    return refused.contains(c) || c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
           || c.category() == QChar::Separator_Paragraph;
}

} // namespace

std::optional<QString> ContainedPath::resolve(const QString& root, const QString& relativePath)
{
    if (QDir::isAbsolutePath(relativePath))
        return std::nullopt;
    const QString realRoot = realFolder(root);
    QString path = realRoot;
    bool existing = true;
    for (const QString& part : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return std::nullopt;
        const QString next = QDir(path).filePath(part);
        const QFileInfo entry(next);
        // Below a part that does not exist, nothing does.
        existing = existing && (entry.exists() || entry.isSymLink());
        if (!existing) {
            path = next;
            continue;
        }
        const QString real = entry.canonicalFilePath();
        if (real.isEmpty() || !isInside(real, realRoot))
            return std::nullopt;
        // Continuing from the canonical path means the next part is looked up where a link really
        // leads.
        path = real;
    }
    // Example, for a root "/r" with no links where only "a" exists: "a/./new/f.txt" gives
    // "/r/a/new/f.txt".
    return path;
}

QString ContainedPath::safeNamePart(const QString& text)
{
    QString part;
    qsizetype bytes = 0;
    bool leading = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A pair of surrogates is one character: it is never cut in two.
        const qsizetype width = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // Only dots at the start are replaced: "..x" gives "__x", while "a.b" keeps its dot.
        const bool replaced = refusedInNames(c) || (leading && c == QLatin1Char('.'));
        const QString piece = replaced ? QStringLiteral("_") : text.mid(i, width);
        leading = leading && c == QLatin1Char('.');
        // Bytes are counted in the local file-name encoding; the first piece that would pass 120
        // ends the part whole.
        bytes += QFile::encodeName(piece).size();
        if (bytes > longestNamePartBytes)
            break;
        part += piece;
        i += width - 1;
    }
    return part;
}

} // namespace talvo::platform
