#pragma once

#include "server/procedures/Procedure.h"

#include <QStringList>

namespace talvo::server {

// Every procedure the stand-in serves. Names compare without regard to case and without
// a "master.dbo." or "dbo." prefix or a ";1" suffix.
class TALVO_SERVER_EXPORT ProcedureCatalog {
public:
    static void add(Procedure procedure);
    // nullptr when there is no such procedure.
    static const Procedure* find(const QString& name);
    // Every procedure's name, as it declares it.
    static QStringList names();
    // The form in which a name is compared.
    static QString keyOf(const QString& name);
};

// Adds a procedure to the catalog when the library is loaded: one at namespace scope in
// each procedure's file is all a new procedure needs.
struct ProcedureRegistration {
    explicit ProcedureRegistration(Procedure procedure) { ProcedureCatalog::add(std::move(procedure)); }
};

} // namespace talvo::server
