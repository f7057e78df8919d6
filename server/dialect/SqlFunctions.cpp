/*
 * Adds the SQLite collations and scalar functions that the rewritten statements call, so that
 * comparisons, LIKE, casts and GUID checks behave as on the server. Each callback turns SQLite's
 * values or raw byte ranges into string views and passes them to the shared text routines.
 * registerSqlFunctions installs every collation and then every function on one connection. A
 * failure in a function callback goes back to SQLite as an error result with the server's message.
 */
#include "server/dialect/SqlFunctions.h"

#include "server/dialect/Collations.h"
#include "server/dialect/LikePattern.h"
#include "server/dialect/TextConversions.h"

// The same source serves the server library and the loadable extension; inside the
// extension every SQLite call goes through the routines the host hands over.
#ifdef TALVO_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include <cmath>
#include <memory>
#include <string_view>

namespace talvo::server {
namespace {

// Deterministic and innocuous functions may be used by SQLite in CHECK constraints and indexes,
// and it may evaluate calls on constant arguments only once.
constexpr int pureFunction = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;

// Collation callbacks get a length and a pointer to text without a terminating zero, so the view
// is built from the length.
std::string_view bytesOf(int length, const void* text)
{
    return {static_cast<const char*>(text), static_cast<std::size_t>(length)};
}

std::string_view textOf(sqlite3_value* value)
{
    // sqlite3_value_text is called before sqlite3_value_bytes, so the byte count measures the
    // UTF-8 text just produced.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return {text, static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

int noCaseCollation(void*, int leftLength, const void* left, int rightLength, const void* right)
{
    return compareWithoutCase(bytesOf(leftLength, left), bytesOf(rightLength, right));
}

int guidCollation(void*, int leftLength, const void* left, int rightLength, const void* right)
{
    return compareGuids(bytesOf(leftLength, left), bytesOf(rightLength, right));
}

// like(pattern, text), which "text LIKE pattern" calls. The compiled pattern is kept
// with the statement while the pattern stays the same.
void like(sqlite3_context* context, int, sqlite3_value** arguments)
{
    // Returning without setting a result gives SQL NULL, so a NULL on either side makes LIKE
    // neither true nor false.
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL || sqlite3_value_type(arguments[1]) == SQLITE_NULL)
        return;
    const std::string_view text = textOf(arguments[1]);
    // The aux data in slot 0 belongs to argument 0, the pattern. SQLite keeps it for later rows
    // only while that argument stays constant, so a pattern taken from a column is compiled again
    // for each row.
    if (const auto* kept = static_cast<const LikePattern*>(sqlite3_get_auxdata(context, 0))) {
        sqlite3_result_int(context, kept->matches(text));
        return;
    }
    auto pattern = std::make_unique<LikePattern>(textOf(arguments[0]));
    sqlite3_result_int(context, pattern->matches(text));
    // SQLite may drop the pattern at once, so it is handed over last.
    sqlite3_set_auxdata(context, 0, pattern.release(), [](void* kept) { delete static_cast<LikePattern*>(kept); });
}

// CAST(x AS BIGINT) as the server does it: '' is 0, other text must be a whole number.
void toBigint(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_value* value = arguments[0];
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(context, sqlite3_value_int64(value));
        return;
    case SQLITE_FLOAT: {
        // std::trunc cuts toward zero, so 3.9 gives 3 and -3.9 gives -3.
        const double truncated = std::trunc(sqlite3_value_double(value));
        // The lower bound, -2^63, fits in int64 and is included. 2^63 does not fit, so the upper
        // bound is excluded. Both bounds are exact doubles, so the test has no rounding gap.
        if (truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0)
            sqlite3_result_int64(context, static_cast<sqlite3_int64>(truncated));
        else
            sqlite3_result_error(context, "Arithmetic overflow error converting expression to data type bigint.", -1);
        return;
    }
    // Both text and blob values are read as text and must pass strictInteger. The -1 length lets
    // SQLite measure the message up to its terminating zero.
    default:
        if (const auto number = strictInteger(textOf(value)))
            sqlite3_result_int64(context, *number);
        else
            sqlite3_result_error(context, "Error converting data type varchar to bigint.", -1);
    }
}

// For CHECK constraints of GUID columns: Null or GUID text passes.
void isGuid(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_value* value = arguments[0];
    const int type = sqlite3_value_type(value);
    // Integer, float and blob values give 0 here, even when their text would be a GUID.
    sqlite3_result_int(context, type == SQLITE_NULL || (type == SQLITE_TEXT && canonicalGuidBytes(textOf(value))));
}

void toGuid(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_value* value = arguments[0];
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return;
    // Only text can be converted. SQLITE_TRANSIENT makes SQLite copy the bytes, because guid is a
    // local that ends with this call.
    const auto guid = sqlite3_value_type(value) == SQLITE_TEXT ? canonicalGuidBytes(textOf(value)) : std::nullopt;
    if (guid)
        sqlite3_result_text(context, guid->data(), int(guid->size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_error(context,
                             "Conversion failed when converting from a character string to uniqueidentifier.", -1);
}

} // namespace

int registerSqlFunctions(sqlite3* database)
{
    struct Collation {
        const char* name;
        int (*compare)(void*, int, const void*, int, const void*);
    };
    static constexpr Collation collations[] = {
        {"TALVO_NOCASE", noCaseCollation},
        {"TALVO_GUID", guidCollation},
    };
    struct Function {
        const char* name;
        int arity;
        void (*call)(sqlite3_context*, int, sqlite3_value**);
    };
    static constexpr Function functions[] = {
        {"like", 2, like},
        {"talvo_bigint", 1, toBigint},
        {"talvo_is_guid", 1, isGuid},
        {"talvo_guid", 1, toGuid},
    };

    // Registration stops at the first failing call and returns its code. Whatever was registered
    // before it stays on the connection.
    for (const Collation& collation : collations) {
        const int result = sqlite3_create_collation_v2(database, collation.name, SQLITE_UTF8, nullptr,
                                                       collation.compare, nullptr);
        if (result != SQLITE_OK)
            return result;
    }
    for (const Function& function : functions) {
        // A two-argument like() replaces SQLite's own for plain "x LIKE y". "LIKE ... ESCAPE"
        // calls the three-argument form, which stays SQLite's.
        const int result = sqlite3_create_function_v2(database, function.name, function.arity, pureFunction,
                                                      nullptr, function.call, nullptr, nullptr, nullptr);
        if (result != SQLITE_OK)
            return result;
    }
    return SQLITE_OK;
}

} // namespace talvo::server
