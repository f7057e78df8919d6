#include "rostavia/mainwindow/ReportSaving.h"

#include "common/localize/Localize.h"
#include "common/util/Utilities.h"
#include "platform/ContainedPath.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace talvo::rostavia {
namespace {

constexpr int leadsOutOfReports = 1322;

// Anything under the name, a link leading nowhere too.
bool taken(const QString& path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

// A report is never written over an earlier one, even within the same second.
QString unusedReportPath(const QString& reportsFolder, const QString& namePart)
{
    const QString path = getReportFileName(reportsFolder, namePart);
    const QFileInfo file(path);
    QString candidate = path;
    for (int number = 2; taken(candidate); ++number)
        candidate = file.dir().filePath(file.completeBaseName() + QStringLiteral("_%1.").arg(number) + file.suffix());
    return candidate;
}

} // namespace

SavedReport saveReport(const QString& reportsFolder, const QString& namePart, const QString& report)
{
    const QString proposed = unusedReportPath(reportsFolder, namePart);
    const std::optional<QString> path = platform::ContainedPath::resolve(reportsFolder, QFileInfo(proposed).fileName());
    if (!path)
        return {proposed, myLoadString(leadsOutOfReports)};
    // Written beside its place and renamed there once it is whole; a write that fails
    // takes its part-written file away.
    QSaveFile file(*path);
    const QByteArray bytes = report.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {*path, file.errorString()};
    return {*path, QString()};
}

} // namespace talvo::rostavia
