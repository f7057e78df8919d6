// bench_directory_listing [--users <n>] [--runs <n>]
//
// Times the listing of the mail-enabled users of one container of the test directory
// (10,000 users by default), read the way the import control reads them: its user query
// on the container's global catalog path, one level deep, in pages. Two ways, with the
// same filter, scope, attributes and paging: through the directory layer (a new
// connection per run, every value of every row read) and through ldapsearch with its
// output sent to /dev/null. Once with the import control's pages of 10 rows and once
// with pages of 1,000.
#include "bench/BenchmarkSupport.h"
#include "platform/directory/DirectoryConnection.h"
#include "tools/testdirectory/TestDirectory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

using namespace talvo;
using namespace talvo::bench;

const QString container = QStringLiteral("OU=Bench,DC=talvo,DC=test");
const QStringList attributes{"displayName", "mailNickname", "givenName", "sn", "telephoneNumber", "marroOvluDtmfId",
                             "marroOvluObjectType"};
const QString filter =
    QStringLiteral("(&(mailNickname=*)(objectCategory=user)(objectCategory=person)(homeMDB=*))");

// The container with its users, every fifth a subscriber.
QString writeUsers(const QString& folder, int users)
{
    QFile file(folder + QStringLiteral("/bench-users.ldif"));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the users' LDIF");
    QTextStream ldif(&file);
    ldif << "dn: " << container << "\nobjectClass: organizationalUnit\nobjectClass: directoryObject\nou: Bench\n"
         << "objectCategory: organizationalUnit\n\n";
    for (int n = 1; n <= users; ++n) {
        const QString alias = QStringLiteral("bench%1").arg(n, 5, 10, QLatin1Char('0'));
        ldif << "dn: CN=User " << n << ',' << container << "\nobjectClass: user\nobjectClass: directoryObject\n";
        if (n % 5 == 0)
            ldif << "objectClass: marroOvluSubscriber\nmarroOvluDtmfId: " << 20000 + n
                 << "\nmarroOvluObjectType: 1\nmarroOvluUMLocationObjectId: {3F2B8C1E-5A47-4D6B-9E21-0C7D8A4B6F10}\n";
        ldif << "cn: User " << n << "\nsn: User\ngivenName: Bench " << n << "\ndisplayName: Bench User " << n
             << "\nobjectCategory: person\nobjectCategory: user\nmailNickname: " << alias << "\nmail: " << alias
             << "@talvo.test\nhomeMDB: CN=Store1,CN=Group1,CN=InformationStore,CN=MAIL01,CN=Servers,CN=Org\n"
             << "telephoneNumber: " << 30000 + n << "\n\n";
    }
    return file.fileName();
}

int listThroughLayer(const directory::DirectorySettings& settings, int pageSize)
{
    directory::DirectoryConnection connection(settings);
    directory::DirectoryRows rows = connection.execute(
        QStringLiteral("SELECT AdsPath, %1 FROM 'GC://%2' WHERE mailNickname='*' AND objectCategory='user' AND "
                       "objectCategory='person' AND homeMDB='*' ")
            .arg(attributes.join(QStringLiteral(", ")), container),
        {pageSize, directory::SearchScope::OneLevel});
    int count = 0;
    while (rows.next()) {
        for (qsizetype column = 0; column < rows.columns().size(); ++column)
            rows.value(column);
        ++count;
    }
    return count;
}

// ldapsearch with the same search; answers its output unless it is discarded.
QByteArray listThroughLdapsearch(const directory::DirectorySettings& settings, int pageSize, bool discardOutput)
{
    QProcess ldapsearch;
    if (discardOutput)
        ldapsearch.setStandardOutputFile(QProcess::nullDevice());
    ldapsearch.start(QStandardPaths::findExecutable(QStringLiteral("ldapsearch")),
                     QStringList{QStringLiteral("-x"), QStringLiteral("-LLL"), QStringLiteral("-H"),
                                 settings.globalCatalogUri, QStringLiteral("-D"), settings.bindDn, QStringLiteral("-y"),
                                 settings.passwordFile, QStringLiteral("-b"), container, QStringLiteral("-s"),
                                 QStringLiteral("one"), QStringLiteral("-E"),
                                 QStringLiteral("pr=%1/noprompt").arg(pageSize), filter}
                         + attributes);
    if (!ldapsearch.waitForFinished(-1) || ldapsearch.exitCode() != 0)
        throw std::runtime_error("ldapsearch failed: " + ldapsearch.readAllStandardError().toStdString());
    return ldapsearch.readAllStandardOutput();
}

int run(int users, int runs)
{
    QTemporaryDir folder;
    qputenv("TALVO_REGISTRY_ROOT", folder.filePath(QStringLiteral("registry")).toLocal8Bit());
    const testdirectory::TestDirectory directory(folder.filePath(QStringLiteral("directory")),
                                                  {writeUsers(folder.path(), users)});
    const directory::DirectorySettings& settings = directory.settings();

    for (const int pageSize : {10, 1000}) {
        const int layerRows = listThroughLayer(settings, pageSize);
        const int ldapsearchRows = int(listThroughLdapsearch(settings, pageSize, false).count("\ndn: ")) + 1;
        out() << "Users of " << container << " in pages of " << pageSize << ": " << layerRows
              << " rows (ldapsearch: " << ldapsearchRows << ")" << Qt::endl;
        if (layerRows != users || ldapsearchRows != users)
            throw std::runtime_error("the layer and ldapsearch list different users");

        const auto [layer, ldapsearch] =
            timedInTurns(runs, [&] { listThroughLayer(settings, pageSize); },
                         [&] { listThroughLdapsearch(settings, pageSize, true); });
        report("directory layer", layer);
        report("ldapsearch", ldapsearch);
        reportRatio("layer / ldapsearch", layer, ldapsearch, 1.5);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption users(QStringLiteral("users"), QStringLiteral("Users in the container."),
                                   QStringLiteral("n"), QStringLiteral("10000"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Timed runs of each way."), QStringLiteral("n"),
                                  QStringLiteral("7"));
    parser.addOptions({users, runs});
    parser.process(application);
    return runReportingFailures([&] { return run(parser.value(users).toInt(), parser.value(runs).toInt()); });
}
