#pragma once

#include "objectcontrol/wizard/WizardContext.h"
#include "platform/database/Command.h"
#include "platform/database/Connection.h"
#include "platform/database/DataTypes.h"
#include "platform/database/Recordset.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace talvo {
class Routine;
}

namespace talvo::objectcontrol {

// What one step of a delete did on the source server.
struct StepResult {
    // Why the step failed, in words for the administrator; empty when it did its work.
    QString failure;
    // The rows in which the server's procedure reported what it changed; closed when it
    // returned none.
    db::Recordset changes;

    bool succeeded() const { return failure.isEmpty(); }
};

// Runs the step's work under the routine: a failure is logged under the routine's tag
// and comes back as the step's failure, the heading followed by what the server said.
StepResult runStep(Routine& routine, const QString& heading, const std::function<void(StepResult&)>& work);

// Whether the administrator's decision is in the context; a missing one is logged under
// the routine's tag (the pages file every decision a run reads before it starts).
bool decisionMade(Routine& routine, const WizardContext& context, const ContextKey<classTVC>& key);

// One call of a server procedure in a step. The command's parameters are the
// procedure's own declaration; each is set by name from a value carried as the stated
// type. A value that does not convert, or a name that the procedure does not declare,
// is logged under the routine's tag and leaves that parameter without a value, and the
// procedure runs without it.
class StepProcedure {
public:
    StepProcedure(Routine& routine, const db::Connection& conn, const QString& procedure);

    void set(const QString& parameter, const QVariant& value, db::DataType type);
    // A text whose parameter is sized to the text's length and one, so that an empty
    // text goes as an empty text.
    void setText(const QString& parameter, const QString& text, db::DataType type);

    // Runs the procedure: the rows it returned, client-side; a closed row set when it
    // returned none. A failure of the procedure is raised.
    db::Recordset run();

private:
    Routine& m_routine;
    db::Command m_command;
};

} // namespace talvo::objectcontrol
