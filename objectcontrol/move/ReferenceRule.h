#pragma once

#include "objectcontrol/interface/classTVC.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace talvo::objectcontrol {

// An action that can send callers to an object, as a row or a procedure call holds it.
struct ActionReference {
    QVariant action;
    QVariant conversation;
    QVariant targetId;
    QVariant targetType;

    friend bool operator==(const ActionReference&, const ActionReference&) = default;
};

// Where a row keeps an action: the names of its four columns.
struct ActionColumns {
    QString action;
    QString conversation;
    QString targetId;
    QString targetType;
};
// Of caller-input keys and greetings.
extern const ActionColumns destinationColumns;
// Of call handlers.
extern const ActionColumns afterMessageColumns;

// The action of the row set's current row.
ActionReference referenceInRow(const db::Recordset& row, const ActionColumns& columns);
// Writes the action into the current row (saved by the caller).
void writeReference(db::Recordset& row, const ActionColumns& columns, const ActionReference& reference);

// The conversations (lower case) whose target a copy re-points: those that reach a call
// handler, and for caller-input keys also a directory or an interview handler.
extern const QStringList callHandlerConversations;
extern const QStringList callerInputConversations;

// How a moved setting's action reaches the destination. An action that sends callers to
// an object through one of the conversations is re-pointed: a server's standard call or
// directory handler (operator, goodbye, opening greeting, directory by last name) to the
// destination's handler of the same alias; any other target, a target that cannot be
// named (no id or type) and a standard handler the destination lacks to the
// administrator's decision for the destination. Every other action stands as it is.
ActionReference carryReference(const ActionReference& source, const QStringList& conversations,
                               const classTVC& decision, const db::Connection& sourceConnection,
                               const db::Connection& destinationConnection, const QString& tag);

} // namespace talvo::objectcontrol
