#pragma once

#include "server/sync/KvSqlChangeWriter.h"
#include "tests/objectcontrol/interface/ControlDatabaseFixture.h"

#include <algorithm>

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

    // Whether the log has a line that ends with the text, under the tag.
    bool logged(const QString& tag, const QString& text) const
    {
        const QStringList lines = newLogText().split(QLatin1Char('\n'));
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) {
            return line.contains(tag + QStringLiteral(") ")) && line.trimmed().endsWith(text);
        });
    }

    db::Connection& importServer = source;
};

} // namespace talvo::importcontrol::test
