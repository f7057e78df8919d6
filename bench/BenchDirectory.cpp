/*
 * Builds the directory benchmarks' fixture and runs their ldapsearch control. BenchDirectoryFolder
 * writes an LDIF of the bench container and its users into a temporary folder and builds a test
 * directory from it. The settings it answers come from that directory and then feed
 * listThroughLdapsearch, so the folder object must outlive those listings.
 */
#include "bench/BenchDirectory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <stdexcept>

namespace talvo::bench {

DirectoryBenchOptions parseDirectoryBenchOptions(const QCoreApplication& application)
{
    // The defaults come from the struct's initialisers, and toInt answers 0 for text that is not a
    // number.
    const DirectoryBenchOptions defaults;
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption users(QStringLiteral("users"), QStringLiteral("Users in the container."),
                                   QStringLiteral("n"), QString::number(defaults.users));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Timed runs of each way."), QStringLiteral("n"),
                                  QString::number(defaults.runs));
    parser.addOptions({users, runs});
    parser.process(application);
    return {parser.value(users).toInt(), parser.value(runs).toInt()};
}

namespace {

// The LDIF file of the bench container and its users.
QString writeBenchUsers(const QString& folder, int users)
{
    QFile file(folder + QStringLiteral("/bench-users.ldif"));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the users' LDIF");
    QTextStream ldif(&file);
    // The container's entry comes first, ahead of the users whose DNs name it.
    ldif << "dn: " << benchContainer << "\nobjectClass: organizationalUnit\nobjectClass: directoryObject\nou: Bench\n"
         << "objectCategory: organizationalUnit\n\n";
    for (int n = 1; n <= users; ++n) {
        // For n = 42 this gives bench00042; past 99999 the number simply grows wider.
        const QString alias = QStringLiteral("bench%1").arg(n, 5, 10, QLatin1Char('0'));
        ldif << "dn: CN=User " << n << ',' << benchContainer << "\nobjectClass: user\nobjectClass: directoryObject\n";
        // Every fifth user is a subscriber, so 10,000 users hold 2,000, and user 10 gets the DTMF
        // id 20010.
        if (n % 5 == 0)
            ldif << "objectClass: marroOvluSubscriber\nmarroOvluDtmfId: " << 20000 + n
                 << "\nmarroOvluObjectType: 1\nmarroOvluUMLocationObjectId: {3F2B8C1E-5A47-4D6B-9E21-0C7D8A4B6F10}\n";
        // These attributes make every user match userFilter. User 7 gets the telephone number
        // 30007.
        ldif << "cn: User " << n << "\nsn: User\ngivenName: Bench " << n << "\ndisplayName: Bench User " << n
             << "\nobjectCategory: person\nobjectCategory: user\nmailNickname: " << alias << "\nmail: " << alias
             << "@talvo.test\nhomeMDB: CN=Store1,CN=Group1,CN=InformationStore,CN=MAIL01,CN=Servers,CN=Org\n"
             << "telephoneNumber: " << 30000 + n << "\n\n";
    }
    // ldif is destroyed before file, so it flushes into the file before the file closes.
    return file.fileName();
}

} // namespace

// m_folder exists before this body runs. It is declared first, so it is destroyed after the
// directory that lives in it.
BenchDirectoryFolder::BenchDirectoryFolder(int users)
{
    qputenv("TALVO_REGISTRY_ROOT", m_folder.filePath(QStringLiteral("registry")).toLocal8Bit());
    m_directory = std::make_unique<testdirectory::TestDirectory>(m_folder.filePath(QStringLiteral("directory")),
                                                                  QStringList{writeBenchUsers(m_folder.path(), users)});
}

QByteArray listThroughLdapsearch(const directory::DirectorySettings& settings, int pageSize, bool discardOutput)
{
    QProcess ldapsearch;
    // Discarded output goes to the null device, so no pipe fills, and the answer is then empty.
    if (discardOutput)
        ldapsearch.setStandardOutputFile(QProcess::nullDevice());
    // -LLL prints bare LDIF, -y reads the password file, -s one stays one level down, and
    // pr=N/noprompt pages without pausing. If ldapsearch is not found, the program is empty and
    // the wait below fails.
    ldapsearch.start(QStandardPaths::findExecutable(QStringLiteral("ldapsearch")),
                     QStringList{QStringLiteral("-x"), QStringLiteral("-LLL"), QStringLiteral("-H"),
                                 settings.globalCatalogUri, QStringLiteral("-D"), settings.bindDn, QStringLiteral("-y"),
                                 settings.passwordFile, QStringLiteral("-b"), benchContainer, QStringLiteral("-s"),
                                 QStringLiteral("one"), QStringLiteral("-E"),
                                 QStringLiteral("pr=%1/noprompt").arg(pageSize), userFilter}
                         + userAttributes);
    // Passing -1 waits without a time limit.
    if (!ldapsearch.waitForFinished(-1) || ldapsearch.exitCode() != 0)
        throw std::runtime_error("ldapsearch failed: " + ldapsearch.readAllStandardError().toStdString());
    return ldapsearch.readAllStandardOutput();
}

} // namespace talvo::bench
