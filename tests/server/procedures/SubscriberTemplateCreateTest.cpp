/*
 * Checks that the template-creation procedure copies a source template, the default one unless
 * @templateAlias names another, into a new row with a call handler of its own and copies of the
 * handler's and template's child rows, and answers the new id as its only column. It also checks
 * that a taken alias or an unknown source fails without adding any row.
 */
#include "tests/server/procedures/SubscriberServerFixture.h"

namespace talvo::test {
namespace {

const QString allSubscribers = QStringLiteral("{0D000000-0000-0000-0000-0000000000F1}");

// The default template makes new subscribers members of "allsubscribers".
class SubscriberTemplateCreateTest : public SubscriberServerFixture {
protected:
    SubscriberTemplateCreateTest()
    {
        // Runs after the base constructor, so the default template already exists; this row lets
        // the tests show the copy does not inherit memberships.
        insert("DefaultDlistMembership", {{"ObjectId", allSubscribers}, {"ParentObjectId", defaultTemplate}});
    }

    db::ResultSet createTemplate(const QString& alias, const QList<db::ArgumentValue>& more = {})
    {
        return call(QStringLiteral("csp_SubscriberTemplateCreate"),
                    QList<db::ArgumentValue>{{QStringLiteral("@Alias"), alias}} + more);
    }

    // Gives an empty string when no template has that id.
    QString callHandlerOf(const QVariant& templateId)
    {
        return firstColumn(QStringLiteral("SELECT CallHandlerObjectId FROM SubscriberTemplate "
                                          "WHERE SubscriberTemplateObjectId = ?"),
                           {templateId})
            .value(0)
            .toString();
    }
};

TEST_F(SubscriberTemplateCreateTest, CopiesTheDefaultTemplateWithACallHandlerOfItsOwn)
{
    const db::ResultSet created = createTemplate(QStringLiteral("North-Admin"));

    EXPECT_EQ(columnNames(created), QStringList{QStringLiteral("SubscriberTemplateObjectId")});
    ASSERT_EQ(created.rows.size(), 1);
    const QVariant templateId = created.rows[0][0];
    // Only the alias differs from the default template's seeded values.
    EXPECT_EQ(run(QStringLiteral("SELECT Alias, CosObjectId, SwitchId, ListInDirectory FROM SubscriberTemplate "
                                 "WHERE SubscriberTemplateObjectId = ?"),
                  {templateId})
                  .rows,
              (QList<QVariantList>{{QStringLiteral("North-Admin"), subscriberCos, 0, true}}));

    const QString handler = callHandlerOf(templateId);
    ASSERT_FALSE(handler.isEmpty());
    // The copy gets a new handler rather than sharing the source's.
    EXPECT_NE(handler, templateHandler);
    EXPECT_EQ(run(QStringLiteral("SELECT AdministratorObjectId, MaxMsgLen FROM CallHandler "
                                 "WHERE CallHandlerObjectId = ?"),
                  {handler})
                  .rows,
              (QList<QVariantList>{{QVariant(), 300}}));
    // Aliases come back in rowid order, so the copies must be made in the source's order, not
    // merely exist.
    for (const char* table : {"MenuEntry", "MessagingRule", "ContactRule"})
        EXPECT_EQ(aliasesOf(table, handler), aliasesOf(table, templateHandler)) << table;
    // Key 0 still transfers to the operator handler: the destination is copied as it stands.
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT DestinationObjectId FROM MenuEntry "
                                         "WHERE ParentObjectId = ? AND Alias = '0'"),
                          {handler}),
              QVariantList{operatorHandler});

    for (const char* table : {"NotificationDevice", "NotificationRule", "NotificationMwi"})
        EXPECT_EQ(aliasesOf(table, templateId.toString()), aliasesOf(table, defaultTemplate)) << table;
    // Unlike the notification rows, distribution list memberships are not copied.
    EXPECT_EQ(count(QStringLiteral("DefaultDlistMembership WHERE ParentObjectId = ?"), {templateId}), 0);
}

TEST_F(SubscriberTemplateCreateTest, ATemplateWithoutAnIndicatorGivesItsCopyOne)
{
    const QVariant templateId =
        createTemplate(QStringLiteral("North-Client"),
                       {{QStringLiteral("@templateAlias"), QStringLiteral("defaultadmintemplate")}})
            .rows[0][0];

    // The administrator template has no NotificationMwi row, yet its copy gets one named MWI-1.
    EXPECT_EQ(aliasesOf("NotificationMwi", templateId.toString()), QStringList{QStringLiteral("MWI-1")});
}

TEST_F(SubscriberTemplateCreateTest, ATakenAliasOrAnUnknownSourceFailsAndLeavesNothing)
{
    createTemplate(QStringLiteral("North-Admin"));
    const int handlers = count(QStringLiteral("CallHandler"));

    // Differs from the existing alias only in case, so the alias check ignores case.
    EXPECT_EQ(failureNumberOf([&] { createTemplate(QStringLiteral("north-admin")); }),
              db::ErrorNumber::ErrorsInCommand);
    EXPECT_EQ(failureNumberOf([&] {
                  createTemplate(QStringLiteral("South-Admin"),
                                 {{QStringLiteral("@templateAlias"), QStringLiteral("none")}});
              }),
              db::ErrorNumber::ErrorsInCommand);
    // Two seeded templates plus North-Admin: neither failed call left a template row or a handler
    // behind.
    EXPECT_EQ(count(QStringLiteral("SubscriberTemplate")), 3);
    EXPECT_EQ(count(QStringLiteral("CallHandler")), handlers);
}

} // namespace
} // namespace talvo::test
