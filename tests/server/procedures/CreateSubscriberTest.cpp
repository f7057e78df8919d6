/*
 * Checks sp_CreateSubscriber against a SubscriberServerFixture database. One test covers the row
 * it answers with and the rows it writes to GlobalSubscriber and CallHandler. Others cover the
 * template rows it copies to the new handler and subscriber, and taking a named template and
 * location. Further tests cover refusing conflicting or unknown input without touching the
 * subscriber tables, and a directory sync ticket that commits or rolls back with the caller's
 * transaction. The last two cover the switch that suppresses the result set and how the
 * procedure's parameters are described to a caller probing for it.
 */
#include "tests/server/procedures/SubscriberServerFixture.h"

#include "server/procedures/ServerControls.h"

namespace talvo::test {
namespace {

// Passed through unchanged; expected back both in the answer and in GlobalSubscriber.
const QString directoryId = QStringLiteral("5D1F0C5E8A2B4C6D9E0F1A2B3C4D5E6F");

class CreateSubscriberTest : public SubscriberServerFixture {
protected:
    // Every test here reaches the procedure through this one call, so the arguments list is the
    // only thing that varies.
    db::ResultSet create(const QList<db::ArgumentValue>& arguments)
    {
        return call(QStringLiteral("sp_CreateSubscriber"), arguments);
    }

    // A change to the subscriber tables, however small.
    int subscriberRows() { return count(QStringLiteral("Subscriber")) + count(QStringLiteral("DtmfAccessId")); }
};

TEST_F(CreateSubscriberTest, MakesTheSubscriberFromTheTemplateAndAnswersItsRow)
{
    const db::ResultSet answer = create({{QStringLiteral("@Alias"), QStringLiteral("asmith")},
                                         {QStringLiteral("@DtmfAccessId"), QStringLiteral("1001")},
                                         {QStringLiteral("@DisplayName"), QStringLiteral("Alice Smith")},
                                         {QStringLiteral("@DirectoryId"), directoryId},
                                         {QStringLiteral("@ExitAction"), 2},
                                         {QStringLiteral("@ExitConversation"), QStringLiteral("")}});

    // These are assertions, not expectations, so the indexing into rows[0] below never runs on an
    // empty answer.
    ASSERT_TRUE(answer.hasRows);
    ASSERT_EQ(answer.rows.size(), 1);
    const QStringList columns = columnNames(answer);
    // Fields are looked up by column name, so the checks do not depend on the answer's column
    // order.
    const auto field = [&](const char* column) { return answer.rows[0][columns.indexOf(QLatin1String(column))]; };
    const QString subscriberId = field("SubscriberObjectId").toString();
    const QString callHandlerId = field("CallHandlerObjectId").toString();
    // The id in the answer must be the one the fixture finds for the alias.
    EXPECT_EQ(subscriberId, subscriberIdOf(QStringLiteral("asmith")));
    // 38 characters is the braced GUID form, 32 hex digits plus four hyphens and two braces, like
    // the fixture's "{0F000000-...}" ids.
    EXPECT_EQ(callHandlerId.size(), 38);
    EXPECT_EQ(field("Alias"), QVariant(QStringLiteral("asmith")));
    EXPECT_EQ(field("DisplayName"), QVariant(QStringLiteral("Alice Smith")));
    EXPECT_EQ(field("DirectoryId"), QVariant(directoryId));
    EXPECT_EQ(field("DtmfAccessId"), QVariant(QStringLiteral("1001")));
    // With no @LocationObjectId or @templateAlias given, the fixture's primaryLocation and
    // subscriberCos are expected.
    EXPECT_EQ(field("LocationObjectId"), QVariant(primaryLocation));
    EXPECT_EQ(field("CosObjectId"), QVariant(subscriberCos));
    EXPECT_EQ(field("SwitchId"), QVariant(0));
    EXPECT_EQ(field("SubscriberType"), QVariant(1));
    EXPECT_EQ(field("Undeletable"), QVariant(false));
    EXPECT_EQ(field("ExitConversation"), QVariant(QStringLiteral("")));

    EXPECT_EQ(run(QStringLiteral("SELECT HomeServer, LocationObjectId, DirectoryId FROM GlobalSubscriber "
                                 "WHERE SubscriberObjectId = ?"),
                  {subscriberId})
                  .rows,
              (QList<QVariantList>{{QStringLiteral("TALVO1"), primaryLocation, directoryId}}));
    // The new handler is primary, administered by the new subscriber and Undeletable; the
    // named-template test below expects Undeletable false instead.
    EXPECT_EQ(run(QStringLiteral("SELECT IsPrimary, AdministratorObjectId, Undeletable, MaxMsgLen, EditMsg "
                                 "FROM CallHandler WHERE CallHandlerObjectId = ?"),
                  {callHandlerId})
                  .rows,
              (QList<QVariantList>{{true, subscriberId, true, 300, true}}));
    // Without @DirectorySync no ticket row is written, and no system list membership is added.
    EXPECT_EQ(count(QStringLiteral("SystemDlistMember")), 0);
    EXPECT_EQ(count(QStringLiteral("DirectorySyncTicket")), 0);
}

TEST_F(CreateSubscriberTest, TheNewHandlerAndSubscriberGetCopiesOfEveryTemplateRow)
{
    const QString subscriberId = createSubscriber(QStringLiteral("asmith"), QStringLiteral("1001"));
    const QString callHandlerId = primaryCallHandlerOf(subscriberId);

    // Handler-owned tables are compared with templateHandler's rows and subscriber-owned tables
    // with defaultTemplate's.
    for (const char* table : {"MenuEntry", "MessagingRule", "ContactRule"})
        EXPECT_EQ(aliasesOf(table, callHandlerId), aliasesOf(table, templateHandler)) << table;
    for (const char* table : {"NotificationDevice", "NotificationRule", "NotificationMwi"})
        EXPECT_EQ(aliasesOf(table, subscriberId), aliasesOf(table, defaultTemplate)) << table;
    // QStringList equality is ordered, so the copied keys must come back as "0", "*", "#".
    EXPECT_EQ(aliasesOf("MenuEntry", callHandlerId), (QStringList{"0", "*", "#"}));
    EXPECT_EQ(aliasesOf("NotificationMwi", subscriberId), QStringList{"MWI-1"});

    // Copies, not the template's own rows moved over.
    EXPECT_EQ(count(QStringLiteral("MenuEntry WHERE ParentObjectId = ?"), {templateHandler}), 3);
    // The copied "0" key keeps the template's action, conversation and destination.
    EXPECT_EQ(run(QStringLiteral("SELECT Action, ConversationName, DestinationObjectId FROM MenuEntry "
                                 "WHERE ParentObjectId = ? AND Alias = '0'"),
                  {callHandlerId})
                  .rows,
              (QList<QVariantList>{{2, QStringLiteral("PHTransfer"), operatorHandler}}));
    // All three copied contact rules carry TransferRings 4.
    EXPECT_EQ(count(QStringLiteral("ContactRule WHERE ParentObjectId = ? AND TransferRings = 4"), {callHandlerId}), 3);
}

TEST_F(CreateSubscriberTest, TakesTheNamedTemplateAndLocation)
{
    const QString subscriberId =
        createSubscriber(QStringLiteral("amiscontact"), QStringLiteral("1011"),
                         {{QStringLiteral("@templateAlias"), QStringLiteral("DefaultAdminTemplate")},
                          {QStringLiteral("@LocationObjectId"), amisLocation.mid(1, 36).toLower()},
                          {QStringLiteral("@SubscriberType"), 5},
                          {QStringLiteral("@RemoteAddress"), QStringLiteral("AMIS:403_5551234")}});

    // The admin template gives administratorCos and SwitchId 1, where the default answer above had
    // SwitchId 0.
    EXPECT_EQ(run(QStringLiteral("SELECT CosObjectId, SwitchId, LocationObjectId, SubscriberType, RemoteAddress "
                                 "FROM vw_Subscriber WHERE SubscriberObjectId = ?"),
                  {subscriberId})
                  .rows,
              (QList<QVariantList>{{administratorCos, 1, amisLocation, 5, QStringLiteral("AMIS:403_5551234")}}));
    EXPECT_EQ(run(QStringLiteral("SELECT LocationObjectId, Undeletable FROM CallHandler WHERE CallHandlerObjectId = ?"),
                  {primaryCallHandlerOf(subscriberId)})
                  .rows,
              (QList<QVariantList>{{amisLocation, false}}));
    // A template without an indicator still gives the subscriber its MWI-1.
    EXPECT_EQ(aliasesOf("NotificationMwi", subscriberId), QStringList{"MWI-1"});
}

TEST_F(CreateSubscriberTest, RefusesWhatTheDialingDomainHasAlreadyOrDoesNotKnow)
{
    createSubscriber(QStringLiteral("asmith"), QStringLiteral("1001"));
    const int rowsBefore = subscriberRows();

    // Each entry overrides one argument of a valid request; what names the case in failure output.
    const struct {
        const char* what;
        QList<db::ArgumentValue> arguments;
    } refused[] = {
        {"an own subscriber's alias, in another case", {{QStringLiteral("@Alias"), QStringLiteral("ASmith")}}},
        {"another server's subscriber's alias", {{QStringLiteral("@Alias"), QStringLiteral("cwhite")}}},
        {"a location's extension", {{QStringLiteral("@DtmfAccessId"), QStringLiteral("100")}}},
        {"another server's subscriber's extension", {{QStringLiteral("@DtmfAccessId"), QStringLiteral("2001")}}},
        {"an extension that is no number", {{QStringLiteral("@DtmfAccessId"), QStringLiteral("12a")}}},
        {"an unknown template", {{QStringLiteral("@templateAlias"), QStringLiteral("notemplate")}}},
        {"an unknown location",
         {{QStringLiteral("@LocationObjectId"), QStringLiteral("{0A000000-0000-0000-0000-0000000000FF}")}}},
        {"another server's location", {{QStringLiteral("@LocationObjectId"), remoteLocation}}},
    };
    // Every case starts from the valid request bjones/1002 and drops any argument with the same
    // name before appending the override. For example, "ASmith" replaces "bjones" as @Alias, so
    // each case differs from a valid request in one way only.
    for (const auto& [what, arguments] : refused) {
        QList<db::ArgumentValue> request = {{QStringLiteral("@Alias"), QStringLiteral("bjones")},
                                            {QStringLiteral("@DtmfAccessId"), QStringLiteral("1002")}};
        for (const db::ArgumentValue& argument : arguments)
            request.removeIf([&](const db::ArgumentValue& given) { return given.name == argument.name; });
        // Each refusal must surface as ErrorsInCommand.
        EXPECT_EQ(failureNumberOf([&] { create(request + arguments); }), db::ErrorNumber::ErrorsInCommand) << what;
        // Subscriber and DtmfAccessId counts must not move, so a refusal leaves no partial write
        // behind.
        EXPECT_EQ(subscriberRows(), rowsBefore) << what;
    }
}

TEST_F(CreateSubscriberTest, TheTicketJoinsTheCallersTransaction)
{
    const QList<db::ArgumentValue> withTicket = {{QStringLiteral("@Alias"), QStringLiteral("asmith")},
                                                 {QStringLiteral("@DtmfAccessId"), QStringLiteral("1001")},
                                                 {QStringLiteral("@DirectorySync"), 1},
                                                 {QStringLiteral("@DirectorySyncTicket"), ticket}};
    // Inside an open transaction the ticket row is already visible, with null Result and
    // ResultString.
    session->beginTransaction();
    create(withTicket);
    EXPECT_EQ(
        run(QStringLiteral("SELECT Result, ResultString FROM DirectorySyncTicket WHERE Ticket = ?"), {ticket}).rows,
        (QList<QVariantList>{{QVariant(), QVariant()}}));
    // Rolling back removes the ticket and the subscriber together, which shows the procedure wrote
    // both in the caller's transaction.
    session->rollbackTransaction();
    EXPECT_EQ(count(QStringLiteral("DirectorySyncTicket")), 0);
    EXPECT_EQ(count(QStringLiteral("Subscriber")), 0);

    // The same ticket is used again after the rollback, and once committed exactly one row for it
    // remains.
    session->beginTransaction();
    create(withTicket);
    session->commitTransaction();
    EXPECT_EQ(count(QStringLiteral("DirectorySyncTicket WHERE Ticket = ?"), {ticket}), 1);
}

TEST_F(CreateSubscriberTest, CanAnswerWithoutAResultSet)
{
    // With this switch on, the call must return no result set yet still create the subscriber, as
    // the vw_Subscriber count checks.
    controls().setSwitch(QStringLiteral("sp_CreateSubscriber"), server::ProcedureSwitch::ReturnsNoResultSet, true);
    EXPECT_FALSE(create({{QStringLiteral("@Alias"), QStringLiteral("asmith")},
                         {QStringLiteral("@DtmfAccessId"), QStringLiteral("1001")}})
                     .hasRows);
    EXPECT_EQ(count(QStringLiteral("vw_Subscriber WHERE Alias = N'asmith'")), 1);
}

TEST_F(CreateSubscriberTest, DescribesTheParametersTheImportProbeLooksFor)
{
    // The names are joined and lowercased, so the check passes whatever case the server lists the
    // procedure in.
    EXPECT_TRUE(
        session->procedureNames().join(QLatin1Char(' ')).toLower().contains(QLatin1String("sp_createsubscriber")));

    const QList<db::ParameterInfo> parameters = session->describeProcedure(QStringLiteral("sp_CreateSubscriber"));
    // The 25 entries include the return value, which must come first.
    ASSERT_EQ(parameters.size(), 25);
    EXPECT_EQ(parameters.first().direction, db::ParameterDirection::ReturnValue);
    // Returns the first parameter with the given name; a missing name records a failure and
    // returns a default ParameterInfo, so the remaining expectations still run.
    const auto parameter = [&](const char* name) {
        for (const db::ParameterInfo& described : parameters)
            if (described.name == QLatin1String(name))
                return described;
        ADD_FAILURE() << name;
        return db::ParameterInfo{};
    };
    // The type is compared as a raw integer.
    EXPECT_EQ(static_cast<int>(parameter("@DirectorySyncTicket").type), 72);
    EXPECT_TRUE(parameter("@DirectorySyncTicket").hasDefault);
    EXPECT_EQ(parameter("@DirectorySync").type, db::DataType::Boolean);
    EXPECT_EQ(parameter("@LocationObjectId").type, db::DataType::Guid);
    EXPECT_EQ(parameter("@Alias").type, db::DataType::VarWChar);
    EXPECT_EQ(parameter("@Alias").size, 64);
    // @Alias and @DtmfAccessId have no default, so a caller must supply them; @templateAlias and
    // @DirectorySyncTicket may be left out.
    EXPECT_FALSE(parameter("@Alias").hasDefault);
    EXPECT_FALSE(parameter("@DtmfAccessId").hasDefault);
    EXPECT_TRUE(parameter("@templateAlias").hasDefault);
    EXPECT_EQ(parameter("@SubscriberType").type, db::DataType::Integer);
}

} // namespace
} // namespace talvo::test
