#pragma once

#include "platform/database/DataTypes.h"
#include "platform/database/DatabaseExport.h"
#include "platform/database/Recordset.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace talvo::db {

class ConnectionState;

// One entry of a connection's error list: a failure or a warning of the last
// operation that reached the server.
struct Error {
    int number = 0;
    QString description;
    QString source;
    QString sqlState;
    int nativeError = 0;
};

// A connection to one server's database. Copies share the connection, so that a
// command or row set keeps using the one it was given.
class TALVO_DATABASE_EXPORT Connection {
public:
    // A new, closed connection.
    Connection();

    // Opens "...;Initial Catalog=<db>;Data Source=<server>": the server is looked up in
    // the server directory and reached through the driver named there. Throws Fail for
    // an unknown or unreachable server, LoginRefused when the server refuses the login,
    // ObjectOpen when already open.
    void open(const QString& connectionString);
    // Closes the connection; work of an open transaction is rolled back. Throws
    // ObjectClosed when already closed.
    void close();
    ObjectState state() const;
    // The server named by the connection string.
    QString serverName() const;

    // Failures and warnings of the last operation that reached the server; a
    // successful open may leave the server's warnings here.
    QList<Error> errors() const;

    // Runs the statement, "?" marks standing for the values in order. Rows come back
    // in an open forward-only, read-only row set; a statement without rows gives a
    // closed one.
    Recordset execute(const QString& sql, const QList<QVariant>& values = {}) const;

    void beginTrans();
    void commitTrans();
    void rollbackTrans();

    // The names of the server's procedures.
    QStringList procedureNames();

    // True when both are copies of one connection.
    friend bool operator==(const Connection& a, const Connection& b) { return a.m_state == b.m_state; }

private:
    friend class CommandState;
    friend class Recordset;
    friend class RowWriter;
    ConnectionState& shared() const { return *m_state; }

    std::shared_ptr<ConnectionState> m_state;
};

} // namespace talvo::db

Q_DECLARE_METATYPE(talvo::db::Connection)
