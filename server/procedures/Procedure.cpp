/*
 * Finds a procedure's declared parameter and builds the call object a procedure's work receives.
 * That object carries the database, the server's test switches and the argument values, keyed by
 * lower-case parameter name.
 */
#include "server/procedures/Procedure.h"

#include "server/procedures/ServerControls.h"

namespace talvo::server {

const ParameterDeclaration* Procedure::parameter(const QString& parameterName) const
{
    for (const ParameterDeclaration& declared : parameters)
        if (declared.name.compare(parameterName, Qt::CaseInsensitive) == 0)
            return &declared;
    return nullptr;
}

ProcedureCall::ProcedureCall(QString procedure, SqliteDatabase& database, const ServerControls& controls,
                             QHash<QString, QVariant> values)
    : m_procedure(std::move(procedure)), m_database(database), m_controls(controls), m_values(std::move(values))
{
}

QVariant ProcedureCall::argument(const QString& name) const
{
    // Keys are lower-case names with their "@", and runProcedure fills one for every declared
    // parameter. Asking for an undeclared name fails the assertion in debug builds and yields an
    // invalid QVariant otherwise.
    Q_ASSERT_X(m_values.contains(name.toLower()), "ProcedureCall::argument", "the procedure declares no such parameter");
    return m_values.value(name.toLower());
}

bool ProcedureCall::isOn(ProcedureSwitch which) const
{
    return m_controls.isOn(m_procedure, which);
}

} // namespace talvo::server
