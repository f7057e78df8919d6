#pragma once

#include "server/embedded/SqlType.h"

#include <QVariant>

namespace talvo::server {

// The value a procedure receives for a parameter of the type, converted as the server
// converts it: GUIDs to canonical text, '' to 0 for numbers, texts cut to the declared
// length. A null QVariant stays Null. A value that does not convert fails the call.
QVariant coerceArgument(const QVariant& value, const SqlType& type);

} // namespace talvo::server
