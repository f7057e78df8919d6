#include "platform/ContainedPath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace talvo::platform {
namespace {

// The root as it really is; a root not made yet holds no links.
QString realFolder(const QString& root)
{
    const QFileInfo folder(root);
    const QString real = folder.canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : real;
}

bool isInside(const QString& path, const QString& folder)
{
    if (path == folder)
        return true;
    return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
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
        path = real;
    }
    return path;
}

} // namespace talvo::platform
