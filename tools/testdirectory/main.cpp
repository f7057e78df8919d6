// TalvoTestDirectory <folder> [--contents <ldif>]... [--if-stopped]
// TalvoTestDirectory --stop <folder>
//
// Lays out the test directory in the folder (the test forest and the further LDIF
// contents), starts it on free loopback ports, left running, and points the suite at
// it through the registry; a directory that ran in that folder before is stopped
// first. With --if-stopped a directory still running in the folder is kept as it is and
// the suite pointed at it again. --stop stops the directory of the folder.
#include "platform/Failure.h"
#include "tools/testdirectory/TestDirectory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

enum ExitCode { Done = 0, Refused = 1, WrongUsage = 2 };

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Starts the test directory and points the suite at it."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The folder the directory lives in."));
    const QCommandLineOption contents(QStringLiteral("contents"),
                                      QStringLiteral("Further LDIF contents, added after the test forest."),
                                      QStringLiteral("ldif"));
    const QCommandLineOption stop(QStringLiteral("stop"), QStringLiteral("Stop the directory of the folder."));
    const QCommandLineOption ifStopped(QStringLiteral("if-stopped"),
                                       QStringLiteral("Keep a directory that still runs in the folder."));
    parser.addOptions({contents, stop, ifStopped});
    parser.process(application);

    if (parser.positionalArguments().size() != 1) {
        QTextStream(stderr) << "Name one folder.\n\n" << parser.helpText();
        return WrongUsage;
    }
    const QString folder = parser.positionalArguments().constFirst();
    using talvo::testdirectory::TestDirectory;
    if (parser.isSet(stop)) {
        if (TestDirectory::stopDetached(folder))
            QTextStream(stdout) << "Stopped the directory of " << folder << ".\n";
        else
            QTextStream(stdout) << "No directory of " << folder << " was running.\n";
        return Done;
    }
    try {
        const std::optional<talvo::directory::DirectorySettings> running =
            parser.isSet(ifStopped) ? TestDirectory::runningDetached(folder) : std::nullopt;
        if (running)
            running->writeToRegistry();
        const talvo::directory::DirectorySettings settings =
            running ? *running : TestDirectory::startDetached(folder, parser.values(contents));
        QTextStream(stdout) << "The directory runs at " << settings.ldapUri << ", its global catalog at "
                            << settings.globalCatalogUri << ".\n";
        return Done;
    } catch (const talvo::Failure& failure) {
        QTextStream(stderr) << failure.description() << "\n";
        return Refused;
    }
}
