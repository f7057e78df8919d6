#pragma once

#include "platform/database/DatabaseExport.h"

#include <QString>

#include <optional>

namespace talvo::db {

// The one text form of a GUID the layer hands out: braced, upper case (38 letters).
// Accepts the braced or bare form in either case; nullopt for anything else.
TALVO_DATABASE_EXPORT std::optional<QString> canonicalGuidText(const QString& text);

// A new GUID in the canonical form.
TALVO_DATABASE_EXPORT QString newGuidText();

} // namespace talvo::db
