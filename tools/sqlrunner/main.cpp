// TalvoSqlRunner -E -S <server> [-d <database>] -i <script file>
//
// Runs a script against a server's database, as the SQL Server command-line tool does
// for these switches: -E signs in with the process's own account (the only sign-in
// there is), -S names the server, -d the database (TalvoDb when left out), -i the
// script. A switch's value may follow it or be joined to it ("-STALVO1"). A line holding
// only GO ends a batch, and each batch goes to the server as one command; the run stops
// at the first batch that fails. Exit status 0 when every batch ran; otherwise a message
// on standard error and one of the codes below.
#include "platform/Failure.h"
#include "platform/database/Connection.h"
#include "platform/database/ConnectionString.h"
#include "server/embedded/EmbeddedDriver.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QTextStream>

#include <optional>

namespace {

enum ExitCode { Done = 0, WrongUsage = 1, CannotRead = 2, CannotConnect = 3, BatchFailed = 4 };

struct Request {
    bool trustedConnection = false;
    QString server;
    QString database = QStringLiteral("TalvoDb");
    QString scriptFile;
};

// The request's field that takes the switch's value; none for an unknown switch.
QString* valueOf(Request& request, QChar letter)
{
    switch (letter.unicode()) {
    case 'S':
        return &request.server;
    case 'd':
        return &request.database;
    case 'i':
        return &request.scriptFile;
    default:
        return nullptr;
    }
}

std::optional<Request> parseArguments(const QStringList& arguments)
{
    Request request;
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString& argument = arguments.at(at);
        if (argument.size() < 2 || argument.front() != QLatin1Char('-'))
            return std::nullopt;
        if (argument == QLatin1String("-E")) {
            request.trustedConnection = true;
            continue;
        }
        QString* value = valueOf(request, argument.at(1));
        if (!value)
            return std::nullopt;
        *value = argument.mid(2);
        if (value->isEmpty() && ++at < arguments.size())
            *value = arguments.at(at);
    }
    if (!request.trustedConnection || request.server.isEmpty() || request.database.isEmpty()
        || request.scriptFile.isEmpty())
        return std::nullopt;
    return request;
}

QString connectionStringFor(const Request& request)
{
    return QStringLiteral("Integrated Security=SSPI;Initial Catalog=%1;Data Source=%2")
        .arg(talvo::db::quotedConnectionValue(request.database), talvo::db::quotedConnectionValue(request.server));
}

struct Batch {
    int firstLine = 1;
    QString text;
};

class BatchCollector {
public:
    void addLine(const QString& line) { m_lines.append(line); }

    // Ends the batch before the line (1 for the first) that holds GO.
    void endBefore(int goLine)
    {
        const QString text = m_lines.join(QLatin1Char('\n'));
        if (!text.trimmed().isEmpty())
            m_batches.append({m_firstLine, text});
        m_lines.clear();
        m_firstLine = goLine + 1;
    }

    const QList<Batch>& batches() const { return m_batches; }

private:
    QList<Batch> m_batches;
    QStringList m_lines;
    int m_firstLine = 1;
};

QList<Batch> batchesOf(const QString& script)
{
    BatchCollector collector;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (qsizetype at = 0; at < lines.size(); ++at) {
        QString line = lines.at(at);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0)
            collector.endBefore(int(at) + 1);
        else
            collector.addLine(line);
    }
    collector.endBefore(int(lines.size()) + 1);
    return collector.batches();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTextStream errors(stderr);
    const std::optional<Request> request = parseArguments(QCoreApplication::arguments().mid(1));
    if (!request) {
        errors << "Usage: TalvoSqlRunner -E -S <server> [-d <database>] -i <script file>\n";
        return WrongUsage;
    }

    QFile file(request->scriptFile);
    if (!file.open(QIODevice::ReadOnly)) {
        errors << "Cannot read " << request->scriptFile << ": " << file.errorString() << "\n";
        return CannotRead;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QList<Batch> batches = batchesOf(decoder.decode(file.readAll()));

    // Servers of the embedded network are reached like any other from here on.
    talvo::server::registerEmbeddedDriver();
    talvo::db::Connection connection;
    try {
        connection.open(connectionStringFor(*request));
    } catch (const talvo::Failure& failure) {
        errors << "Cannot connect to " << request->database << " on " << request->server << ": "
               << failure.description() << "\n";
        return CannotConnect;
    }
    for (const Batch& batch : batches) {
        try {
            connection.execute(batch.text);
        } catch (const talvo::Failure& failure) {
            errors << "The batch at line " << batch.firstLine << " of " << request->scriptFile
                   << " failed: " << failure.description() << "\n";
            return BatchFailed;
        }
    }
    return Done;
}
