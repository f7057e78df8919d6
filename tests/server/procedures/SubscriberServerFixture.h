/*
 * Seeds the embedded server's database with the rows that subscriber and template procedures read,
 * and gives tests helpers to insert rows, call a stored procedure and read single values back. The
 * constructor runs before any test body, so each test starts from the same rows and only adds its
 * own on top. Every row goes in through insert, which binds each value to a '?' marker, and
 * addExtension is a shorthand for DtmfAccessId rows. The readers go through firstColumn and
 * value(0), so a query that matches nothing gives an empty string instead of failing.
 */
#pragma once

#include "tests/server/embedded/EmbeddedServerFixture.h"

namespace talvo::test {

// Server TALVO1 with what creating a subscriber needs: its primary location "default"
// (extension 100) and a delivery location, the template "defaulttemplate" with a call
// handler that has caller-input keys, greetings and contact rules, notification devices
// and rules and an indicator MWI-1, an administrator template without an indicator, two
// schedules, and "cwhite", a subscriber of TALVO2 (extension 2001).
class SubscriberServerFixture : public EmbeddedServerFixture {
protected:
    // Fixed ids in braced GUID text, shared by the seeded rows and the tests so both name the same
    // objects; they are bound as values rather than written into SQL.
    static inline const QString primaryLocation = QStringLiteral("{0A000000-0000-0000-0000-000000000001}");
    static inline const QString amisLocation = QStringLiteral("{0A000000-0000-0000-0000-000000000002}");
    static inline const QString remoteLocation = QStringLiteral("{0A000000-0000-0000-0000-000000000003}");
    static inline const QString subscriberCos = QStringLiteral("{0C000000-0000-0000-0000-000000000001}");
    static inline const QString administratorCos = QStringLiteral("{0C000000-0000-0000-0000-000000000002}");
    static inline const QString defaultTemplate = QStringLiteral("{0E000000-0000-0000-0000-000000000001}");
    static inline const QString adminTemplate = QStringLiteral("{0E000000-0000-0000-0000-000000000002}");
    static inline const QString templateHandler = QStringLiteral("{0F000000-0000-0000-0000-000000000001}");
    static inline const QString adminTemplateHandler = QStringLiteral("{0F000000-0000-0000-0000-000000000002}");
    static inline const QString operatorHandler = QStringLiteral("{0F000000-0000-0000-0000-000000000003}");
    static inline const QString weekdays = QStringLiteral("{05000000-0000-0000-0000-000000000002}");
    static inline const QString cwhite = QStringLiteral("{01000000-0000-0000-0000-000000000002}");
    static inline const QString ticket = QStringLiteral("{7E000000-0000-0000-0000-000000000001}");

    SubscriberServerFixture()
    {
        // Two locations carry the alias "default", one per home server, so only alias and
        // HomeServer together tell them apart.
        insert("GlobalLocation", {{"LocationObjectId", primaryLocation}, {"Alias", "default"}, {"HomeServer", "TALVO1"},
                                  {"Undeletable", 1}});
        insert("GlobalLocation", {{"LocationObjectId", amisLocation}, {"Alias", "amiseast"}, {"HomeServer", "TALVO1"},
                                  {"DestinationType", 5}});
        insert("GlobalLocation", {{"LocationObjectId", remoteLocation}, {"Alias", "default"}, {"HomeServer", "TALVO2"},
                                  {"Undeletable", 1}});
        // The three locations are registered with parent type 9 and cwhite below with type 1, so
        // DtmfAccessId holds extensions of both kinds of owner.
        addExtension("100", primaryLocation, 9);
        addExtension("403", amisLocation, 9);
        addExtension("200", remoteLocation, 9);

        insert("Cos", {{"CosObjectId", subscriberCos}, {"Alias", "defaultsubscriber"}});
        insert("Cos", {{"CosObjectId", administratorCos}, {"Alias", "defaultadministrator"}});
        // Inserted without an id, so tests can find this schedule only by its display name.
        insert("Schedule", {{"DisplayName", "All Hours"}});
        insert("Schedule", {{"ScheduleObjectId", weekdays}, {"DisplayName", "Weekdays"}});

        // The template and its handler are tied only by templateHandler, which the template row
        // names before the handler row is inserted.
        insert("SubscriberTemplate", {{"SubscriberTemplateObjectId", defaultTemplate}, {"Alias", "defaulttemplate"},
                                      {"CosObjectId", subscriberCos}, {"CallHandlerObjectId", templateHandler},
                                      {"SwitchId", 0}, {"ListInDirectory", 1}});
        insert("CallHandler", {{"CallHandlerObjectId", templateHandler}, {"Alias", "defaulttemplate"},
                               {"IsPrimary", 0}, {"Undeletable", 1}, {"MaxMsgLen", 300}, {"EditMsg", 1}});
        insert("CallHandler", {{"CallHandlerObjectId", operatorHandler}, {"Alias", "operatorch"}, {"IsPrimary", 0}});
        // Keys 0, * and # start with Action 0, and the UPDATE then turns key 0 alone into a
        // transfer to the operator handler; its WHERE matches on Alias only and hits one row
        // because these three are the only MenuEntry rows at this point.
        for (const char* key : {"0", "*", "#"})
            insert("MenuEntry", {{"ParentObjectId", templateHandler}, {"Alias", key}, {"Action", 0}});
        run(QStringLiteral("UPDATE MenuEntry SET Action = 2, ConversationName = 'PHTransfer', DestinationObjectId = ?, "
                           "DestinationObjectIdType = 3 WHERE Alias = '0'"),
            {operatorHandler});
        // Greetings and contact rules hang off the template's handler, while the notification rows
        // below hang off the template itself.
        for (const char* greeting : {"Standard", "Alternate", "Busy"})
            insert("MessagingRule", {{"ParentObjectId", templateHandler}, {"Alias", greeting}, {"Enabled", 1}});
        for (const char* rule : {"Standard", "Alternate", "OffHours"})
            insert("ContactRule", {{"ParentObjectId", templateHandler}, {"Alias", rule}, {"TransferRings", 4}});
        // Each device gets a rule of the same alias, so both tables end up with "Work Phone" then
        // "Pager".
        for (const char* device : {"Work Phone", "Pager"}) {
            insert("NotificationDevice",
                   {{"ParentObjectId", defaultTemplate}, {"Alias", device}, {"DlvdeviceType", 1}});
            insert("NotificationRule", {{"ParentObjectId", defaultTemplate}, {"Alias", device}, {"DlvruleEvent", 2}});
        }
        insert("NotificationMwi", {{"ParentObjectId", defaultTemplate}, {"Alias", "MWI-1"}, {"MwiOn", 1}});

        // The administrator template sets SwitchId 1, leaves ListInDirectory unset and gets no
        // NotificationMwi row.
        insert("SubscriberTemplate", {{"SubscriberTemplateObjectId", adminTemplate}, {"Alias", "defaultadmintemplate"},
                                      {"CosObjectId", administratorCos}, {"CallHandlerObjectId", adminTemplateHandler},
                                      {"SwitchId", 1}});
        insert("CallHandler", {{"CallHandlerObjectId", adminTemplateHandler}, {"Alias", "defaultadmintemplate"},
                               {"IsPrimary", 0}, {"Undeletable", 0}});

        // cwhite is inserted into GlobalSubscriber only, so subscriberIdOf("cwhite"), which reads
        // Subscriber, gives an empty string.
        insert("GlobalSubscriber", {{"SubscriberObjectId", cwhite}, {"Alias", "cwhite"}, {"HomeServer", "TALVO2"},
                                    {"LocationObjectId", remoteLocation}});
        addExtension("2001", cwhite, 1);
    }

    // Builds one INSERT with a column and a '?' per pair, binding the values in the same order:
    // {{"Alias", "x"}, {"Undeletable", 1}} on table T becomes INSERT INTO T (Alias, Undeletable)
    // VALUES (?, ?). Table and column names are spliced in as text, so they must come from code,
    // not data.
    void insert(const char* table, const QList<std::pair<const char*, QVariant>>& values)
    {
        QStringList columns;
        QStringList markers;
        QList<QVariant> bound;
        for (const auto& [column, value] : values) {
            columns.append(QLatin1String(column));
            markers.append(QStringLiteral("?"));
            bound.append(value);
        }
        run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(table), columns.join(QLatin1String(", ")), markers.join(QLatin1String(", "))),
            bound);
    }

    // Every extension added here is marked as its owner's primary one.
    void addExtension(const char* extension, const QString& parentId, int parentType)
    {
        insert("DtmfAccessId", {{"DtmfAccessId", extension},
                                {"ParentObjectId", parentId},
                                {"ParentObjectIdType", parentType},
                                {"IsPrimaryId", 1}});
    }

    // Answers only the result set of the procedure call and drops the rest of what callProcedure
    // returns.
    db::ResultSet call(const QString& procedure, const QList<db::ArgumentValue>& arguments)
    {
        return session->callProcedure(procedure, arguments).result;
    }

    // Creates a subscriber from the default template; answers its id.
    QString createSubscriber(const QString& alias, const QString& extension,
                             const QList<db::ArgumentValue>& more = {})
    {
        // Extra arguments follow @Alias and @DtmfAccessId; the procedure's own result is ignored
        // and the id is read back by alias, so a call that creates no Subscriber row gives an
        // empty string.
        call(QStringLiteral("sp_CreateSubscriber"),
             QList<db::ArgumentValue>{{QStringLiteral("@Alias"), alias}, {QStringLiteral("@DtmfAccessId"), extension}} +
                 more);
        return subscriberIdOf(alias);
    }

    QString subscriberIdOf(const QString& alias)
    {
        return firstColumn(QStringLiteral("SELECT SubscriberObjectId FROM Subscriber WHERE Alias = ?"), {alias})
            .value(0)
            .toString();
    }

    QString primaryCallHandlerOf(const QString& subscriberId)
    {
        return firstColumn(QStringLiteral("SELECT CallHandlerObjectId FROM Subscriber WHERE SubscriberObjectId = ?"),
                           {subscriberId})
            .value(0)
            .toString();
    }

    // sql is everything after FROM, WHERE clause included: count("CallHandler") runs SELECT
    // COUNT(*) FROM CallHandler, and COUNT(*) answers one row, which first() relies on.
    int count(const QString& sql, const QList<QVariant>& values = {})
    {
        return firstColumn(QStringLiteral("SELECT COUNT(*) FROM ") + sql, values).first().toInt();
    }

    // The aliases of the rows a parent owns in a table, in the order they were made.
    QStringList aliasesOf(const char* table, const QString& parentId)
    {
        QStringList aliases;
        // The table name is spliced in as text and must come from code; rows come in rowid order,
        // so comparing two parents' lists relies on both sets having been inserted in the same
        // order.
        for (const QVariant& alias :
             firstColumn(QStringLiteral("SELECT Alias FROM %1 WHERE ParentObjectId = ? ORDER BY rowid")
                             .arg(QLatin1String(table)),
                         {parentId}))
            aliases.append(alias.toString());
        return aliases;
    }
};

} // namespace talvo::test
