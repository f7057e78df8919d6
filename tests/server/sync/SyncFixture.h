#pragma once

#include "platform/Registry.h"
#include "platform/database/Guid.h"
#include "server/sync/KvSqlChangeWriter.h"
#include "tests/server/embedded/EmbeddedServerFixture.h"

namespace talvo::test {

// An embedded server "TALVO1" registered as the suite finds it: its database, and its
// share in <folder>/TALVO1/Vandrel/Zidodo Files.
class SyncFixture : public EmbeddedServerFixture {
protected:
    SyncFixture()
    {
        writer().reset();
        const QString key = QStringLiteral("Software\\Ardentel\\Talvo\\Servers\\TALVO1");
        platform::Registry::createKey(platform::Hive::LocalMachine, key);
        const auto write = [&](const QString& name, const QString& value) {
            platform::Registry::writeValue(platform::Hive::LocalMachine, key, name,
                                           platform::RegistryValue::text(value));
        };
        write(QStringLiteral("Driver"), QStringLiteral("embedded"));
        write(QStringLiteral("Database"), databasePath());
        write(QStringLiteral("Share"), shareFolder());
    }

    ~SyncFixture() override { writer().reset(); }

    static server::KvSqlChangeWriter& writer() { return server::KvSqlChangeWriter::forServer(serverName); }

    QString shareFolder() const { return folder.filePath(QStringLiteral("TALVO1/Vandrel/Zidodo Files")); }
    QString syncLogPath() const { return folder.filePath(QStringLiteral("TALVO1/Vandrel/LOGS/SQLSYNC.TXT")); }

    // A ticket row as a procedure writes it for a caller that asked for synchronisation.
    QString writeTicket()
    {
        const QString ticket = db::newGuidText();
        run(QStringLiteral("INSERT INTO DirectorySyncTicket (Ticket) VALUES (?)"), {ticket});
        return ticket;
    }

    // The waiting callers' read of a ticket.
    db::ResultSet readTicket(const QString& ticket)
    {
        return run(QStringLiteral("SELECT DirectorySyncTicketObjectId, Result, ResultString, Timestamp "
                                  "From DirectorySyncTicket Where Ticket = '%1'")
                       .arg(ticket));
    }
};

} // namespace talvo::test
