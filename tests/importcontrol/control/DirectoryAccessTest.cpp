/*
 * Checks DirectoryAccess against the fixture's test directory. It covers reading a user into an
 * eleven-entry UserInfo dictionary, splitting distinguished names with getDnComponent, querying
 * users and containers with apostrophes doubled, and removing the subscriber properties after a
 * confirmation. The extra LDIF user adds a mail store whose information store component comes
 * last. Stopping the directory turns each query into a logged failure. MessageBoxService records
 * every message box and hands out the scripted answers in order.
 */
#include "importcontrol/control/DirectoryAccess.h"

#include "importcontrol/database/UserInfoKeys.h"
#include "tests/importcontrol/ImportControlFixture.h"
#include "tests/support/QtPrinters.h"

namespace talvo::importcontrol::test {
namespace {

using platform::MessageAnswer;
using platform::MessageBoxService;

const QString danaFox = QStringLiteral("CN=Dana Fox,OU=O'Neil,OU=Sales,DC=talvo,DC=test");
// Erin West lives under DC=west, a different domain from the other users.
const QString erinWest = QStringLiteral("CN=Erin West,CN=Users,DC=west,DC=talvo,DC=test");
const QString oddStore = QStringLiteral("CN=Odd Store,CN=Users,DC=talvo,DC=test");

// A user whose mail store names its information store last.
QStringList oddStoreUser(const talvo::test::TestFolder& folder)
{
    // homeMDB ends with CN=InformationStore, so no component follows it to give a server.
    return {folder.write(QStringLiteral("odd.ldif"),
                         "dn: CN=Odd Store,CN=Users,DC=talvo,DC=test\nobjectClass: user\nobjectClass: directoryObject\n"
                         "cn: Odd Store\nsn: Store\ndisplayName: Odd Store\nobjectCategory: person\n"
                         "objectCategory: user\nmailNickname: ostore\nhomeMDB: CN=Store9,CN=InformationStore\n")};
}

class DirectoryAccessTest : public ImportControlFixture {
protected:
    DirectoryAccessTest() : ImportControlFixture(oddStoreUser) {}

    bool isSubscriber(const QString& distinguishedName)
    {
        // Reads through the global catalogue path that gc builds.
        return access.getADUserInfo(gc(distinguishedName)).item(UserInfoKey::IsSubscriber).toBool();
    }

    DirectoryAccess access;
};

TEST_F(DirectoryAccessTest, ReadsAUserIntoANewUserInfoDictionary)
{
    struct Case {
        QString user;
        QList<std::pair<QString, QVariant>> expected;
    };
    const QString store = QStringLiteral("CN=Store1");
    const QString server = QStringLiteral("CN=MAIL01");
    // Server is the component after InformationStore in homeMDB, and Mailstore is the first
    // component: for CN=Store1,CN=Group1,CN=InformationStore,CN=MAIL01,... they are CN=MAIL01 and
    // CN=Store1.
    const Case cases[] = {
        {QStringLiteral("CN=Alice Smith,") + users,
         {{UserInfoKey::Alias, "asmith"},
          {UserInfoKey::FirstName, "Alice"},
          {UserInfoKey::LastName, "Smith"},
          {UserInfoKey::DisplayName, "Alice Smith"},
          {UserInfoKey::Extension, "1001"},
          {UserInfoKey::SmtpAddress, "asmith@talvo.test"},
          {UserInfoKey::DirectoryId, "C0CB7C4C04B158B5824C156CC089CFBE"},
          {UserInfoKey::IsSubscriber, true},
          {UserInfoKey::Server, server},
          {UserInfoKey::Mailstore, store},
          {UserInfoKey::Template, ""}}},
        // Attributes a user lacks keep their defaults without an error.
        {QStringLiteral("CN=Jürgen Groß,") + users,
         {{UserInfoKey::FirstName, "Jürgen"}, {UserInfoKey::Extension, ""}, {UserInfoKey::IsSubscriber, false}}},
        {QStringLiteral("CN=Nora Nomail,") + users,
         {{UserInfoKey::Alias, ""}, {UserInfoKey::SmtpAddress, ""}, {UserInfoKey::Server, ""},
          {UserInfoKey::Mailstore, ""}}},
        // A store named last has no server after it.
        {oddStore, {{UserInfoKey::Mailstore, "CN=Store9"}, {UserInfoKey::Server, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        const Dictionary user = access.getADUserInfo(gc(c.user));
        // Every user gives all eleven keys, whatever attributes it lacks.
        EXPECT_EQ(user.count(), 11);
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(user.item(key), value) << key.toStdString();
    }
    // The odd store's missing server is logged with number 9, and no other user logs one.
    EXPECT_EQ(newLogText().count(QStringLiteral("Err.Number = 9 ")), 1) << "only the store named last";
}

TEST_F(DirectoryAccessTest, DistinguishedNameComponentsAreFoundByTheirText)
{
    const QString homeMdb = QStringLiteral("CN=Store1,CN=Group1,CN=InformationStore,CN=MAIL01,CN=Servers,CN=Org");
    struct Case {
        QString name;
        QString search;
        bool next;
        QString component;
    };
    // The search text matches any part of a component regardless of case. With next set, the
    // component after the match is returned, and no match gives an empty string.
    const Case cases[] = {
        {homeMdb, QStringLiteral("cn="), false, QStringLiteral("CN=Store1")},
        {homeMdb, QStringLiteral("informationstore"), true, QStringLiteral("CN=MAIL01")},
        {homeMdb, QStringLiteral("absent"), true, QString()},
        // An escaped comma splits like any other.
        {QStringLiteral("CN=Smith\\, Jo,CN=Users"), QStringLiteral("SMITH"), true, QStringLiteral(" Jo")},
    };
    // CN=Smith\, Jo,CN=Users splits at both commas into "CN=Smith\", " Jo" and "CN=Users", so the
    // component after SMITH is " Jo" with its leading space.
    for (const Case& c : cases)
        EXPECT_EQ(getDnComponent(c.name, c.search, c.next), c.component) << c.name.toStdString();
    // A match in the last component asks for a next component that is not there, and that throws.
    EXPECT_THROW(getDnComponent(QStringLiteral("CN=A,CN=InformationStore"), QStringLiteral("informationstore"), true),
                 Failure);
}

TEST_F(DirectoryAccessTest, ContainerPathsReachTheQueriesWithTheirApostrophesDoubled)
{
    // O'Neil holds dfox and gking, and the rows come back in that order.
    std::optional<directory::DirectoryRows> rows = access.getADUsers(gc(oNeil));
    ASSERT_TRUE(rows.has_value());
    QStringList aliases;
    while (rows->next())
        aliases.append(rows->value(QStringLiteral("mailNickname")).toString());
    EXPECT_EQ(aliases, (QStringList{"dfox", "gking"}));
    EXPECT_TRUE(access.ADTvGetContainers(gc(oNeil)).has_value());

    const QString log = newLogText();
    // The apostrophe is doubled inside the quoted FROM clause, so O'Neil becomes O''Neil.
    EXPECT_TRUE(log.contains(QStringLiteral("FROM 'GC://OU=O''Neil,OU=Sales,DC=talvo,DC=test' WHERE mailNickname='*'")));
    EXPECT_TRUE(log.contains(QStringLiteral("LDAP Query = SELECT AdsPath, cn FROM 'GC://OU=O''Neil,")));
}

TEST_F(DirectoryAccessTest, ContainersAreReadWholeAndTheirRowsDumpedIntoTheLog)
{
    // Sales holds two containers, Shared and O'Neil.
    const std::optional<ReadRows> containers = access.ADTvGetContainers(gc(QStringLiteral("OU=Sales,") + root));

    ASSERT_TRUE(containers.has_value());
    // The directory answers with its own spelling of the attribute types.
    QStringList paths;
    QStringList lowered;
    for (qsizetype row = 0; row < containers->rows.size(); ++row) {
        paths.append(containers->value(row, QStringLiteral("AdsPath")).toString());
        lowered.append(paths.constLast().toLower());
    }
    // The paths are lowercased and sorted because the directory's spelling and order are its own.
    lowered.sort();
    EXPECT_EQ(lowered, (QStringList{gc(QStringLiteral("CN=Shared,OU=Sales,") + root).toLower(), gc(oNeil).toLower()}));
    const QString tag = QStringLiteral("ADTvGetContainers");
    // Each dump line is the attribute name padded to 32 characters, then four spaces, then the
    // value, as these expected lines rebuild it.
    const QString dumpIndent(4, QLatin1Char(' '));
    EXPECT_TRUE(logged(tag, QStringLiteral("Object Recordset Dump")));
    for (const QString& path : std::as_const(paths))
        EXPECT_TRUE(logged(tag, QStringLiteral("AdsPath").leftJustified(32) + dumpIndent + path));
    EXPECT_TRUE(logged(tag, QStringLiteral("cn").leftJustified(32) + dumpIndent + QStringLiteral("Shared")));
}

TEST_F(DirectoryAccessTest, AQueryThatFailsGivesNoRows)
{
    directory.stop();
    // Both queries give no value instead of throwing, and each logs one error, two in all.
    EXPECT_FALSE(access.getADUsers(gc(users)).has_value());
    EXPECT_FALSE(access.ADTvGetContainers(gc(users)).has_value());
    EXPECT_EQ(newLogText().count(QStringLiteral("Err.Number = ")), 2);
}

TEST_F(DirectoryAccessTest, RemovingTheSubscriberPropertiesAsksThenWritesThroughTheLdapPath)
{
    MessageBoxService::script({MessageAnswer::Yes});
    QString path = gc(danaFox);

    // path is passed by reference: the method switches it from GC to LDAP and tries again, as the
    // rewritten path and the log show.
    EXPECT_TRUE(access.removeTalvoPropertiesFromUser(path, importServer));

    const QList<platform::MessageBoxRequest> shown = MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 1);
    // Dana Fox is a subscriber of TALVO1, so the question names the server, with its lines joined
    // by \r\n.
    EXPECT_EQ(shown[0].text, QStringLiteral("Dana Fox appears to be a subscriber on the Talvo server: TALVO1\r\nAre "
                                            "you sure you want to remove the subscriber properties from this user?\r\n"
                                            "This action can not be reversed."));
    EXPECT_EQ(shown[0].title, QStringLiteral("Confirm removal of Subscriber properties."));
    EXPECT_EQ(shown[0].icon, platform::MessageIcon::Exclamation);
    // The box's default answer is No.
    EXPECT_EQ(shown[0].defaultAnswer, MessageAnswer::No);
    EXPECT_EQ(path, QStringLiteral("LDAP://") + danaFox);
    EXPECT_FALSE(isSubscriber(danaFox));
    EXPECT_TRUE(logged(QStringLiteral("[ADSI]removeTalvoPropertiesFromUser"),
                       QStringLiteral("Switching to LDAP path and trying again")));
}

TEST_F(DirectoryAccessTest, RemovingAsksTheShorterQuestionForAUserWithoutASubscriberOfTheServer)
{
    // The first call is answered No and the second Yes.
    MessageBoxService::script({MessageAnswer::No, MessageAnswer::Yes});
    QString path = gc(erinWest);

    EXPECT_FALSE(access.removeTalvoPropertiesFromUser(path, importServer));
    // After No, nothing is written and the removal is not even logged.
    EXPECT_TRUE(isSubscriber(erinWest)) << "No writes nothing";
    EXPECT_FALSE(newLogText().contains(QStringLiteral("Removing subscriber properties")));

    EXPECT_TRUE(access.removeTalvoPropertiesFromUser(path, importServer));
    const QList<platform::MessageBoxRequest> shown = MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 2);
    // Erin West has no subscriber on this server, so the question is the shorter one that names
    // the user.
    EXPECT_EQ(shown[1].text, QStringLiteral("Are you sure you want to remove the subscriber properties from Erin "
                                            "West?\r\nThis action can not be reversed."));
    // The log names the user's DirectoryId and the server it was looked up on.
    EXPECT_TRUE(logged(QStringLiteral("removeTalvoPropertiesFromUser"),
                       QStringLiteral("DirectoryId = A51B77B978885B4484AE3D543E5D79D9 on Talvo server:")));
}

TEST_F(DirectoryAccessTest, ARemovalTheDirectoryDoesNotTakeIsReportedAndFalse)
{
    MessageBoxService::script({MessageAnswer::Yes});
    directory.stop();
    QString path = gc(danaFox);

    // With the directory stopped, the removal fails and returns false.
    EXPECT_FALSE(access.removeTalvoPropertiesFromUser(path, importServer));

    const QList<platform::MessageBoxRequest> shown = MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 1);
    // The only message recorded is the failure report, which names the GC path and carries the
    // critical icon.
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("The subscriber properties could not be removed from ")
                                         + gc(danaFox)));
    EXPECT_EQ(shown[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Err.Number = ")));
}

} // namespace
} // namespace talvo::importcontrol::test
