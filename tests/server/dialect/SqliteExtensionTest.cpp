// The sqlite3 shell runs translated statements with the server's collations and
// functions once it loads the extension.
#include "tests/server/dialect/SqliteTestDatabase.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace talvo::server {
namespace {

// The extension is loaded from the test binary's own directory into a connection where
// installSqlFunctions was never called, and one row checks each piece. talvo_bigint('0150') gives
// 150. The NOCASE match gives 1 despite case and a trailing blank, and the GUID match across forms
// gives 1. The bracket pattern gives 0, and so does talvo_is_guid('').
TEST(SqliteExtension, GivesAPlainConnectionTheServersCollationsAndFunctions)
{
    if (sqlite3_compileoption_used("OMIT_LOAD_EXTENSION"))
        GTEST_SKIP() << "this SQLite cannot load extensions";
    test::SqliteTestDatabase database;
    // A new SQLite connection cannot load extensions until this is enabled for it.
    sqlite3_enable_load_extension(database.handle(), 1);
    const QByteArray path = (QCoreApplication::applicationDirPath() + QStringLiteral("/talvo_sqlite.so")).toUtf8();

    char* message = nullptr;
    const int result = sqlite3_load_extension(database.handle(), path.constData(), nullptr, &message);
    const QString error = QString::fromUtf8(message);
    // The message is copied before SQLite's allocation is freed; freeing a null pointer does
    // nothing.
    sqlite3_free(message);
    ASSERT_EQ(result, SQLITE_OK) << error.toStdString();

    EXPECT_EQ(database
                  .query(QStringLiteral(
                      "SELECT talvo_bigint('0150'), 'ÄRGER ' = 'ärger' COLLATE TALVO_NOCASE, "
                      "'{8f3a1c2d-0b4e-4c5d-9e6f-1a2b3c4d5e6f}' = '8F3A1C2D-0B4E-4C5D-9E6F-1A2B3C4D5E6F' COLLATE "
                      "TALVO_GUID, 'KOBARX' LIKE 'KOBAR[_]%', talvo_is_guid('')"))
                  .rows,
              QStringList{QStringLiteral("150|1|1|0|0")});
}

} // namespace
} // namespace talvo::server
