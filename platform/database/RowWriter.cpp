/*
 * Builds UPDATE, INSERT and DELETE statements against the base table and runs them on the
 * connection's session. Rows are found by the key column that keyColumn() looks up once and
 * caches. Local rows change only after a statement ran, so a failing statement leaves them as they
 * were.
 */
#include "platform/database/RowWriter.h"

#include "platform/database/ConnectionState.h"
#include "platform/database/Guid.h"
#include "platform/database/LayerFailures.h"

#include <QRegularExpression>

namespace talvo::db {
namespace {

QString quoted(const QString& identifier)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_@#$]*$"));
    if (plain.match(identifier).hasMatch())
        return identifier;
    // Other names are bracketed with "]" doubled: "Order Date" becomes [Order Date], and "a]b"
    // becomes [a]]b].
    return QLatin1Char('[') + QString(identifier).replace(QLatin1String("]"), QLatin1String("]]")) + QLatin1Char(']');
}

QString columnName(const RowSet& rows, int column)
{
    return quoted(rows.columns().at(column).name);
}

} // namespace

RowWriter::RowWriter(Connection connection, std::optional<BaseTable> base)
    : m_connection(std::move(connection)), m_base(std::move(base))
{
}

void RowWriter::update(RowSet& rows, int row, const Changes& changes)
{
    if (changes.empty())
        return;
    const int key = keyColumn(rows);
    QStringList assignments;
    QList<QVariant> values;
    // Changes is ordered by column index, so assignments and values line up, and the key's value
    // goes last for the WHERE marker.
    for (const auto& [column, value] : changes) {
        assignments.append(columnName(rows, column) + QLatin1String(" = ?"));
        values.append(value);
    }
    // The key is read from the stored row before the changes are applied, so a change to the key
    // column itself still finds the row by its old key.
    values.append(rows.value(row, key));
    run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
            .arg(m_base->written, assignments.join(QLatin1String(", ")), columnName(rows, key)),
        values);
    for (const auto& [column, value] : changes)
        rows.setValue(row, column, value);
}

int RowWriter::insert(RowSet& rows, Changes values)
{
    const int key = keyColumn(rows);
    if (rows.columns().at(key).type == DataType::Guid) {
        // operator[] adds a null entry when the key was not set, and that entry is then filled.
        QVariant& keyValue = values[key];
        if (keyValue.isNull())
            keyValue = newGuidText();
    }
    QStringList columns;
    QStringList markers;
    QList<QVariant> arguments;
    // Unset columns stay null in the local row, whatever the server stores for them.
    QList<QVariant> newRow(rows.columns().size());
    for (const auto& [column, value] : values) {
        columns.append(columnName(rows, column));
        markers.append(QStringLiteral("?"));
        arguments.append(value);
        newRow[column] = value;
    }
    run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(m_base->written, columns.join(QLatin1String(", ")), markers.join(QLatin1String(", "))),
        arguments);
    return rows.append(newRow);
}

void RowWriter::remove(RowSet& rows, int row)
{
    const int key = keyColumn(rows);
    run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_base->written, columnName(rows, key)),
        {rows.value(row, key)});
    rows.markDeleted(row);
}

int RowWriter::keyColumn(const RowSet& rows)
{
    // Only a found key is cached; each refusal below throws again on the next call.
    if (m_keyColumn)
        return *m_keyColumn;
    if (!m_base)
        fail::notAllowed(QStringLiteral("the rows do not come from a single table or view."));
    // The key is looked up by the base's name, while the statements use its written form.
    const std::optional<QString> key =
        m_connection.shared().run([this](Session& session) { return session.keyColumnOf(m_base->name); });
    if (!key)
        fail::notAllowed(QStringLiteral("%1 has no key column.").arg(m_base->name));
    m_keyColumn = rows.columnIndex(*key);
    if (!m_keyColumn)
        fail::notAllowed(QStringLiteral("the rows lack the key column %1 of %2.").arg(*key, m_base->name));
    return *m_keyColumn;
}

void RowWriter::run(const QString& sql, const QList<QVariant>& values)
{
    m_connection.shared().run([&](Session& session) { return session.execute(sql, values); });
}

} // namespace talvo::db
