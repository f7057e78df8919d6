/*
 * Helpers shared by the move's copy steps. They build log tags and bind procedure arguments by
 * name, noting the unmatched ones in the context's NotCopied list. They also walk recordsets under
 * a Routine, turn a failed copy step into a status line with its causes, hand a subscriber to
 * directory synchronisation, and index a recordset's rows by alias for later positioning.
 */
#include "objectcontrol/move/MoveSupport.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/log/classLog.h"
#include "objectcontrol/wizard/WizardEngine.h"
#include "objectcontrol/wizard/WizardRun.h"

#include <QSet>

namespace talvo::objectcontrol {
namespace {

// Joins the entries of the NotCopied value.
const QLatin1Char separator('|');
constexpr int moreInTheLog = 1321;

void appendNotCopied(WizardContext& context, const QString& entry, const QString& tag)
{
    const QString listed = context.value(WizardKeys::NotCopied);
    // With an empty list the entry becomes the whole value. Otherwise it is appended: "Field: X
    // (Table: T)" then "Field: X (Table: T)|Greeting: A (Table: MessagingRule)".
    context.set(WizardKeys::NotCopied, listed.isEmpty() ? entry : listed + separator + entry);
    oLog().log(entry + QStringLiteral(" is not available on the destination system and will not be moved."),
               LogLevel::Warning, tag);
}

} // namespace

QString moveTag(const char* routine)
{
    // E.g. "copyMenuEntryEntries" gives "[mdlMoveObject]copyMenuEntryEntries".
    return QStringLiteral("[mdlMoveObject]") + QLatin1String(routine);
}

void setArguments(db::Command& command, const ProcedureArguments& arguments, WizardContext& context,
                  const QString& table, const QString& tag)
{
    // Declared parameters are keyed by lowered name, so "@ALIAS" binds to "@Alias".
    const db::Parameters parameters = command.parameters();
    QHash<QString, db::Parameter> declared;
    for (int i = 0; i < parameters.count(); ++i)
        declared.insert(parameters.item(i).name().toLower(), parameters.item(i));
    for (const auto& [name, value] : arguments) {
        const auto parameter = declared.constFind(name.toLower());
        if (parameter == declared.cend())
            noteColumnNotCopied(context, name.mid(1), table, tag);
        else
            db::Parameter(*parameter).setValue(value);
    }
}

// Only columns present in the row become arguments, matched regardless of case. Each is named "@"
// plus the column as listed, in the list's order.
ProcedureArguments argumentsFromRow(const db::Recordset& row, const QStringList& columns)
{
    const db::Fields fields = row.fields();
    QSet<QString> present;
    for (int i = 0; i < fields.count(); ++i)
        present.insert(fields.item(i).name().toLower());
    ProcedureArguments arguments;
    for (const QString& column : columns)
        if (present.contains(column.toLower()))
            arguments.append({QLatin1Char('@') + column, fields.item(column).value()});
    return arguments;
}

bool forEachRow(Routine& routine, db::Recordset& rows, const std::function<void()>& body)
{
    bool allThrough = true;
    while (!rows.eof()) {
        // A failed row makes the result false but the walk goes on with the next row. An empty
        // recordset returns true.
        if (!routine.step(body))
            allThrough = false;
        // If the cursor cannot advance, the walk stops rather than repeat the same row.
        if (!routine.step([&] { rows.moveNext(); }))
            return false;
    }
    return allThrough;
}

db::Recordset rowsForUpdate(const QString& sql, const db::Connection& connection, const QList<QVariant>& values)
{
    db::Recordset rows;
    // Keyset cursor with optimistic locking, opened with the values bound to the statement's
    // parameters.
    rows.open(sql, connection, db::CursorType::Keyset, db::LockType::Optimistic, values);
    return rows;
}

QVariant columnValue(const db::Recordset& rows, const QString& column)
{
    return rows.fields().item(column).value();
}

QString runCopyStep(Routine& routine, ProgressReporter& progress, const QString& status,
                    const std::function<bool()>& copy)
{
    // Collects the failures raised while the step runs.
    FailureRecorder recorder;
    bool carried = false;
    routine.step([&] {
        progress.updateStatus(status, true);
        carried = copy();
    });
    // Empty means the copy succeeded. Otherwise the status itself is returned, naming the failed
    // step.
    if (carried)
        return {};
    QStringList failures = recorder.failures();
    failures.removeDuplicates();
    if (failures.isEmpty())
        return status;
    // E.g. failures [a, b, a] become [a, b]: the result is "status (a; " plus the loaded text
    // formatted with 1 and ")".
    QString causes = failures.first();
    if (failures.size() > 1)
        causes += QStringLiteral("; ") + myLoadString(moreInTheLog).arg(failures.size() - 1);
    return status + QStringLiteral(" (") + causes + QLatin1Char(')');
}

QVariant textOrEmpty(const QVariant& value)
{
    // Null becomes an empty string. Any other value passes unchanged.
    return value.isNull() ? QVariant(QString()) : value;
}

void handToDirectorySync(const db::Connection& connection, const QVariant& subscriberId, const QString& ticket)
{
    db::Command command = procedureCommand(connection, QStringLiteral("sp_ModifySubscriber"));
    const db::Parameters parameters = command.parameters();
    parameters.item(QStringLiteral("@SubscriberObjectId")).setValue(subscriberId);
    // Sets the subscriber's DirectorySync flag to 1 with the given ticket.
    parameters.item(QStringLiteral("@DirectorySync")).setValue(1);
    parameters.item(QStringLiteral("@DirectorySyncTicket")).setValue(ticket);
    command.execute();
}

bool callForEachRow(const QString& tag, WizardRun& run, const QString& sourceStatement, const QVariant& sourceParent,
                    const QString& procedure,
                    const std::function<void(const db::Recordset& row, db::Command& command)>& callForRow)
{
    Routine routine(tag, ErrorForm::Bounded);
    bool carried = false;
    routine.run([&] {
        db::Recordset rows;
        db::Command command;
        // If the source rows cannot be read or the procedure cannot be prepared, no row is tried
        // and the result is false.
        if (!routine.step([&] {
                rows = run.sourceConnection.execute(sourceStatement, {sourceParent});
                command = procedureCommand(run.destinationConnection, procedure);
            }))
            return;
        carried = forEachRow(routine, rows, [&] { callForRow(rows, command); });
    });
    return carried;
}

void noteColumnNotCopied(WizardContext& context, const QString& column, const QString& table, const QString& tag)
{
    appendNotCopied(context, QStringLiteral("Field: %1 (Table: %2)").arg(column, table), tag);
}

void noteRowNotCopied(WizardContext& context, const QString& kind, const QString& name, const QString& table,
                      const QString& tag)
{
    appendNotCopied(context, QStringLiteral("%1: %2 (Table: %3)").arg(kind, name, table), tag);
}

RowsByAlias::RowsByAlias(db::Recordset rows) : m_rows(std::move(rows))
{
    // A recordset that is not open leaves the index empty, so every moveTo answers false.
    if (m_rows.state() != db::ObjectState::Open)
        return;
    for (; !m_rows.eof(); m_rows.moveNext()) {
        const QString alias = columnValue(m_rows, QStringLiteral("Alias")).toString().toLower();
        // For a repeated alias, differing only in case included, the first row wins.
        if (!m_bookmarks.contains(alias))
            m_bookmarks.insert(alias, m_rows.bookmark());
    }
}

bool RowsByAlias::moveTo(const QString& alias)
{
    // Lookup ignores case. On a miss the cursor stays where it was.
    const auto found = m_bookmarks.constFind(alias.toLower());
    if (found == m_bookmarks.cend())
        return false;
    m_rows.setBookmark(*found);
    return true;
}

} // namespace talvo::objectcontrol
