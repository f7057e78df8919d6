/*
 * Builds one ErrorsInCommand server message with the text and native number, and throws it as a
 * ServerFailure from the embedded server.
 */
#include "server/embedded/CommandError.h"

#include "platform/database/ServerFailure.h"

namespace talvo::server {

void raiseCommandError(const QString& text, int nativeError)
{
    db::ServerMessage record;
    record.number = db::ErrorNumber::ErrorsInCommand;
    record.description = text;
    record.nativeError = nativeError;
    throw db::ServerFailure(db::ErrorNumber::ErrorsInCommand, {record}, QStringLiteral("Talvo embedded server"));
}

} // namespace talvo::server
