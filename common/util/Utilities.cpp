/*
 * Turns the process's command line into a table of switches and ends the process with a message
 * when a switch repeats. The arguments are read as typed from /proc and joined back into one line
 * first. SwitchReader keeps all parsing state, and parseCommandLine feeds it one character at a
 * time, stopping at the first repeat. Alongside sit helpers that open reports in a browser or the
 * desktop's handler, hand control to an earlier running instance, name report files and make
 * GUIDs.
 */
#include "common/util/Utilities.h"

#include "common/error/ErrorHandler.h"
#include "common/registry/RegistryAPI.h"
#include "platform/ContainedPath.h"
#include "platform/Clock.h"
#include "platform/DesktopOpener.h"
#include "platform/MessageBoxService.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QUuid>

#include <algorithm>
#include <cstdlib>

namespace talvo {
namespace {

constexpr int activationTimeoutMilliseconds = 2000;

bool isSwitchStart(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('-');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The switch table as it is built up, one character at a time.
class SwitchReader {
public:
    // False once a switch came twice.
    bool read(QChar c)
    {
        // A "/" or "-" ends any switch under way, even inside a value or quotes, and opens a new
        // name: "/a x-y" stores a as "x" and begins a switch named y.
        if (isSwitchStart(c)) {
            if (!storePending())
                return false;
            m_inName = true;
            m_inValue = false;
        } else if (c == QLatin1Char('"')) {
            // The quote marks themselves are not kept; blanks between them are taken as text.
            m_inQuotes = !m_inQuotes;
        } else if (isBlank(c) && !m_inQuotes) {
            // The first blank after a name moves on to its value; a later blank stores the pair,
            // so "/Server x /debug" gives server = "x" and debug = "".
            if (m_inName) {
                m_inName = false;
                m_inValue = true;
            } else if (!storePending()) {
                return false;
            }
        } else if (m_inName) {
            m_name.append(c);
        } else if (m_inValue) {
            m_value.append(c);
        }
        return true;
    }

    // Stores the switch being read, if it has a name; false when it is a repeat.
    bool storePending()
    {
        if (m_name.isEmpty())
            return true;
        // Keys are lower case, so "/A" repeats "/a"; the repeat is reported as typed, and the
        // caller reads nothing after it.
        const QString key = m_name.toLower();
        if (m_result.table.exists(key)) {
            m_result.repeatedSwitch = m_name;
            return false;
        }
        m_result.table.add(key, m_value);
        m_name.clear();
        m_value.clear();
        return true;
    }

    CommandLineSwitches result() const { return m_result; }

private:
    CommandLineSwitches m_result;
    QString m_name;
    QString m_value;
    bool m_inName = false;
    bool m_inValue = false;
    bool m_inQuotes = false;
};

[[noreturn]] void refuseRepeatedSwitch(const QString& name)
{
    platform::MessageBoxRequest request;
    request.title = QStringLiteral("Command Line Argument Error");
    request.text = QStringList{QStringLiteral("The command line arguments specified are invalid."),
                               QStringLiteral("You can not specify argument: ") + name + QStringLiteral(" twice."),
                               QStringLiteral("Please remove the duplicate arguments and try again.")}
                       .join(QLatin1Char('\n'));
    request.buttons = platform::MessageButtons::Ok;
    request.icon = platform::MessageIcon::Critical;
    platform::MessageBoxService::ask(request);
    // std::_Exit ends at once: no atexit handlers, static destructors or Qt shutdown run.
    std::_Exit(1);
}

} // namespace

CommandLineSwitches parseCommandLine(const QString& commandLine)
{
    SwitchReader reader;
    for (const QChar c : commandLine) {
        if (!reader.read(c))
            return reader.result();
    }
    // The last switch has no blank after it; storing it here still sets repeatedSwitch when it is
    // a repeat.
    reader.storePending();
    return reader.result();
}

// Example: {"/server", "my host"} gives /server "my host", which parseCommandLine reads back as
// server = "my host".
QString commandLineOf(const QStringList& arguments)
{
    QStringList parts;
    for (const QString& argument : arguments) {
        const bool hasBlank = std::any_of(argument.cbegin(), argument.cend(), isBlank);
        parts.append(hasBlank ? QLatin1Char('"') + argument + QLatin1Char('"') : argument);
    }
    return parts.join(QLatin1Char(' '));
}

Dictionary GetCommandLine(const QString& commandLine)
{
    CommandLineSwitches switches;
    Routine routine(QStringLiteral("[mdlUtilities]GetCommandLine"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        routine.step([&] { switches = parseCommandLine(commandLine); });
        // A repeat ends the process here, before any table is returned.
        if (switches.repeatedSwitch)
            refuseRepeatedSwitch(*switches.repeatedSwitch);
    });
    return switches.table;
}

Dictionary GetCommandLine()
{
    // Reads the arguments as typed rather than Qt's list, so a Qt option given twice is refused as
    // well.
    return GetCommandLine(commandLineOf(typedArguments()));
}

QStringList typedArguments()
{
    // The kernel's record of the command line: each argument ends with a NUL.
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    if (!commandLine.open(QIODevice::ReadOnly)) {
        oLog().log(QStringLiteral("The command line cannot be read (%1); Qt's own options are not among the "
                                  "arguments checked")
                       .arg(commandLine.errorString()),
                   LogLevel::Warning, QStringLiteral("[mdlUtilities]typedArguments"));
        return QCoreApplication::arguments().mid(1);
    }
    QByteArray text = commandLine.readAll();
    // Dropping the final NUL keeps split from adding an empty last argument; an empty record
    // yields only entry 0, which the loop skips.
    if (text.endsWith('\0'))
        text.chop(1);
    const QList<QByteArray> arguments = text.split('\0');
    QStringList typed;
    // Entry 0 is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        typed.append(QFile::decodeName(arguments.at(i)));
    return typed;
}

bool LaunchInternetExplorer(const QString& strPath, bool fUseBrowser)
{
    static BrowserLauncher launcher;
    return launcher.launch(strPath, fUseBrowser);
}

bool BrowserLauncher::launch(const QString& strPath, bool fUseBrowser)
{
    // The launcher is one static object for the process; an empty program means no browser was
    // found yet, so the registry is asked again on each call until one is.
    if (m_browserCommand.program.isEmpty())
        m_browserCommand = registeredBrowser();
    // Without a registered browser the report goes to the desktop's handler as well.
    if (!fUseBrowser || m_browserCommand.program.isEmpty())
        return platform::DesktopOpener::openTarget(strPath);
    return platform::DesktopOpener::startProgram(m_browserCommand.program,
                                                 m_browserCommand.arguments + QStringList{strPath});
}

BrowserLauncher::BrowserCommand BrowserLauncher::registeredBrowser()
{
    const QString command =
        getRegistryValue(HKEY_CLASSES_ROOT, QStringLiteral("htmlfile\\shell\\open\\command"), QString(), REG_SZ,
                         QString())
            .toString();
    // A quoted program path loses the arguments that follow it.
    if (command.startsWith(QLatin1Char('"'))) {
        // The search starts at 1 to pass the opening quote: "\"/opt/b/browser\" -new" gives
        // program /opt/b/browser and no arguments. A missing closing quote raises failure 5.
        const qsizetype closingQuote = command.indexOf(QLatin1Char('"'), 1);
        if (closingQuote < 0)
            raiseFailure(5, QStringLiteral("Invalid procedure call or argument"));
        return {command.mid(1, closingQuote - 1), {}};
    }
    // Unquoted, the value is split into words at blanks, with double quotes grouping; the first
    // word is the program and the rest are its arguments. An empty value yields no program.
    QStringList words = QProcess::splitCommand(command);
    if (words.isEmpty())
        return {};
    const QString program = words.takeFirst();
    return {program, words};
}

void activatePrevInstance(platform::SingleInstance& instance)
{
    // Should this instance go on, its messages must not pass for the first instance's.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("unwanted instance"));
    // The exit status is 0, and it comes without cleanup once the earlier instance answers within
    // the timeout.
    if (instance.activateEarlierInstance(activationTimeoutMilliseconds))
        std::_Exit(0);
}

QString getReportFileName(const QString& strReportsFolder, const QString& strName)
{
    // The stamp is local time to the second from the platform clock and is always fifteen
    // characters long.
    const QString stamp = platform::Clock::instance().now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    return QDir(strReportsFolder)
        .filePath(platform::ContainedPath::safeNamePart(strName) + QLatin1Char('_') + stamp + QStringLiteral(".htm"));
}

void setDictItem(Dictionary& dictionary, const QString& strKey, const QVariant& vItem)
{
    if (dictionary.exists(strKey))
        dictionary.replace(strKey, vItem);
    else
        dictionary.add(strKey, vItem);
}

QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

} // namespace talvo
