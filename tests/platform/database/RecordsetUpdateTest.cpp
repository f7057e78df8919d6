/*
 * Tests writing changes back through a Recordset. Field values set on a row are held until update,
 * a move, or cancelUpdate. The recordset then sends one UPDATE, INSERT or DELETE with ?
 * parameters, picking the row by the key column that the fake server reports for the table or view
 * named in the statement. The fixture's two rows leave asmith's CosObjectId null. writes() drops
 * the first statement, the SELECT that opened the recordset, so it holds only the writes.
 */
#include "FailureNumber.h"
#include "FakeServer.h"

#include "platform/database/Recordset.h"

namespace talvo::db::test {
namespace {

const QString firstId = QStringLiteral("{8F3A0000-0000-0000-0000-000000000001}");
const QString secondId = QStringLiteral("{8F3A0000-0000-0000-0000-000000000002}");
const QString cosId = QStringLiteral("{C0500000-0000-0000-0000-000000000001}");

class RecordsetUpdateTest : public FakeServerTest {
protected:
    RecordsetUpdateTest()
    {
        server->rows = rowsOf({{QStringLiteral("SubscriberObjectId"), DataType::Guid, 16},
                               {QStringLiteral("Alias"), DataType::VarWChar, 64},
                               {QStringLiteral("CosObjectId"), DataType::Guid, 16},
                               {QStringLiteral("SwitchId"), DataType::Integer, 4}},
                              {{firstId, QStringLiteral("asmith"), QVariant(), 0},
                               {secondId, QStringLiteral("bjones"), cosId, 1}});
        // Keys are registered under lowercase names while the statements spell them in mixed case.
        // Sources naming a table without an entry here, such as Cos, cannot be written back.
        server->keyColumns.insert(QStringLiteral("subscriber"), QStringLiteral("SubscriberObjectId"));
        server->keyColumns.insert(QStringLiteral("vw_subscriber"), QStringLiteral("SubscriberObjectId"));
        connection = openConnection();
    }

    // Opens with a keyset cursor, which lets fields be set unless a read-only lock is passed.
    Recordset open(const QString& source, LockType lock = LockType::Optimistic)
    {
        Recordset rows;
        rows.open(source, connection, CursorType::Keyset, lock);
        return rows;
    }

    // Looks a field up on the current row. Its setValue and value go through the recordset and
    // fail the same way the recordset's own calls do.
    static Field field(const Recordset& rows, const char* name) { return rows.fields().item(QLatin1String(name)); }

    // Statements the server was sent after opening.
    QList<FakeServer::Statement> writes() const { return server->statements.mid(1); }

    Connection connection;
};

TEST_F(RecordsetUpdateTest, UpdatesTheChangedFieldsOfTheRowByItsOriginalKey)
{
    Recordset rows = open(QStringLiteral("SELECT * FROM Subscriber WHERE SubscriberObjectId = '") + firstId +
                          QLatin1Char('\''));
    Recordset copy = rows.clone();
    const QString newId = QStringLiteral("{8F3A0000-0000-0000-0000-0000000000AA}");
    // Each value is given in a lowercase, unbraced form but is stored in the braced uppercase
    // form, as the values sent below show. The text "3" is converted to the integer column's 3.
    field(rows, "SubscriberObjectId").setValue(QStringLiteral("8f3a0000-0000-0000-0000-0000000000aa"));
    field(rows, "cosobjectid").setValue(cosId.toLower());
    field(rows, "SwitchId").setValue(QStringLiteral("3"));
    EXPECT_EQ(field(rows, "SwitchId").value(), 3);
    EXPECT_TRUE(writes().isEmpty());

    rows.update();
    ASSERT_EQ(writes().size(), 1);
    // Only the three changed columns are set, in column order, and Alias is left out. The WHERE
    // clause uses the key the row had when read (firstId), even though the update changes that
    // key.
    EXPECT_EQ(writes().first().sql,
              QStringLiteral("UPDATE Subscriber SET SubscriberObjectId = ?, CosObjectId = ?, SwitchId = ? "
                             "WHERE SubscriberObjectId = ?"));
    EXPECT_EQ(writes().first().values, (QList<QVariant>{newId, cosId, 3, firstId}));
    // The clone reads the new key, so saved changes are visible through every clone of the
    // recordset.
    EXPECT_EQ(field(copy, "SubscriberObjectId").value(), newId); // clones share the rows
}

TEST_F(RecordsetUpdateTest, MovingSavesAndCancelDropsTheChanges)
{
    Recordset rows = open(QStringLiteral("SELECT * FROM vw_Subscriber ORDER BY Alias"));
    field(rows, "Alias").setValue(QStringLiteral("changed"));
    // Discards the buffered change without sending anything, restoring the value read from the
    // server.
    rows.cancelUpdate();
    EXPECT_EQ(field(rows, "Alias").value(), QStringLiteral("asmith"));

    field(rows, "Alias").setValue(QStringLiteral("asmith2"));
    // Leaving a changed row saves it first. An ORDER BY in the source does not stop it being
    // written back to the view it names.
    rows.moveNext();
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes().first().sql, QStringLiteral("UPDATE vw_Subscriber SET Alias = ? WHERE SubscriberObjectId = ?"));
    EXPECT_EQ(writes().first().values, (QList<QVariant>{QStringLiteral("asmith2"), firstId}));
}

TEST_F(RecordsetUpdateTest, AddsARowWithANewGuidKeyAndDeletesRows)
{
    Recordset rows;
    rows.setCursorLocation(CursorLocation::Client);
    rows.open(QStringLiteral("SELECT * FROM Subscriber"), connection, CursorType::Static, LockType::Optimistic);
    rows.addNew();
    // A new row starts with a null key. update fills the key with a generated GUID because the
    // caller left it empty.
    EXPECT_TRUE(field(rows, "SubscriberObjectId").value().isNull());
    field(rows, "Alias").setValue(QStringLiteral("cwhite"));
    rows.update();

    ASSERT_EQ(writes().size(), 1);
    // The INSERT lists only the key and the field that was set. The others are left to the server.
    EXPECT_EQ(writes().first().sql, QStringLiteral("INSERT INTO Subscriber (SubscriberObjectId, Alias) VALUES (?, ?)"));
    const QString newId = writes().first().values.first().toString();
    // 38 characters is a 36-character GUID plus its two braces, in uppercase. The same value is
    // then readable from the new row.
    EXPECT_EQ(newId.size(), 38);
    EXPECT_EQ(newId, newId.toUpper());
    EXPECT_EQ(field(rows, "SubscriberObjectId").value(), newId);
    EXPECT_EQ(rows.recordCount(), 3);

    rows.moveFirst();
    // After deleting, the cursor still sits on the removed row, so reading it raises
    // NoCurrentRecord, and the count drops from 3 to 2.
    rows.deleteCurrent();
    EXPECT_EQ(writes().last().sql, QStringLiteral("DELETE FROM Subscriber WHERE SubscriberObjectId = ?"));
    EXPECT_EQ(writes().last().values, QList<QVariant>{firstId});
    EXPECT_EQ(failureNumberOf([&] { field(rows, "Alias").value(); }), ErrorNumber::NoCurrentRecord);
    EXPECT_EQ(rows.recordCount(), 2);
    rows.moveNext();
    // Both moveNext and moveFirst skip the deleted row and land on bjones.
    EXPECT_EQ(field(rows, "Alias").value(), QStringLiteral("bjones"));
    rows.moveFirst();
    EXPECT_EQ(field(rows, "Alias").value(), QStringLiteral("bjones"));
}

// The written name is taken from the FROM clause as spelled, keeping brackets and a schema prefix.
// A table alias, a subquery in the select list, and FROM or JOIN inside a string literal are all
// ignored.
TEST_F(RecordsetUpdateTest, WritesBackToTheTableOrViewTheStatementNames)
{
    server->keyColumns.insert(QStringLiteral("vw_rule"), QStringLiteral("SubscriberObjectId"));
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("SELECT * FROM [vw_Rule] WHERE ActionObjectId = '8F'"), QStringLiteral("[vw_Rule]")},
        {QStringLiteral("select Alias, SubscriberObjectId from dbo.Subscriber s where s.Alias = 'x'"),
         QStringLiteral("dbo.Subscriber")},
        {QStringLiteral("SELECT * FROM Subscriber AS s ORDER BY Alias"), QStringLiteral("Subscriber")},
        {QStringLiteral("SELECT (SELECT COUNT(*) FROM Other) AS n, * FROM Subscriber"), QStringLiteral("Subscriber")},
        {QStringLiteral("SELECT * FROM Subscriber WHERE Alias = 'FROM x JOIN y'"), QStringLiteral("Subscriber")},
    };
    for (const auto& [source, written] : cases) {
        SCOPED_TRACE(source.toStdString());
        Recordset rows = open(source);
        field(rows, "Alias").setValue(QStringLiteral("x"));
        rows.update();
        EXPECT_EQ(server->statements.last().sql,
                  QStringLiteral("UPDATE %1 SET Alias = ? WHERE SubscriberObjectId = ?").arg(written));
    }
}

TEST_F(RecordsetUpdateTest, RefusesChangesItCannotWriteBack)
{
    // These sources cannot be written back, either because they mix rows from several places,
    // derive or group them, or name a table with no known key. Setting a field is still allowed;
    // only saving or deleting is refused.
    const QList<std::pair<const char*, QString>> notUpdatable{
        {"join", QStringLiteral("SELECT * FROM Subscriber s INNER JOIN Cos c ON s.CosObjectId = c.CosObjectId")},
        {"list of tables", QStringLiteral("SELECT * FROM Subscriber, Cos")},
        {"derived table", QStringLiteral("SELECT * FROM (SELECT * FROM Subscriber) t")},
        {"union", QStringLiteral("SELECT * FROM Subscriber UNION SELECT * FROM Subscriber")},
        {"distinct", QStringLiteral("SELECT DISTINCT * FROM Subscriber")},
        {"grouping", QStringLiteral("SELECT * FROM Subscriber GROUP BY Alias")},
        {"no key", QStringLiteral("SELECT * FROM Cos")},
    };
    for (const auto& [name, source] : notUpdatable) {
        SCOPED_TRACE(name);
        Recordset rows = open(source);
        field(rows, "Alias").setValue(QStringLiteral("x"));
        EXPECT_EQ(failureNumberOf([&] { rows.update(); }), ErrorNumber::NotAllowed);
        EXPECT_EQ(failureNumberOf([&] { rows.deleteCurrent(); }), ErrorNumber::NotAllowed);
    }

    // Drops the key column from the served rows. The next source then names a table whose key is
    // known but does not select that key.
    server->rows.columns.removeFirst();
    for (QList<QVariant>& row : server->rows.rows)
        row.removeFirst();
    Recordset withoutKey = open(QStringLiteral("SELECT Alias, CosObjectId, SwitchId FROM Subscriber"));
    field(withoutKey, "Alias").setValue(QStringLiteral("x"));
    EXPECT_EQ(failureNumberOf([&] { withoutKey.update(); }), ErrorNumber::NotAllowed);

    Recordset readOnly = open(QStringLiteral("SELECT * FROM Subscriber"), LockType::ReadOnly);
    // A read-only lock refuses changes at the first step, not at update.
    EXPECT_EQ(failureNumberOf([&] { field(readOnly, "Alias").setValue(QStringLiteral("x")); }), ErrorNumber::NotAllowed);
    EXPECT_EQ(failureNumberOf([&] { readOnly.addNew(); }), ErrorNumber::NotAllowed);
    EXPECT_EQ(failureNumberOf([&] { readOnly.deleteCurrent(); }), ErrorNumber::NotAllowed);
    // Every statement sent in this test was a SELECT, so no refused change reached the server.
    EXPECT_TRUE(std::all_of(server->statements.begin(), server->statements.end(), [](const FakeServer::Statement& s) {
        return s.sql.startsWith(QLatin1String("SELECT"));
    }));
}

TEST_F(RecordsetUpdateTest, RefusesValuesAndRowsThatCannotBeWritten)
{
    Recordset rows = open(QStringLiteral("SELECT * FROM Subscriber"));
    // Text that is not a number cannot go into the integer SwitchId, and an empty string is not
    // accepted as a GUID.
    EXPECT_EQ(failureNumberOf([&] { field(rows, "SwitchId").setValue(QStringLiteral("one")); }), ErrorNumber::WrongType);
    EXPECT_EQ(failureNumberOf([&] { field(rows, "CosObjectId").setValue(QStringLiteral("")); }), ErrorNumber::WrongType);
    EXPECT_EQ(failureNumberOf([&] { field(rows, "Missing").setValue(1); }), ErrorNumber::ItemNotFound);
    rows.moveLast();
    rows.moveNext();
    // At EOF there is no row to change or delete.
    EXPECT_EQ(failureNumberOf([&] { field(rows, "Alias").setValue(QStringLiteral("x")); }), ErrorNumber::NoCurrentRecord);
    EXPECT_EQ(failureNumberOf([&] { rows.deleteCurrent(); }), ErrorNumber::NoCurrentRecord);
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(RecordsetUpdateTest, AFailedSaveKeepsTheChangesAndFillsTheErrors)
{
    Recordset rows = open(QStringLiteral("SELECT * FROM Subscriber"));
    field(rows, "Alias").setValue(QStringLiteral("taken"));
    // Makes the server's next call fail, so the failure of update carries the server's error
    // number.
    server->failNextCall(ErrorNumber::ErrorsInCommand, QStringLiteral("Violation of UNIQUE KEY constraint."));
    EXPECT_EQ(failureNumberOf([&] { rows.update(); }), ErrorNumber::ErrorsInCommand);
    // The server's message is recorded in the connection's errors, and the unsaved change stays on
    // the row.
    ASSERT_EQ(connection.errors().size(), 1);
    EXPECT_EQ(connection.errors().first().description, QStringLiteral("Violation of UNIQUE KEY constraint."));
    EXPECT_EQ(field(rows, "Alias").value(), QStringLiteral("taken"));

    // A retry sends the same buffered value, and success clears the connection's errors.
    rows.update();
    EXPECT_EQ(server->statements.last().values.first(), QStringLiteral("taken"));
    EXPECT_TRUE(connection.errors().isEmpty());
}

} // namespace
} // namespace talvo::db::test
