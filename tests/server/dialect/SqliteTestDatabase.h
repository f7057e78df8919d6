/*
 * Wraps a private in-memory SQLite connection for tests: the constructor opens it, the destructor
 * closes it, and copying is deleted so one object owns each handle. script() runs a batch of
 * statements that return no rows and gives back the first error's text, or an empty string.
 * query() prepares a single statement, steps it to the end and turns each row into its values
 * joined by "|". handle() hands out the raw connection so callers can install functions or load an
 * extension before running anything.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <sqlite3.h>

namespace talvo::test {

// What a statement gave: its rows, each row's values joined by "|" (Null as "NULL"), or
// the error it failed with.
struct StatementOutcome {
    QStringList rows;
    QString error;
};

// A private in-memory SQLite database.
class SqliteTestDatabase {
public:
    SqliteTestDatabase() { sqlite3_open(":memory:", &m_database); }
    ~SqliteTestDatabase() { sqlite3_close(m_database); }
    SqliteTestDatabase(const SqliteTestDatabase&) = delete;
    SqliteTestDatabase& operator=(const SqliteTestDatabase&) = delete;

    sqlite3* handle() const { return m_database; }

    // Runs statements without results; the first error's text, or empty.
    QString script(const QString& statements)
    {
        char* message = nullptr;
        // sqlite3_exec stops at the first failing statement; the statements before it stay
        // applied.
        sqlite3_exec(m_database, statements.toUtf8().constData(), nullptr, nullptr, &message);
        const QString error = message ? QString::fromUtf8(message) : QString();
        sqlite3_free(message);
        return error;
    }

    StatementOutcome query(const QString& statement) const
    {
        StatementOutcome outcome;
        sqlite3_stmt* prepared = nullptr;
        // A length of -1 reads up to the terminating NUL. Only the first statement is prepared,
        // and any text after it is ignored because no tail pointer is requested.
        if (sqlite3_prepare_v2(m_database, statement.toUtf8().constData(), -1, &prepared, nullptr) != SQLITE_OK) {
            outcome.error = QString::fromUtf8(sqlite3_errmsg(m_database));
            return outcome;
        }
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(prepared)) == SQLITE_ROW) {
            QStringList values;
            for (int column = 0; column < sqlite3_column_count(prepared); ++column) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, column));
                values.append(text ? QString::fromUtf8(text) : QStringLiteral("NULL"));
            }
            outcome.rows.append(values.join(u'|'));
        }
        // Rows read before a failing step are kept in the outcome alongside the error.
        if (result != SQLITE_DONE)
            outcome.error = QString::fromUtf8(sqlite3_errmsg(m_database));
        sqlite3_finalize(prepared);
        return outcome;
    }

private:
    sqlite3* m_database = nullptr;
};

} // namespace talvo::test
