#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Conversions of stored text that the SQL functions and the translator share. They
// work on UTF-8 bytes without allocating: collations call them on every comparison.
namespace talvo::server {

// The lengths of a GUID's text, 8-4-4-4-12 hex digits, bare and braced.
constexpr std::size_t bareGuidLength = 36;
constexpr std::size_t bracedGuidLength = bareGuidLength + 2;

// A GUID's canonical text: braced, upper case.
using GuidBytes = std::array<char, bracedGuidLength>;

// The canonical text of 8-4-4-4-12 hex digits, braced or bare, in either case;
// nullopt for any other text.
std::optional<GuidBytes> canonicalGuidBytes(std::string_view text);

// A whole number as the server's strict cast reads text: blanks around it are allowed,
// blank text is 0, and anything but an optional sign and digits is no number.
std::optional<std::int64_t> strictInteger(std::string_view text);

} // namespace talvo::server
