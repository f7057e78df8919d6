#include "server/procedures/Extensions.h"
#include "server/procedures/ProcedureCatalog.h"

namespace talvo::server {
namespace {

// Gives an object an alternate extension. A refusal raises an error: callers do not read
// the return value.
const ProcedureRegistration addAltDtmfId{{
    QStringLiteral("sp_AddAltDtmfId"),
    {
        {QStringLiteral("@strGuid"), SqlType::uniqueIdentifier(), std::nullopt},
        {QStringLiteral("@nParentObjType"), SqlType::integer(), std::nullopt},
        {QStringLiteral("@strAltId"), SqlType::nvarchar(40), std::nullopt},
    },
    [](ProcedureCall& call) {
        addExtension(call.database(), call.argument(QStringLiteral("@strAltId")),
                     call.argument(QStringLiteral("@strGuid")),
                     call.argument(QStringLiteral("@nParentObjType")).toInt(), false);
        return db::ResultSet{};
    },
}};

} // namespace
} // namespace talvo::server
