/*
 * CommandState holds a command's parameter list and runs the command through the connection's
 * shared state. A stored procedure's list is fetched from the server by describeProcedure the
 * first time parameters() is read on an open connection, unless append has already filled it. run
 * picks one of two paths. A text statement passes its input values by position. A procedure passes
 * only the set inputs by name, then writes the return value and outputs back into the parameters'
 * states.
 */
#include "platform/database/CommandState.h"

#include "platform/database/ConnectionState.h"
#include "platform/database/LayerFailures.h"

namespace talvo::db {
namespace {

// Output and ReturnValue parameters send no value; they only receive one.
bool takesInput(const ParameterState& parameter)
{
    return parameter.direction == ParameterDirection::Input
           || parameter.direction == ParameterDirection::InputOutput;
}

} // namespace

const QList<Parameter>& CommandState::parameters()
{
    // On a closed connection m_parametersKnown stays false, so the list reads empty now and the
    // lookup is tried again on a later read.
    if (!m_parametersKnown && type == CommandType::StoredProc && connection.state() == ObjectState::Open)
        refresh();
    return m_parameters;
}

void CommandState::append(const Parameter& parameter)
{
    m_parameters.append(parameter);
    // After this a caller-built list is never replaced by the automatic lookup; only an explicit
    // refresh() replaces it.
    m_parametersKnown = true;
}

void CommandState::refresh()
{
    if (type != CommandType::StoredProc)
        fail::notAllowed(QStringLiteral("only a stored procedure's parameters can be asked of the server."));
    const QList<ParameterInfo> declared =
        connection.shared().run([this](Session& session) { return session.describeProcedure(text); });
    // The list is cleared only after the server has answered, so a failing describeProcedure
    // leaves the old list as it was.
    m_parameters.clear();
    for (const ParameterInfo& info : declared)
        m_parameters.append(Parameter(info.name, info.type, info.direction, info.size));
    m_parametersKnown = true;
}

CompactResult CommandState::run()
{
    return type == CommandType::StoredProc ? runProcedure() : runStatement();
}

CompactResult CommandState::runStatement()
{
    // The values fill the "?" marks in list order; for [Input a, Output b, InputOutput c] they are
    // [a, c].
    QList<QVariant> values;
    for (const Parameter& parameter : m_parameters)
        if (takesInput(*parameter.m_state))
            values.append(parameter.m_state->value);
    return connection.shared().run([&](Session& session) { return session.executeCompact(text, values); });
}

CompactResult CommandState::runProcedure()
{
    QList<ArgumentValue> arguments;
    for (const Parameter& parameter : m_parameters)
        if (parameter.m_state->isSet && takesInput(*parameter.m_state))
            arguments.append({parameter.m_state->name, parameter.m_state->value});
    ProcedureResult result =
        connection.shared().run([&](Session& session) { return session.callProcedure(text, arguments); });

    // The write goes through m_state into the shared parameter state, not into the loop's const
    // copy.
    for (const Parameter& parameter : m_parameters)
        if (parameter.m_state->direction == ParameterDirection::ReturnValue)
            parameter.m_state->value = result.returnValue;
    // Outputs are matched without regard to case; an output with no parameter of that name is
    // dropped.
    for (const ArgumentValue& output : result.outputs)
        if (const auto parameter = find(output.name))
            parameter->m_state->value = output.value;
    return compacted(result.result);
}

std::optional<Parameter> CommandState::find(const QString& name) const
{
    for (const Parameter& parameter : m_parameters)
        if (parameter.name().compare(name, Qt::CaseInsensitive) == 0)
            return parameter;
    return std::nullopt;
}

} // namespace talvo::db
