/*
 * Copies named columns from a source row to a destination row, matching names without regard to
 * case. A column the source lacks is logged and skipped. A column the destination lacks is noted
 * as not copied in the wizard context. Either way, a schema difference between servers drops only
 * that setting and not the whole row.
 */
#include "objectcontrol/move/ColumnCopy.h"

#include "common/log/classLog.h"
#include "objectcontrol/move/MoveSupport.h"

#include <QSet>

namespace talvo::objectcontrol {
namespace {

// Names are lower-cased so the look-ups in copy ignore case.
QSet<QString> columnNames(const db::Recordset& rows)
{
    const db::Fields fields = rows.fields();
    QSet<QString> names;
    for (int i = 0; i < fields.count(); ++i)
        names.insert(fields.item(i).name().toLower());
    return names;
}

} // namespace

ColumnCopy::ColumnCopy(QString table, WizardContext& context, QString tag)
    : m_table(std::move(table)), m_context(context), m_tag(std::move(tag))
{
}

// Keeps every source column not named in excluded, in the source's order and spelling. Because
// matching ignores case, "alias" in excluded also drops "Alias".
QStringList ColumnCopy::columnsExcept(const db::Recordset& source, const QStringList& excluded)
{
    QSet<QString> left;
    for (const QString& column : excluded)
        left.insert(column.toLower());
    const db::Fields fields = source.fields();
    QStringList columns;
    for (int i = 0; i < fields.count(); ++i) {
        const QString name = fields.item(i).name();
        if (!left.contains(name.toLower()))
            columns.append(name);
    }
    return columns;
}

void ColumnCopy::copy(const db::Recordset& source, db::Recordset& destination, const QStringList& columns,
                      bool traced) const
{
    // Each side's name set is built once per call, not once per column.
    const QSet<QString> sourceColumns = columnNames(source);
    const QSet<QString> destinationColumns = columnNames(destination);
    for (const QString& column : columns) {
        if (!sourceColumns.contains(column.toLower())) {
            // Nothing to carry: the source's schema has no such setting.
            oLog().log(
                QStringLiteral("Field: %1 (Table: %2) is not available on the source system.").arg(column, m_table),
                LogLevel::Info, m_tag);
            continue;
        }
        if (!destinationColumns.contains(column.toLower())) {
            noteColumnNotCopied(m_context, column, m_table, m_tag);
            continue;
        }
        // When traced is set, a log line is written for each column that is copied.
        if (traced)
            oLog().log(QStringLiteral("Copying field ") + column, LogLevel::Info, m_tag);
        destination.fields().item(column).setValue(columnValue(source, column));
    }
}

} // namespace talvo::objectcontrol
