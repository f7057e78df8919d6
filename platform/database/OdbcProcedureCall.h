#pragma once

#include "platform/database/DatabaseExport.h"
#include "platform/database/Driver.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace talvo::db::odbc {

// How a procedure is called through ODBC: "{? = call name(?, ?, ...)}" with one marker
// per declared parameter in declared order, so that a named argument reaches its
// parameter. Parameters the caller did not set take their default; those after the
// last set one are left out.
struct TALVO_DATABASE_EXPORT ProcedureCall {
    struct Marker {
        ParameterInfo parameter;
        std::optional<QVariant> value; // none: the parameter's default
    };

    QString text;
    QList<Marker> markers; // in the order of the "?"s, the return value first when declared

    // Throws ErrorsInCommand for a name that is no procedure name, or an argument the
    // procedure does not declare.
    static ProcedureCall plan(const QString& procedure, const QList<ParameterInfo>& declared,
                              const QList<ArgumentValue>& arguments);
};

} // namespace talvo::db::odbc
