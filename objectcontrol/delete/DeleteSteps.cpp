/*
 * Runs one delete step under a Routine and turns what went wrong into text. runStep makes a logged
 * failure the step's failure, decisionMade checks for a decision inside a routine step, and
 * StepProcedure builds a stored-procedure command. Each of the command's parameters is set in its
 * own routine step, so one bad value is logged without stopping the others.
 */
#include "objectcontrol/delete/DeleteSteps.h"

#include "common/error/ErrorHandler.h"
#include "platform/database/ValueCoercion.h"

namespace talvo::objectcontrol {

StepResult runStep(Routine& routine, const QString& heading, const std::function<void(StepResult&)>& work)
{
    StepResult result;
    QString lastFailure;
    // The handler keeps the latest failure's description, so a failed step reads as the heading
    // followed by what was raised.
    routine.setSpecialHandler([&lastFailure](const Failure& failure) {
        lastFailure = failure.description();
        return false;
    });
    if (!routine.step([&] { work(result); }))
        result.failure = heading + lastFailure;
    // Cleared so that later steps of the same routine no longer write into this step's local text.
    routine.setSpecialHandler({});
    return result;
}

bool decisionMade(Routine& routine, const WizardContext& context, const ContextKey<classTVC>& key)
{
    return routine.step([&] {
        if (!context.holds(key))
            raiseFailure(unspecifiedFailureNumber,
                         QStringLiteral("No decision %1 was made; its parameters are left without a value.")
                             .arg(key.name()));
    });
}

StepProcedure::StepProcedure(Routine& routine, const db::Connection& conn, const QString& procedure)
    : m_routine(routine)
{
    m_command.setActiveConnection(conn);
    m_command.setCommandType(db::CommandType::StoredProc);
    m_command.setCommandText(procedure);
}

void StepProcedure::set(const QString& parameter, const QVariant& value, db::DataType type)
{
    m_routine.step([&] {
        try {
            m_command.parameters().item(parameter).setValue(db::coerceToType(value, type));
        } catch (const Failure& failure) {
            raiseFailure(failure.number(), parameter + QStringLiteral(": ") + failure.description(), failure.source());
        }
    });
}

void StepProcedure::setText(const QString& parameter, const QString& text, db::DataType type)
{
    // The size is set in its own step before the value, so a text of three characters gives a
    // parameter of size 4.
    m_routine.step([&] { m_command.parameters().item(parameter).setSize(static_cast<int>(text.size()) + 1); });
    set(parameter, text, type);
}

db::Recordset StepProcedure::run()
{
    db::Recordset rows;
    rows.setCursorLocation(db::CursorLocation::Client);
    rows.open(m_command, db::CursorType::Dynamic, db::LockType::Optimistic);
    return rows;
}

} // namespace talvo::objectcontrol
