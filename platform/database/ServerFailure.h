#pragma once

#include "platform/Failure.h"
#include "platform/database/DatabaseExport.h"
#include "platform/database/Driver.h"

namespace talvo::db {

// A failure a server reported with its diagnostic records (state, native number and
// text of each); the description is the first record's text. Drivers throw it so that
// a connection's error list can carry every record.
class TALVO_DATABASE_EXPORT ServerFailure : public Failure {
public:
    ServerFailure(int number, QList<ServerMessage> records, QString source);
    ~ServerFailure() override;

    const QList<ServerMessage>& records() const { return m_records; }

private:
    QList<ServerMessage> m_records;
};

} // namespace talvo::db
