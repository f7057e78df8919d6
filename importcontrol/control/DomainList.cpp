/*
 * Runs Sitewalk from the control's folder to write the directory's domains into a file, then reads
 * that file back into a dictionary keyed by each line's first field. getDomainList gets the path
 * from domainFilePath and removes any file left from an earlier run. It then launches Sitewalk
 * with that path and reads the file only after a run that started, did not time out and exited
 * with zero. Any failure before the read is logged or shown through tellNotListed, and the
 * dictionary is then returned empty.
 */
#include "importcontrol/control/DomainList.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/module/Module.h"
#include "importcontrol/control/LaunchApplication.h"
#include "platform/MessageBoxService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvo::importcontrol {
namespace {

const QString routineTag = QStringLiteral("[ADSI]getDomainList");
const QString fileName = QStringLiteral("sitewalk.tmp");

constexpr int notStartedText = 1106;
constexpr int timedOutText = 1107;
constexpr int failedText = 1108;
constexpr int notListedTitle = 1109;

// A file that cannot be opened ("File not found").
constexpr int fileNotFound = 53;
// A stale file that cannot be removed ("Permission denied").
constexpr int permissionDenied = 70;

void tellNotListed(int text)
{
    platform::MessageBoxRequest request;
    request.text = myLoadString(text);
    request.title = myLoadString(notListedTitle);
    request.icon = platform::MessageIcon::Exclamation;
    platform::MessageBoxService::ask(request);
}

// What became of the Sitewalk run; the text to tell the administrator, or none when it
// wrote its list.
std::optional<int> failureOf(const platform::ProcessLauncher::Outcome& run)
{
    // The checks run in this order, so a run that never started is reported as such, and a
    // timed-out run is reported as a timeout whatever exit code it carries; for example, started,
    // not timed out and exit code 2 gives failedText.
    if (!run.started)
        return notStartedText;
    if (run.timedOut)
        return timedOutText;
    if (run.exitCode != 0)
        return failedText;
    return std::nullopt;
}

} // namespace

// The module's folder is preferred; the per-user folder is used only when that folder is not
// writable, and it is created first so Sitewalk can write into it.
QString domainFilePath()
{
    const QString besideControl = Module::folder();
    if (QFileInfo(besideControl).isWritable())
        return QDir(besideControl).filePath(fileName);
    const QString perUser = Module::perUserFolder();
    QDir().mkpath(perUser);
    return QDir(perUser).filePath(fileName);
}

Dictionary readDomainFile(const QString& path)
{
    Dictionary domains;
    Routine routine(routineTag, ErrorForm::BoundedWithStep, Tracing::Untraced);
    routine.run([&] {
        routine.step([&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                raiseFailure(fileNotFound, QStringLiteral("File not found: ") + path);
            // Lines are split on CRLF only, so a line that ends with a bare LF stays joined to the
            // next one.
            const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QStringLiteral("\r\n"));
            for (const QString& line : lines) {
                const QStringList fields = line.split(QLatin1Char('|'));
                // Only lines with exactly one '|' count: "a.test|DC=a,DC=test" gives key "a.test"
                // with the distinguished name as its item, while a blank trailing line or one with
                // a second '|' is skipped.
                if (fields.size() != 2)
                    continue;
                routine.log().log(fields.at(0) + QLatin1Char('\t') + fields.at(1), LogLevel::Info,
                                  QStringLiteral("getDomainList"));
                if (!domains.exists(fields.at(0)))
                    domains.add(fields.at(0), fields.at(1));
            }
        });
    });
    return domains;
}

Dictionary getDomainList()
{
    Routine routine(routineTag, ErrorForm::BoundedWithStep);
    Dictionary domains;
    routine.run([&] {
        const QString path = domainFilePath();
        // The earlier file must go before the launch, or a failed Sitewalk run could leave an old
        // list to be read as this one's; when it cannot be removed, the administrator sees
        // failedText and nothing is launched.
        if (!routine.step([&] {
                if (QFile::exists(path) && !QFile::remove(path))
                    raiseFailure(permissionDenied, QStringLiteral("Cannot remove the domain list of an earlier run: ")
                                                       + path);
            })) {
            tellNotListed(failedText);
            return;
        }
        const platform::ProcessLauncher::Outcome run =
            LaunchApplication(QDir(Module::folder()).filePath(QStringLiteral("Sitewalk")), {path}, true);
        if (const std::optional<int> failure = failureOf(run)) {
            routine.log().log(QStringLiteral("Sitewalk did not list the domains: ") + myLoadString(*failure),
                              LogLevel::Error, routine.tag());
            tellNotListed(*failure);
            return;
        }
        domains = readDomainFile(path);
    });
    return domains;
}

} // namespace talvo::importcontrol
