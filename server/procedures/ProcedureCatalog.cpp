/*
 * Keeps one process-wide table of procedures keyed by a normalized name. Registrations made at
 * load time and later lookups by callers therefore meet on the same key.
 */
#include "server/procedures/ProcedureCatalog.h"

#include <map>

namespace talvo::server {
namespace {

std::map<QString, Procedure>& procedures()
{
    // A function-local static, so registrations running during the static initialization of other
    // files find the map already built.
    static std::map<QString, Procedure> byKey;
    return byKey;
}

} // namespace

void ProcedureCatalog::add(Procedure procedure)
{
    QString key = keyOf(procedure.name);
    // A later procedure with the same key replaces the earlier one.
    procedures().insert_or_assign(std::move(key), std::move(procedure));
}

const Procedure* ProcedureCatalog::find(const QString& name)
{
    const auto found = procedures().find(keyOf(name));
    return found == procedures().end() ? nullptr : &found->second;
}

QStringList ProcedureCatalog::names()
{
    QStringList names;
    // The names come out in key order, not in the order they were added.
    for (const auto& [key, procedure] : procedures())
        names.append(procedure.name);
    return names;
}

QString ProcedureCatalog::keyOf(const QString& name)
{
    // Example: " Master.DBO.xp_regread;1 " trims and lowers to "master.dbo.xp_regread;1". Losing
    // the "master.dbo." prefix gives "xp_regread;1", and chopping ";1" gives "xp_regread".
    QString key = name.trimmed().toLower();
    for (const QLatin1String prefix : {QLatin1String("master.dbo."), QLatin1String("dbo.")})
        if (key.startsWith(prefix))
            key.remove(0, prefix.size());
    if (key.endsWith(QLatin1String(";1")))
        key.chop(2);
    return key;
}

} // namespace talvo::server
