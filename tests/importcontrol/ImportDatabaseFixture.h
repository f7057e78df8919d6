#pragma once

#include "server/sync/KvSqlChangeWriter.h"
#include "tests/objectcontrol/interface/ControlDatabaseFixture.h"

namespace talvo::importcontrol::test {

// The demo network with TALVO1 (East) open as the import server and TALVO2 (East) open
// beside it; the log stays with the test and message boxes are recorded.
class ImportDatabaseFixture : public objectcontrol::test::ControlDatabaseFixture {
protected:
    ~ImportDatabaseFixture() override { server::KvSqlChangeWriter::forServer(talvo2).reset(); }

    // The only value of the statement's first row.
    static QVariant valueOf(db::Connection& connection, const QString& sql, const QList<QVariant>& values = {})
    {
        return connection.execute(sql, values).fields().item(0).value();
    }

    db::Connection& importServer = source;
};

} // namespace talvo::importcontrol::test
