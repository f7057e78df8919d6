// bench_subscriber_query [--size <subscribers>] [--runs <n>] [--folder <network folder>]
//
// Times the subscriber list of a dialing domain (East, about two fifths of a large
// network) two ways on the same database file: through the database layer (a
// connection and a static row set, every field of every row read) and through the
// sqlite3 shell running the same statement as the embedded server translates it, with
// the server's functions loaded and its output sent to /dev/null. Each run of either
// starts from nothing: a new connection, a new shell.
#include "bench/BenchmarkSupport.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "server/demo/DialingDomainList.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <stdexcept>

namespace {

using namespace talvo;
using namespace talvo::bench;

const QString dialingDomain = QStringLiteral("East");
const QString measuredServer = QStringLiteral("TALVO01"); // the primary server of East

// One run through the database layer; answers the number of rows.
int readThroughLayer(const QString& statement)
{
    db::Connection connection;
    connection.open(QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=TalvoDb;Data Source=")
                    + measuredServer);
    db::Recordset rows;
    rows.open(statement, connection, db::CursorType::Static, db::LockType::ReadOnly);
    const db::Fields fields = rows.fields();
    int count = 0;
    for (; !rows.eof(); rows.moveNext(), ++count)
        for (int i = 0; i < fields.count(); ++i)
            fields.item(i).value();
    rows.close();
    connection.close();
    return count;
}

int run(const Options& options)
{
    useNetwork(options.folder, options.subscribers);

    const QString database = databaseFile(options.folder, measuredServer);
    const QString statement = server::demo::dialingDomainSubscriberList(dialingDomain);
    const QString translated = translatedStatement(database, statement);

    // Both ways list the same rows; these runs also bring the file into the page cache.
    const int layerRows = readThroughLayer(statement);
    const int shellRows = int(runShell(database, translated, {}, false).count('\n'));
    out() << "Subscriber list of the dialing domain " << dialingDomain << " on " << measuredServer << ": " << layerRows
          << " rows (shell: " << shellRows << ")" << Qt::endl;
    if (layerRows != shellRows || layerRows == 0)
        throw std::runtime_error("the layer and the shell list different rows");

    const auto [layer, shell] = timedInTurns(
        options.runs, [&] { readThroughLayer(statement); }, [&] { runShell(database, translated, {}, true); });
    report("database layer", layer);
    report("sqlite3 shell", shell);
    reportRatio("layer / shell", layer, shell, 1.30);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    return runReportingFailures([&] { return run(parseOptions(parser)); });
}
