/*
 * Turns a caller's named argument values into a run of a registered procedure, and describes a
 * procedure's parameters for callers. runProcedure first converts and checks the supplied values.
 * It then walks the declared parameters in order to fill defaults and build a journal entry,
 * records that entry and checks the server's error switch. Only after all that does it run the
 * work inside atomically, with a ProcedureCall holding the final values.
 */
#include "server/procedures/ProcedureRunner.h"

#include "server/embedded/CommandError.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/ArgumentCoercion.h"
#include "server/procedures/ServerControls.h"

namespace talvo::server {
namespace {

// The caller's values by lower-case parameter name, converted to the declared types.
QHash<QString, QVariant> suppliedValues(const Procedure& procedure, const QList<db::ArgumentValue>& arguments)
{
    // QHash::insert replaces, so a parameter the caller names twice keeps the later value.
    QHash<QString, QVariant> supplied;
    for (const db::ArgumentValue& argument : arguments) {
        const ParameterDeclaration* declared = procedure.parameter(argument.name);
        if (!declared)
            raiseCommandError(QStringLiteral("%1 is not a parameter for procedure %2.").arg(argument.name, procedure.name));
        // Keyed by the declared spelling in lower case, so "@KEY" from a caller and "@key" in the
        // declaration share one entry.
        supplied.insert(declared->name.toLower(), coerceArgument(argument.value, declared->type));
    }
    return supplied;
}

} // namespace

QList<db::ParameterInfo> describeParameters(const Procedure& procedure)
{
    QList<db::ParameterInfo> described;
    // The return value is always listed first, as an integer, and never has a default. Every
    // declared parameter follows as an input, flagged by whether it has a default.
    const SqlType returnType = SqlType::integer();
    described.append({QStringLiteral("@RETURN_VALUE"), returnType.type, db::ParameterDirection::ReturnValue,
                      returnType.size, false});
    for (const ParameterDeclaration& declared : procedure.parameters)
        described.append({declared.name, declared.type.type, db::ParameterDirection::Input, declared.type.size,
                          declared.defaultValue.has_value()});
    return described;
}

db::ProcedureResult runProcedure(const Procedure& procedure, const QList<db::ArgumentValue>& arguments,
                                 SqliteDatabase& database, ServerControls& controls)
{
    const QHash<QString, QVariant> supplied = suppliedValues(procedure, arguments);

    // The entry lists every declared parameter in declared order, whatever order the caller used.
    JournalEntry entry{procedure.name, {}, {}};
    QHash<QString, QVariant> values;
    for (const ParameterDeclaration& declared : procedure.parameters) {
        const QString key = declared.name.toLower();
        const auto given = supplied.constFind(key);
        if (given != supplied.cend()) {
            entry.arguments.append({declared.name, *given});
            values.insert(key, *given);
            continue;
        }
        // An unset parameter is journaled as Null and also named in unsetParameters. That is what
        // lets JournalEntry::sent tell it apart from a Null the caller sent.
        entry.arguments.append({declared.name, QVariant()});
        entry.unsetParameters.append(declared.name);
        if (declared.defaultValue)
            values.insert(key, coerceArgument(*declared.defaultValue, declared.type));
        else
            raiseCommandError(QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                                  .arg(procedure.name, declared.name));
    }
    // Recorded before the error switch is read, so a call that the switch makes fail still shows
    // in the journal.
    controls.record(std::move(entry));

    // The configured number is passed on as the error's number as well as being put in its text.
    if (const std::optional<int> errorNumber = controls.raisedError(procedure.name))
        raiseCommandError(QStringLiteral("The procedure %1 failed with error %2.").arg(procedure.name).arg(*errorNumber),
                          *errorNumber);

    ProcedureCall call(procedure.name, database, controls, std::move(values));
    db::ProcedureResult result;
    // The work runs only once every check above has passed. call lives on this function's stack,
    // so the work gets it only for the length of this run.
    result.result = atomically(database, [&] { return procedure.work(call); });
    return result;
}

} // namespace talvo::server
