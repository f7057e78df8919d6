#pragma once

#include "server/procedures/Procedure.h"

namespace talvo::server {

class RowUpdate;

// For procedures whose parameters are named after the columns they write: "@MaxMsgLen"
// writes MaxMsgLen.

// Adds each setting's argument to the update; a Null argument leaves its column as it is.
void applySettings(RowUpdate& update, const ProcedureCall& call, const QList<ParameterDeclaration>& settings);

// The four columns of an action that can send callers to an object.
struct ActionColumns {
    QString action;
    QString conversation;
    QString objectId;
    QString objectIdType;
};

// The action's four parameters, all defaulting to Null.
QList<ParameterDeclaration> actionParameters(const ActionColumns& columns);

// Adds the action's arguments to the update. The four change together: a given action
// writes all four as they stand, so an action without an object keeps nothing of the old
// object; a Null action leaves all four as they are.
void applyAction(RowUpdate& update, const ProcedureCall& call, const ActionColumns& columns);

} // namespace talvo::server
