// TalvoRegControl [/u] [/s] <control file>
//
// Registers a control file (writes the registry entries that map its ProgIDs to it), or
// with /u unregisters it. /s keeps it silent; otherwise the outcome is written to
// standard output. Switches start with "/" or "-", are letters only, ignore case and
// may be joined ("/su"); any other argument is the file.
#include "platform/controls/ControlRegistration.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <optional>

namespace {

using talvo::platform::ControlRegistration;
using Outcome = ControlRegistration::Outcome;

// The exit codes of the registration tool the controls were first made for.
enum ExitCode { Done = 0, WrongUsage = 1, CannotRead = 3, NotAControl = 4, RegistryFailed = 5 };

struct Request {
    bool unregister = false;
    bool silent = false;
    QString filePath;
};

std::optional<Request> parseArguments(const QStringList& arguments)
{
    static const QRegularExpression switchPattern(QStringLiteral("^[/-]([A-Za-z]+)$"));
    Request request;
    for (const QString& argument : arguments) {
        const QRegularExpressionMatch match = switchPattern.match(argument);
        if (!match.hasMatch()) {
            if (!request.filePath.isEmpty())
                return std::nullopt;
            request.filePath = argument;
            continue;
        }
        for (const QChar letter : match.captured(1).toLower()) {
            if (letter == QLatin1Char('s'))
                request.silent = true;
            else if (letter == QLatin1Char('u'))
                request.unregister = true;
            else
                return std::nullopt;
        }
    }
    if (request.filePath.isEmpty())
        return std::nullopt;
    return request;
}

ExitCode exitCodeOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Succeeded:
        return Done;
    case Outcome::CannotRead:
        return CannotRead;
    case Outcome::NotAControl:
        return NotAControl;
    case Outcome::RegistryNotReadable:
    case Outcome::RegistryNotWritable:
        return RegistryFailed;
    }
    return NotAControl;
}

QString reportOf(const Request& request, const ControlRegistration::Result& result)
{
    const QString progIds = result.progIds.join(QStringLiteral(", "));
    switch (result.outcome) {
    case Outcome::Succeeded:
        return request.unregister ? QStringLiteral("Unregistered %1 (%2).").arg(request.filePath, progIds)
                                  : QStringLiteral("Registered %1 (%2).").arg(request.filePath, progIds);
    case Outcome::CannotRead:
        return QStringLiteral("%1 cannot be read.").arg(request.filePath);
    case Outcome::NotAControl:
        return QStringLiteral("%1 is not a control file.").arg(request.filePath);
    case Outcome::RegistryNotReadable:
        return QStringLiteral("The registry cannot be read; %1 (%2) is left as it was.").arg(request.filePath, progIds);
    case Outcome::RegistryNotWritable:
        return QStringLiteral("The registry cannot be written for %1 (%2).").arg(request.filePath, progIds);
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const std::optional<Request> request = parseArguments(QCoreApplication::arguments().mid(1));
    if (!request) {
        QTextStream(stderr) << "Usage: TalvoRegControl [/u] [/s] <control file>\n";
        return WrongUsage;
    }

    const ControlRegistration::Result result = request->unregister
                                                   ? ControlRegistration::unregisterFile(request->filePath)
                                                   : ControlRegistration::registerFile(request->filePath);
    if (!request->silent)
        QTextStream(stdout) << reportOf(*request, result) << '\n';
    return exitCodeOf(result.outcome);
}
