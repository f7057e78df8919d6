/*
 * Raises the layer's own failures as Failure exceptions, each with its error number and fixed
 * text. The detail, where one is given, names the item, reason or value involved. Every function
 * here throws and none returns.
 */
#include "platform/database/LayerFailures.h"

#include "platform/Failure.h"
#include "platform/database/DataTypes.h"

namespace talvo::db::fail {
namespace {

// The detail follows the text after one blank and is dropped when empty. itemNotFound("Age") gives
// "...requested name or ordinal: Age", while noCurrentRecord passes no detail.
[[noreturn]] void raise(int number, const QString& text, const QString& detail)
{
    throw Failure(number, detail.isEmpty() ? text : text + QLatin1Char(' ') + detail);
}

} // namespace

void itemNotFound(const QString& name)
{
    raise(ErrorNumber::ItemNotFound,
          QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal:"),
          name);
}

void noCurrentRecord()
{
    raise(ErrorNumber::NoCurrentRecord,
          QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                         "requires a current record."),
          {});
}

void notAllowed(const QString& reason)
{
    raise(ErrorNumber::NotAllowed,
          QStringLiteral("Object or provider is not capable of performing requested operation:"), reason);
}

void objectClosed()
{
    raise(ErrorNumber::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."), {});
}

void objectOpen()
{
    raise(ErrorNumber::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."), {});
}

void badArgument(const QString& detail)
{
    raise(ErrorNumber::BadArgument,
          QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one "
                         "another."),
          detail);
}

void wrongType(const QString& detail)
{
    raise(ErrorNumber::WrongType, QStringLiteral("Application uses a value of the wrong type for the current operation."),
          detail);
}

} // namespace talvo::db::fail
