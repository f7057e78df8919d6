/*
 * Checks each ODBC return code. Success and no-data pass; a warning adds the handle's diagnostic
 * records to the kept messages; anything else throws a ServerFailure carrying those records and
 * the session's source name. Messages pile up until clearMessages is called.
 */
#include "platform/database/OdbcDiagnostics.h"

#include "platform/database/DataTypes.h"
#include "platform/database/ServerFailure.h"

namespace talvo::db::odbc {

void Diagnostics::check(SQLRETURN result, const Handle& handle, int failureNumber)
{
    check(result, handle.type(), handle.get(), failureNumber);
}

void Diagnostics::check(SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle, int failureNumber)
{
    if (result == SQL_SUCCESS || result == SQL_NO_DATA)
        return;
    if (result == SQL_SUCCESS_WITH_INFO) {
        m_messages += records(handleType, handle, 0);
        return;
    }
    // Callers that pass no number get ErrorsInCommand.
    const int number = failureNumber != 0 ? failureNumber : ErrorNumber::ErrorsInCommand;
    QList<ServerMessage> found = records(handleType, handle, number);
    // A failure with no diagnostic records still throws, with one message giving the raw return
    // code.
    if (found.isEmpty())
        found.append({number, QStringLiteral("The ODBC call failed with return code %1.").arg(result), {}, 0});
    throw ServerFailure(number, std::move(found), m_source);
}

void Diagnostics::raise(int number, const QString& sqlState, const QString& text) const
{
    throw ServerFailure(number, {{number, text, sqlState, 0}}, m_source);
}

QList<ServerMessage> Diagnostics::records(SQLSMALLINT handleType, SQLHANDLE handle, int number)
{
    QList<ServerMessage> found;
    // Records are numbered from 1, and the loop ends at the first number the handle does not have.
    // The first call only asks for the text length.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER nativeError = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, record, state, &nativeError, nullptr, 0, &length)))
            break;
        // The buffer holds one more than the length, for the terminator the call writes; fromWide
        // takes only length characters.
        QList<SQLWCHAR> text(length + 1);
        SQLGetDiagRecW(handleType, handle, record, state, &nativeError, text.data(), SQLSMALLINT(text.size()), &length);
        found.append({number, fromWide(text.constData(), length), fromWide(state, 5), int(nativeError)});
    }
    return found;
}

} // namespace talvo::db::odbc
