/*
 * The description is the first record's text, or empty without records; the base is built before
 * m_records takes the list.
 */
#include "platform/database/ServerFailure.h"

namespace talvo::db {

ServerFailure::ServerFailure(int number, QList<ServerMessage> records, QString source)
    : Failure(number, records.isEmpty() ? QString() : records.first().description, std::move(source)),
      m_records(std::move(records))
{
}

ServerFailure::~ServerFailure() = default;

} // namespace talvo::db
