#pragma once

#include "platform/database/Driver.h"
#include "server/ServerExport.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>

struct sqlite3;

namespace talvo::server {

// A connection to one server database file, with the functions and collations its
// schema and the translated statements use. Statement failures are thrown as
// ErrorsInCommand with SQLite's text. One thread at a time may use a connection.
class TALVO_SERVER_EXPORT SqliteDatabase {
public:
    enum class OpenMode { Existing, Create };

    // Throws Fail when the file cannot be opened (or, for Existing, does not exist).
    SqliteDatabase(const QString& path, OpenMode mode);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // How long a statement waits for a lock that another connection holds before it is
    // refused with SQLITE_BUSY.
    void setLockWait(std::chrono::milliseconds wait);

    // Runs one statement, binding the values to its "?" marks in order. Column types come
    // from the declared types; a column without one takes the type of its first value.
    db::ResultSet execute(const QString& sql, const QList<QVariant>& values = {});
    // As execute(), the rows kept compactly as they are read.
    db::CompactResult executeCompact(const QString& sql, const QList<QVariant>& values = {});
    // Runs statements separated by ";", without values.
    void executeScript(const QString& script);

    // Hands every statement the connection runs from now on to the sink, as SQLite runs
    // it: its text with the values in place of the marks. Statements of triggers run
    // with the statement that fired them and are not handed on.
    using StatementSink = std::function<void(const QString& statement)>;
    void traceStatements(StatementSink sink);

    // How a date and time is stored: text that sorts in time order.
    static QString timestampText(const QDateTime& moment);

private:
    sqlite3* m_handle = nullptr;
    std::unique_ptr<StatementSink> m_statementSink;
};

// Runs work that is undone as a whole when it fails, inside a transaction or not.
template <typename Work>
auto atomically(SqliteDatabase& database, Work&& work)
{
    database.executeScript(QStringLiteral("SAVEPOINT atomic_work"));
    try {
        auto result = work();
        database.executeScript(QStringLiteral("RELEASE atomic_work"));
        return result;
    } catch (...) {
        database.executeScript(QStringLiteral("ROLLBACK TO atomic_work; RELEASE atomic_work"));
        throw;
    }
}

} // namespace talvo::server
