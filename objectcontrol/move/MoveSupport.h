#pragma once

#include "common/database/ProcedureCommand.h"
#include "platform/database/Command.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

namespace talvo {
class Routine;
}

namespace talvo::objectcontrol {

class ProgressReporter;
class WizardContext;
class WizardRun;

// What the steps of a move share: their log tags, the server procedures they call, the
// row sets they read and write, and the list of what the destination did not take.

// "[mdlMoveObject]" and the routine's name.
QString moveTag(const char* routine);

// Procedure arguments by parameter name ("@Alias"), in the order they are given.
using ProcedureArguments = QList<std::pair<QString, QVariant>>;

// Gives the procedure's parameters their values. A parameter that the procedure does not
// declare stands for a column of the table that the destination cannot take: it is noted
// as not copied, and the call goes on without it.
void setArguments(db::Command& command, const ProcedureArguments& arguments, WizardContext& context,
                  const QString& table, const QString& tag);

// The rows of the statement, open for changes (keyset cursor, optimistic locking).
db::Recordset rowsForUpdate(const QString& sql, const db::Connection& connection, const QList<QVariant>& values);

// The item of the current row's column of that name.
QVariant columnValue(const db::Recordset& rows, const QString& column);

// A text value as the move writes it into a text column: Null becomes the empty text.
QVariant textOrEmpty(const QVariant& value);

// Hands the subscriber's row, as it stands, to the server's directory synchronisation
// with the ticket (sp_ModifySubscriber). A refusal is raised.
void handToDirectorySync(const db::Connection& connection, const QVariant& subscriberId, const QString& ticket);

// The named columns of the row set's current row as the arguments of the parameters of
// the same names ("@" and the column). A column the row lacks gives no argument: the
// source's schema has no such setting.
ProcedureArguments argumentsFromRow(const db::Recordset& row, const QStringList& columns);

// Runs the body on each row of the row set, each row a step of the routine. True when
// every row went through; a row set that cannot move on ends the loop, as a failure.
bool forEachRow(Routine& routine, db::Recordset& rows, const std::function<void()>& body);

// Runs one step of the move's copy under the routine, after its status line (one step of
// the progress bar). Empty when the step carried everything; else its status text with
// what failed in it, as the routines it ran logged it: the first failure and how many
// more the log holds.
QString runCopyStep(Routine& routine, ProgressReporter& progress, const QString& status,
                    const std::function<bool()>& copy);

// Calls the destination's procedure for each row of the source's statement ("?" is the
// parent's id): callForRow sets the command's arguments from the row and executes it,
// or leaves the row out. Each row is a step of the routine of the tag; true when every
// row went through.
bool callForEachRow(const QString& tag, WizardRun& run, const QString& sourceStatement, const QVariant& sourceParent,
                    const QString& procedure,
                    const std::function<void(const db::Recordset& row, db::Command& command)>& callForRow);

// What the destination did not take, in the report's words ("Field: <column> (Table:
// <table>)" or "<kind>: <name> (Table: <table>)"), appended to the context's NotCopied
// list and logged as a warning under the caller's tag.
void noteColumnNotCopied(WizardContext& context, const QString& column, const QString& table, const QString& tag);
void noteRowNotCopied(WizardContext& context, const QString& kind, const QString& name, const QString& table,
                      const QString& tag);

// The rows of a row set that can move back (keyset or static), found by their Alias
// without regard to case, as the servers compare names. Of two rows of one alias the
// first counts. A row that cannot be read is raised.
class RowsByAlias {
public:
    explicit RowsByAlias(db::Recordset rows);

    // Makes the row of the alias current; false when there is none.
    bool moveTo(const QString& alias);

private:
    db::Recordset m_rows;
    QHash<QString, db::Bookmark> m_bookmarks;
};

} // namespace talvo::objectcontrol
