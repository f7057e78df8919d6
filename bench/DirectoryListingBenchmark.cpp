// bench_directory_listing [--users <n>] [--runs <n>]
//
// Times the listing of the mail-enabled users of one container of the test directory
// (10,000 users by default), read the way the import control reads them: its user query
// on the container's global catalog path, one level deep, in pages. Two ways, with the
// same filter, scope, attributes and paging: through the directory layer (a new
// connection per run, every value of every row read) and through ldapsearch with its
// output sent to /dev/null. Once with the import control's pages of 10 rows and once
// with pages of 1,000.
#include "bench/BenchDirectory.h"
#include "bench/BenchmarkSupport.h"
#include "platform/directory/DirectoryConnection.h"

#include <QCoreApplication>

#include <stdexcept>

namespace {

using namespace talvo;
using namespace talvo::bench;

int listThroughLayer(const directory::DirectorySettings& settings, int pageSize)
{
    directory::DirectoryConnection connection(settings);
    directory::DirectoryRows rows = connection.execute(
        QStringLiteral("SELECT AdsPath, %1 FROM 'GC://%2' WHERE mailNickname='*' AND objectCategory='user' AND "
                       "objectCategory='person' AND homeMDB='*' ")
            .arg(userAttributes.join(QStringLiteral(", ")), benchContainer),
        {pageSize, directory::SearchScope::OneLevel});
    int count = 0;
    while (rows.next()) {
        for (qsizetype column = 0; column < rows.columns().size(); ++column)
            rows.value(column);
        ++count;
    }
    return count;
}

int run(int users, int runs)
{
    const BenchDirectoryFolder folder(users);
    const directory::DirectorySettings& settings = folder.settings();

    for (const int pageSize : {10, 1000}) {
        const int layerRows = listThroughLayer(settings, pageSize);
        const int ldapsearchRows = int(listThroughLdapsearch(settings, pageSize, false).count("\ndn: ")) + 1;
        out() << "Users of " << benchContainer << " in pages of " << pageSize << ": " << layerRows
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
    const DirectoryBenchOptions options = parseDirectoryBenchOptions(application);
    return runReportingFailures([&] { return run(options.users, options.runs); });
}
