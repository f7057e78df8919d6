/*
 * Gives each embedded-server test a fresh server database in the test's folder and an open session
 * on it. The constructor registers the embedded driver, creates the database under serverName and
 * then opens the session, in that order, because open() looks the driver up by name and needs the
 * database file to exist. Controls are reached through the server name rather than held by the
 * fixture, so the destructor resets them.
 */
#pragma once

#include "platform/Failure.h"
#include "platform/database/Driver.h"
#include "server/embedded/EmbeddedDriver.h"
#include "server/embedded/ServerDatabase.h"
#include "server/procedures/ServerControls.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace talvo::test {

// A new, empty embedded server "TALVO1" with an open session.
class EmbeddedServerFixture : public ::testing::Test {
protected:
    static inline const QString serverName = QStringLiteral("TALVO1");

    EmbeddedServerFixture()
    {
        server::registerEmbeddedDriver();
        server::createServerDatabase(databasePath(), serverName);
        session = open();
    }

    // The reset keeps switches set by one test from reaching the next test that uses the same
    // server name.
    ~EmbeddedServerFixture() override { controls().reset(); }

    QString databasePath() const { return folder.filePath(QStringLiteral("TALVO1.db")); }

    std::unique_ptr<db::Session> open(const QString& location) const
    {
        return db::DriverRegistry::find(QStringLiteral("embedded"))
            ->open({serverName, QStringLiteral("embedded"), location, QStringLiteral("TalvoDb")});
    }
    std::unique_ptr<db::Session> open() const { return open(databasePath()); }

    static server::ServerControls& controls() { return server::ServerControls::forServer(serverName); }

    db::ResultSet run(const QString& sql, const QList<QVariant>& values = {}) { return session->execute(sql, values); }

    // The rows' values of the first column.
    QVariantList firstColumn(const QString& sql, const QList<QVariant>& values = {})
    {
        QVariantList column;
        // An empty result gives an empty list; every returned row must hold at least one value.
        for (const QList<QVariant>& row : run(sql, values).rows)
            column.append(row.first());
        return column;
    }

    static QStringList columnNames(const db::ResultSet& result)
    {
        QStringList names;
        for (const db::ColumnInfo& column : result.columns)
            names.append(column.name);
        return names;
    }

    // Declared before session, so members are destroyed with the session first and the folder
    // after it.
    TestFolder folder;
    std::unique_ptr<db::Session> session;
};

// The number of the failure the work throws; 0 when it throws none.
inline int failureNumberOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Failure& failure) {
        return failure.number();
    }
    return 0;
}

} // namespace talvo::test
