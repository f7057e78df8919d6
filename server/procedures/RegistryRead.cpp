#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/ProcedureCatalog.h"
#include "server/procedures/ServerControls.h"

namespace talvo::server {
namespace {

// Reads one of the server computer's own registry values: one row (Data, Value), or no
// row when the value is not there.
const ProcedureRegistration registryRead{{
    QStringLiteral("xp_regread"),
    {
        {QStringLiteral("@rootkey"), SqlType::nvarchar(64), std::nullopt},
        {QStringLiteral("@key"), SqlType::nvarchar(512), std::nullopt},
        {QStringLiteral("@value_name"), SqlType::nvarchar(256), std::nullopt},
    },
    [](ProcedureCall& call) {
        db::ResultSet answer = call.database().execute(
            QStringLiteral("SELECT Data, ValueName AS Value FROM _StandInRegistry "
                           "WHERE RootKey = ? AND KeyPath = ? AND ValueName = ?"),
            {call.argument(QStringLiteral("@rootkey")), call.argument(QStringLiteral("@key")),
             call.argument(QStringLiteral("@value_name"))});
        if (call.isOn(ProcedureSwitch::AnswersNoRow))
            answer.rows.clear();
        return answer;
    },
}};

} // namespace
} // namespace talvo::server
