/*
 * Tests sp_ModifyNotificationDevice and sp_ModifyNotificationMwi on two subscribers made in the
 * constructor. A device is addressed by its alias and parent subscriber, and an indicator by its
 * id read from vw_NotificationMWI. Each test checks that the call changes only the addressed row
 * and fails with ErrorsInCommand for cwhite.
 */
#include "tests/server/procedures/SubscriberServerFixture.h"

namespace talvo::test {
namespace {

class ModifyNotificationTest : public SubscriberServerFixture {
protected:
    ModifyNotificationTest()
    {
        asmith = createSubscriber(QStringLiteral("asmith"), QStringLiteral("1001"));
        bjones = createSubscriber(QStringLiteral("bjones"), QStringLiteral("1002"));
    }

    void modifyDevice(const QString& alias, const QString& subscriberId, const QList<db::ArgumentValue>& settings)
    {
        // Alias and parent come first, and the settings follow in the order given.
        call(QStringLiteral("sp_ModifyNotificationDevice"),
             QList<db::ArgumentValue>{{QStringLiteral("@Alias"), alias},
                                      {QStringLiteral("@ParentObjectId"), subscriberId}} +
                 settings);
    }

    QList<QVariantList> devices(const QString& subscriberId)
    {
        // Devices come in rowid order, so a device added by a call would appear last.
        return run(QStringLiteral("SELECT Alias, DlvdeviceType, DlvdevicePhoneNumber, MobilityActive "
                                  "FROM NotificationDevice WHERE ParentObjectId = ? ORDER BY rowid"),
                   {subscriberId})
            .rows;
    }

    QString indicatorOf(const QString& subscriberId)
    {
        // Answers the id of the subscriber's "MWI-1" indicator, or an empty string when the view
        // has none.
        return firstColumn(QStringLiteral("SELECT NotificationMwiObjectId FROM vw_NotificationMWI "
                                          "WHERE ParentObjectId = ? AND Alias ='MWI-1'"),
                           {subscriberId})
            .value(0)
            .toString();
    }

    QString asmith;
    QString bjones;
};

TEST_F(ModifyNotificationTest, DeclaresTheTwentyOneDeviceParameters)
{
    // The count is one more than twenty-one because describeProcedure lists one entry before the
    // first declared parameter, as the index of @ObjectId in PreDeleteObjectTest shows.
    EXPECT_EQ(session->describeProcedure(QStringLiteral("sp_ModifyNotificationDevice")).size(), 22);
}

TEST_F(ModifyNotificationTest, ADeviceOfThatAliasAndSubscriberIsChangedOrMade)
{
    const QList<QVariantList> bjonesDevices = devices(bjones);
    // The lower-case alias "pager" reaches the stored "Pager", and its null type leaves the type
    // at 1.
    modifyDevice(QStringLiteral("pager"), asmith,
                 {{QStringLiteral("@DlvdevicePhoneNumber"), QStringLiteral("5550199")},
                  {QStringLiteral("@MobilityActive"), 1},
                  {QStringLiteral("@DlvdeviceType"), QVariant()}});
    modifyDevice(QStringLiteral("Home Phone"), asmith, {{QStringLiteral("@DlvdeviceType"), 2}});

    // Work Phone keeps its values, and Home Phone ends up last with type 2.
    EXPECT_EQ(devices(asmith), (QList<QVariantList>{{QStringLiteral("Work Phone"), 1, QVariant(), QVariant()},
                                                    {QStringLiteral("Pager"), 1, QStringLiteral("5550199"), true},
                                                    {QStringLiteral("Home Phone"), 2, QVariant(), QVariant()}}));
    // bjones's devices are compared with the copy taken before the calls.
    EXPECT_EQ(devices(bjones), bjonesDevices);
    // A device call with cwhite as the parent fails.
    EXPECT_EQ(failureNumberOf([&] { modifyDevice(QStringLiteral("Pager"), cwhite, {}); }),
              db::ErrorNumber::ErrorsInCommand);
}

TEST_F(ModifyNotificationTest, TheIndicatorTakesTheGivenSettings)
{
    call(QStringLiteral("sp_ModifyNotificationMwi"), {{QStringLiteral("@NotificationMwiObjectId"), indicatorOf(asmith)},
                                                      {QStringLiteral("@MwiExtension"), QStringLiteral("1001")},
                                                      {QStringLiteral("@MwiOn"), 0},
                                                      {QStringLiteral("@MwiPortNumber"), QVariant()}});
    // MwiOn 0 reads back as false, and the null port number reads back as null.
    EXPECT_EQ(run(QStringLiteral("SELECT MwiExtension, MwiOn, MwiPortNumber FROM NotificationMwi "
                                 "WHERE NotificationMwiObjectId = ?"),
                  {indicatorOf(asmith)})
                  .rows,
              (QList<QVariantList>{{QStringLiteral("1001"), false, QVariant()}}));
    // bjones's indicator keeps MwiOn true.
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT MwiOn FROM NotificationMwi WHERE NotificationMwiObjectId = ?"),
                          {indicatorOf(bjones)}),
              QVariantList{true});

    // Passing cwhite's id as the indicator id fails.
    EXPECT_EQ(failureNumberOf([&] {
                  call(QStringLiteral("sp_ModifyNotificationMwi"),
                       {{QStringLiteral("@NotificationMwiObjectId"), cwhite}, {QStringLiteral("@MwiOn"), 1}});
              }),
              db::ErrorNumber::ErrorsInCommand);
}

} // namespace
} // namespace talvo::test
