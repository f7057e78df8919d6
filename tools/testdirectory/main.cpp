// TalvoTestDirectory <folder> [--contents <ldif>]... [--kerberos] [--if-stopped]
// TalvoTestDirectory --stop <folder>
//
// Lays out the test directory in the folder (the test forest and the further LDIF
// contents), starts it on free loopback ports, left running, and points the suite at
// it through the registry; a directory that ran in that folder before is stopped
// first. With --kerberos it runs with a Kerberos realm of its own in the folder and the
// suite signs in with the ticket of the realm's user; the environment variables that
// name the realm's krb5.conf and ticket cache are printed for the shell that starts the
// suite. With --if-stopped a directory still running in the folder is kept as it is and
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
    const QCommandLineOption kerberos(QStringLiteral("kerberos"),
                                      QStringLiteral("Sign in with Kerberos, in a realm of the directory's own."));
    const QCommandLineOption stop(QStringLiteral("stop"), QStringLiteral("Stop the directory of the folder."));
    const QCommandLineOption ifStopped(QStringLiteral("if-stopped"),
                                       QStringLiteral("Keep a directory that still runs in the folder."));
    parser.addOptions({contents, kerberos, stop, ifStopped});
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
            running ? *running
                    : TestDirectory::startDetached(folder, parser.values(contents),
                                                   parser.isSet(kerberos) ? TestDirectory::SignIn::Kerberos
                                                                          : TestDirectory::SignIn::Simple);
        QTextStream out(stdout);
        out << "The directory runs at " << settings.ldapUri << ", its global catalog at " << settings.globalCatalogUri
            << ".\n";
        if (settings.bindMethod == talvo::directory::DirectorySettings::BindMethod::Kerberos) {
            out << "It signs in with Kerberos; start the suite with:\nexport";
            for (const auto& [name, value] : TestDirectory::kerberosEnvironment(folder))
                out << ' ' << name << "='" << value << '\'';
            out << '\n';
        }
        return Done;
    } catch (const talvo::Failure& failure) {
        QTextStream(stderr) << failure.description() << "\n";
        return Refused;
    }
}
