/*
 * Implements Parameter, Parameters and Command as light handles over shared state. A Parameter
 * wraps a ParameterState and a Command wraps a CommandState; copies of either work on the same
 * state. Parameters holds the command's state and passes every call to the CommandState's list,
 * lookup, append and refresh. execute hands the command to a new Recordset, which does the
 * running.
 */
#include "platform/database/Command.h"

#include "platform/database/CommandState.h"
#include "platform/database/ConnectionState.h"
#include "platform/database/LayerFailures.h"
#include "platform/database/Recordset.h"
#include "platform/database/ValueCoercion.h"

namespace talvo::db {

// A new parameter has an empty value and is marked unset, so execute leaves it out of a procedure
// call.
Parameter::Parameter(const QString& name, DataType type, ParameterDirection direction, int size)
    : m_state(std::make_shared<ParameterState>(ParameterState{name, type, direction, size, {}, false}))
{
}

QString Parameter::name() const
{
    return m_state->name;
}

DataType Parameter::type() const
{
    return m_state->type;
}

ParameterDirection Parameter::direction() const
{
    return m_state->direction;
}

int Parameter::size() const
{
    return m_state->size;
}

void Parameter::setSize(int size)
{
    m_state->size = size;
}

QVariant Parameter::value() const
{
    return m_state->value;
}

void Parameter::setValue(const QVariant& value)
{
    // If the conversion throws, neither the value nor the set flag changes.
    m_state->value = coerceToType(value, m_state->type);
    m_state->isSet = true;
}

int Parameters::count() const
{
    return static_cast<int>(m_command->parameters().size());
}

Parameter Parameters::item(int index) const
{
    const QList<Parameter>& parameters = m_command->parameters();
    // item(-1) and item(count()) both end in ItemNotFound.
    if (index < 0 || index >= parameters.size())
        fail::itemNotFound(QString::number(index));
    return parameters.at(index);
}

Parameter Parameters::item(const QString& name) const
{
    // The list is asked for before the lookup, as in the index form; its result is not needed
    // here.
    m_command->parameters();
    if (const auto parameter = m_command->find(name))
        return *parameter;
    fail::itemNotFound(name);
}

void Parameters::append(const Parameter& parameter)
{
    m_command->append(parameter);
}

void Parameters::refresh()
{
    m_command->refresh();
}

// Copies of a Command share this state, as do the Parameters it hands out.
Command::Command() : m_state(std::make_shared<CommandState>()) {}

Connection Command::activeConnection() const
{
    return m_state->connection;
}

void Command::setActiveConnection(const Connection& connection)
{
    m_state->connection = connection;
}

QString Command::commandText() const
{
    return m_state->text;
}

void Command::setCommandText(const QString& text)
{
    m_state->text = text;
}

CommandType Command::commandType() const
{
    return m_state->type;
}

void Command::setCommandType(CommandType type)
{
    m_state->type = type;
}

Parameters Command::parameters() const
{
    // The list works on the command's own state, so appends made through it reach the command.
    return Parameters(m_state);
}

Parameter Command::createParameter(const QString& name, DataType type, ParameterDirection direction, int size,
                                   const std::optional<QVariant>& value)
{
    // The parameter is not added to any command; the caller appends it.
    Parameter parameter(name, type, direction, size);
    if (value)
        parameter.setValue(*value);
    return parameter;
}

Recordset Command::execute()
{
    Recordset rows;
    // execute only fixes the cursor and lock types; opening the Recordset runs the command.
    rows.open(*this, CursorType::ForwardOnly, LockType::ReadOnly);
    return rows;
}

} // namespace talvo::db
