#pragma once

#include "server/procedures/Procedure.h"

namespace talvo::server {

// Whether a removal also takes what still depends on the removed object.
inline const ParameterDeclaration forceRemoveParameter{QStringLiteral("@ForceRemove"), SqlType::bit(), QVariant(0)};

} // namespace talvo::server
