#pragma once

#include <QString>

#include <optional>

namespace talvo::db {

// Reads the text between the quote at position and its closing quote, where the quote
// doubled stands for itself; leaves position after the closing quote. None when the
// quote is not closed.
std::optional<QString> readQuoted(const QString& text, qsizetype& position);

} // namespace talvo::db
