/*
 * Builds the ODBC call text and the ordered list of markers for one stored procedure call, from
 * its declared parameters and the caller's named arguments. A declared return value takes the
 * first marker, and the other parameters follow in declared order. Each is set from the argument
 * of the same name, compared without regard to case, or left to its default.
 */
#include "platform/database/OdbcProcedureCall.h"

#include "platform/Failure.h"
#include "platform/database/DataTypes.h"

#include <QRegularExpression>

namespace talvo::db::odbc {
namespace {

[[noreturn]] void refuse(const QString& text)
{
    throw Failure(ErrorNumber::ErrorsInCommand, text);
}

// A name of parts joined by ".", each plain or in [ ]: nothing that could change
// what the call does.
bool isProcedureName(const QString& name)
{
    // Each part is an identifier or any bracketed text without ']', with parts joined by dots and
    // an optional ";n" number. Blanks, quotes and parentheses outside brackets fail.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:[A-Za-z_@#][\w@#$]*|\[[^\]]+\])(?:\.(?:[A-Za-z_@#][\w@#$]*|\[[^\]]+\]))*(?:;\d+)?$)"));
    return pattern.match(name).hasMatch();
}

bool isOutput(const ParameterInfo& parameter)
{
    return parameter.direction == ParameterDirection::Output || parameter.direction == ParameterDirection::InputOutput;
}

} // namespace

ProcedureCall ProcedureCall::plan(const QString& procedure, const QList<ParameterInfo>& declared,
                                  const QList<ArgumentValue>& arguments)
{
    if (!isProcedureName(procedure))
        refuse(QStringLiteral("\"%1\" is no procedure name.").arg(procedure));

    ProcedureCall call;
    QList<Marker> parameters;
    // Index of the last parameter that must get a marker. Every output parameter needs one, even
    // when no argument sets it.
    qsizetype lastNeeded = -1;
    bool returnsValue = false;
    for (const ParameterInfo& parameter : declared) {
        if (parameter.direction == ParameterDirection::ReturnValue) {
            call.markers.append({parameter, std::nullopt});
            returnsValue = true;
            continue;
        }
        parameters.append({parameter, std::nullopt});
        if (isOutput(parameter))
            lastNeeded = parameters.size() - 1;
    }
    for (const ArgumentValue& argument : arguments) {
        const auto found = std::find_if(parameters.begin(), parameters.end(), [&](const Marker& marker) {
            return marker.parameter.name.compare(argument.name, Qt::CaseInsensitive) == 0;
        });
        if (found == parameters.end())
            refuse(QStringLiteral("%1 is not a parameter for procedure %2.").arg(argument.name, procedure));
        found->value = argument.value;
        lastNeeded = std::max(lastNeeded, qsizetype(found - parameters.begin()));
    }
    // Drops the trailing parameters that are neither output nor set. For inputs @a, @b and @c with
    // an argument for @b only, lastNeeded is 1, so the markers are @a with its default and @b, and
    // the text is "{call name(?, ?)}".
    parameters.resize(lastNeeded + 1);
    call.markers += parameters;

    const QString list = QStringList(parameters.size(), QStringLiteral("?")).join(QLatin1String(", "));
    call.text = QStringLiteral("{%1call %2%3}")
                    .arg(returnsValue ? QStringLiteral("? = ") : QString(), procedure,
                         list.isEmpty() ? QString() : QLatin1Char('(') + list + QLatin1Char(')'));
    return call;
}

} // namespace talvo::db::odbc
