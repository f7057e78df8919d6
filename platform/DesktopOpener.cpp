#include "platform/DesktopOpener.h"

#include "platform/Notices.h"
#include "platform/ProcessLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace talvo::platform {
namespace {

// The desktop's opener ends as soon as it has handed the target on, or has found
// nothing to hand it to; some hand it to a program that they then wait for. A browser
// started for a page either hands it to its running window and ends, or shows it.
constexpr int answerMilliseconds = 2000;

const QString noticeSource = QStringLiteral("[DesktopOpener]");

struct Command {
    QString program;
    QStringList arguments;
};

DesktopOpener::Handler& installedHandler()
{
    static DesktopOpener::Handler handler;
    return handler;
}

QUrl urlOf(const QString& target)
{
    // Absolute paths open as files (blanks and all); everything else as an address.
    if (QFileInfo(target).isAbsolute())
        return QUrl::fromLocalFile(target);
    return QUrl::fromUserInput(target);
}

// What a browser shows: web addresses and local HTML files.
bool isWebPage(const QUrl& url)
{
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        return true;
    const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
    return url.isLocalFile() && (suffix == QLatin1String("htm") || suffix == QLatin1String("html"));
}

// A word of a BROWSER command with "%s" standing for the target and "%%" for "%".
QString expandedWord(const QString& word, const QString& target, bool& placed)
{
    QString expanded;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar next = i + 1 < word.size() ? word.at(i + 1) : QChar();
        if (word.at(i) == QLatin1Char('%') && next == QLatin1Char('s')) {
            expanded += target;
            placed = true;
            ++i;
        } else if (word.at(i) == QLatin1Char('%') && next == QLatin1Char('%')) {
            expanded += QLatin1Char('%');
            ++i;
        } else {
            expanded += word.at(i);
        }
    }
    return expanded;
}

// The commands of the BROWSER variable, tried in their order: separated by ":", each
// split into words as a command line is (no shell sees it), the target where "%s"
// stands or else after the last word.
QList<Command> browserVariableCommands(const QString& target)
{
    QList<Command> commands;
    for (const QString& entry : qEnvironmentVariable("BROWSER").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        QStringList words;
        bool placed = false;
        for (const QString& word : QProcess::splitCommand(entry))
            words.append(expandedWord(word, target, placed));
        if (words.isEmpty())
            continue;
        if (!placed)
            words.append(target);
        const QString program = words.takeFirst();
        commands.append({program, words});
    }
    return commands;
}

// The desktop's opener first; for a page then the browsers the desktop names: the
// BROWSER variable, the system's default browser and its sensible choice.
QList<Command> openingCommands(const QUrl& url)
{
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    QList<Command> commands{{QStringLiteral("xdg-open"), {target}}};
    if (isWebPage(url)) {
        commands += browserVariableCommands(target);
        commands.append({QStringLiteral("x-www-browser"), {target}});
        commands.append({QStringLiteral("sensible-browser"), {target}});
    }
    return commands;
}

enum class Answer { NotThere, Refused, Opened };

// The command says by its exit code whether it took the target; one still running when
// the wait ends has it on show.
Answer run(const Command& command)
{
    const QString program = QStandardPaths::findExecutable(command.program);
    if (program.isEmpty())
        return Answer::NotThere;
    const ProcessLauncher::Outcome outcome = ProcessLauncher::runAndWait(
        program, command.arguments, answerMilliseconds, ProcessLauncher::AtBound::LeaveRunning);
    if (!outcome.started) {
        Notices::post(noticeSource, QStringLiteral("%1 could not be started.").arg(program));
        return Answer::NotThere;
    }
    if (outcome.timedOut || outcome.exitCode == 0)
        return Answer::Opened;
    Notices::post(noticeSource, QStringLiteral("%1 did not open %2 (exit code %3).")
                                    .arg(command.program, command.arguments.join(QLatin1Char(' ')))
                                    .arg(outcome.exitCode));
    return Answer::Refused;
}

} // namespace

bool DesktopOpener::openTarget(const QString& target)
{
    if (installedHandler())
        return installedHandler()(Request{{}, {}, target});
    const QUrl url = urlOf(target);
    if (!url.isValid() || url.isEmpty())
        return false;
    bool anyThere = false;
    for (const Command& command : openingCommands(url)) {
        const Answer answer = run(command);
        if (answer == Answer::Opened)
            return true;
        anyThere = anyThere || answer == Answer::Refused;
    }
    // With none of them on this computer, Qt's own guess at the desktop; it cannot tell
    // whether anything took the target.
    return !anyThere && QDesktopServices::openUrl(url);
}

bool DesktopOpener::startProgram(const QString& program, const QStringList& arguments)
{
    if (installedHandler())
        return installedHandler()(Request{program, arguments, {}});
    return ProcessLauncher::startDetached(program, arguments);
}

void DesktopOpener::setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}

} // namespace talvo::platform
