#pragma once

#include "platform/MessageBoxService.h"
#include "server/procedures/ServerControls.h"
#include "server/sync/KvSqlChangeWriter.h"
#include "tests/rostavia/querydelete/DemoNetworkFixture.h"
#include "tests/support/FakeClock.h"

#include <QMap>
#include <QStringList>

namespace talvo::rostavia::test {

// The demo network with the program connected to TALVO1, whose schema supports agencies
// and which has the agencies North (clients nclient1 at 5001 and nclient2 at 5002, the
// administrator nadmin at 5050; ranges 5000 - 5049 and 5050 - 5099) and South (no
// members; range 5100 - 5199). Message boxes are scripted.
class AgencyFixture : public DemoNetworkFixture {
protected:
    AgencyFixture() { platform::MessageBoxService::script({}); }
    ~AgencyFixture() override
    {
        platform::MessageBoxService::stopScripting();
        server::ServerControls::forServer(talvo1).reset();
        server::KvSqlChangeWriter::forServer(talvo1).reset();
    }

    // The first column of the statement's rows on TALVO1, as text.
    static QStringList values(const QString& sql, const QList<QVariant>& arguments = {})
    {
        db::Recordset rs;
        rs.open(sql, connectTo(talvo1), db::CursorType::ForwardOnly, db::LockType::ReadOnly, arguments);
        QStringList column;
        for (; !rs.eof(); rs.moveNext())
            column.append(rs.fields().item(0).value().toString());
        return column;
    }
    static QString value(const QString& sql, const QList<QVariant>& arguments = {})
    {
        const QStringList column = values(sql, arguments);
        return column.isEmpty() ? QString() : column.first();
    }
    static void run(const QString& sql, const QList<QVariant>& arguments = {})
    {
        connectTo(talvo1).execute(sql, arguments);
    }

    // How many rows each table behind agencies holds, to show that a run left nothing behind.
    static QMap<QString, int> rowCounts()
    {
        QMap<QString, int> counts;
        for (const char* table : {"Cos", "SubscriberTemplate", "CallHandler", "MenuEntry", "MessagingRule",
                                  "ContactRule", "NotificationMwi", "NotificationDevice", "NotificationRule",
                                  "SystemDList", "DefaultDlistMembership", "Agency", "AgencyExtensionRange",
                                  "DirectorySyncTicket"})
            counts.insert(QLatin1String(table),
                          value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt());
        return counts;
    }

    // The procedures TALVO1 ran, without the removal of tickets.
    static QStringList proceduresCalled()
    {
        QStringList names;
        for (const server::JournalEntry& entry : server::ServerControls::forServer(talvo1).journal())
            if (entry.procedure.compare(QStringLiteral("sp_DeleteDirectorySyncTicket"), Qt::CaseInsensitive) != 0)
                names.append(entry.procedure);
        return names;
    }

    static QList<platform::MessageBoxRequest> shown() { return platform::MessageBoxService::takeShown(); }

    talvo::test::FakeClock clock;
};

} // namespace talvo::rostavia::test
