/*
 * Tests internalisSupported, which answers whether an action on a server can go ahead by returning
 * a bit set of error flags, together with its helpers for versions, procedure names and result
 * text. Each SupportCase first changes the demo network, for example by removing a share, hiding a
 * procedure, dropping a view or lowering a version, then builds a tSupportInformation and compares
 * the answer. When several checks fail, their bits are combined. The fixture re-initialises the
 * shared globals before each test.
 */
#include "objectcontrol/interface/ControlGlobals.h"
#include "objectcontrol/interface/SupportCheck.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "platform/ServerShares.h"
#include "tests/objectcontrol/ObjectControlFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;

// The builders give the three roles a server can play: delete target, move source and move
// destination.
class SupportCheckTest : public ObjectControlFixture {
public:
    SupportCheckTest() { initGlobalVariables(); }

    // A folder that is surely not the test's own when the server has no share.
    static QString shareOf(const QString& server)
    {
        // A missing share fails the test, but a path is still returned so the arrange step can
        // finish.
        const std::optional<QString> share = platform::ServerShares::shareFolder(server);
        EXPECT_TRUE(share) << server.toStdString();
        return share.value_or(QStringLiteral("/nonexistent/share"));
    }

    static tSupportInformation deleteOn(const QString& server)
    {
        tSupportInformation info;
        info.strTalvoServer = server;
        // deleteOn is the base question, and each move builder changes only what its role needs.
        info.nActionToPerform = actionDelete;
        info.nObjectType = objecttypeSubscriber;
        return info;
    }
    static tSupportInformation moveFrom(const QString& server)
    {
        tSupportInformation info = deleteOn(server);
        info.nActionToPerform = actionmove;
        // The flag marks the source side of a move. The destination side has a mail store and
        // subscriber type instead.
        info.fSourceSystemForMove = true;
        return info;
    }
    static tSupportInformation moveTo(const QString& server, const QString& mailstore = QStringLiteral("MAIL01"))
    {
        tSupportInformation info = deleteOn(server);
        info.nActionToPerform = actionmove;
        info.strMailstore = mailstore;
        // Subscriber type 1 requires the mail store to be visible, while type 5 does not, as
        // amisMoveWithoutStore shows.
        info.nSubscriberType = 1;
        return info;
    }
};

struct SupportCase {
    const char* name;
    // arrange may be empty. When set, it changes the network before the question is built.
    std::function<void()> arrange;
    std::function<tSupportInformation()> question;
    qint16 answer;
};

class SupportAnswerTest : public SupportCheckTest, public ::testing::WithParamInterface<SupportCase> {};

TEST_P(SupportAnswerTest, CarriesTheBitOfEachFailedTest)
{
    if (GetParam().arrange)
        GetParam().arrange();
    tSupportInformation question = GetParam().question();
    // A destination is compared with the source of the move.
    EXPECT_EQ(internalisSupported(question, talvo1), GetParam().answer);
}

tSupportInformation callHandlerMove()
{
    // A call handler is moved instead of a subscriber.
    tSupportInformation info = SupportCheckTest::moveTo(QStringLiteral("TALVO2"));
    info.nObjectType = objecttypeCallHandler;
    return info;
}

tSupportInformation amisMoveWithoutStore()
{
    tSupportInformation info = SupportCheckTest::moveTo(QStringLiteral("TALVO2"), QStringLiteral("NOSUCHSTORE"));
    // 5 is the AMIS code in the globals' subscriber table, and with it an unknown mail store is
    // not an error.
    info.nSubscriberType = 5;
    return info;
}

// The parameter lambdas capture nothing, so they name the servers through these constants.
const QString t1 = QStringLiteral("TALVO1");
const QString t2 = QStringLiteral("TALVO2");

// Test names come from each case's name. A delete ignores the share but needs sp_PreDeleteObject.
// A move source needs its share, and an unreachable source without one reports both bits. A
// destination must allow writing to its share, see the mail store unless the subscriber is AMIS,
// and be no older than the source. Call-handler moves and copies are not supported.
INSTANTIATE_TEST_SUITE_P(
    Roles, SupportAnswerTest,
    ::testing::Values(
        SupportCase{"DeleteOnAWorkingServer", {}, [] { return SupportCheckTest::deleteOn(t1); }, errorNone},
        SupportCase{"DeleteIgnoresAMissingShare", [] { QDir(SupportCheckTest::shareOf(t1)).removeRecursively(); },
                    [] { return SupportCheckTest::deleteOn(t1); }, errorNone},
        SupportCase{"DeleteWithoutThePreDeleteProcedure",
                    [] { server::ServerControls::forServer(t1).setMissing(QStringLiteral("sp_PreDeleteObject"), true); },
                    [] { return SupportCheckTest::deleteOn(t1); }, errorDoesNotSupport},
        SupportCase{"DeleteOnAServerThatCannotBeReached", {},
                    [] { return SupportCheckTest::deleteOn(QStringLiteral("TALVO9")); }, errorCantConnect},
        SupportCase{"SourceOfAMove", {}, [] { return SupportCheckTest::moveFrom(t1); }, errorNone},
        SupportCase{"SourceOfAMoveWithoutItsShare",
                    [] { QDir(SupportCheckTest::shareOf(t1)).removeRecursively(); },
                    [] { return SupportCheckTest::moveFrom(t1); }, errorStreamFilesShareMissing},
        SupportCase{"SourceThatCannotBeReachedWithoutItsShare",
                    [] { QDir(SupportCheckTest::shareOf(QStringLiteral("TALVO9"))).removeRecursively(); },
                    [] { return SupportCheckTest::moveFrom(QStringLiteral("TALVO9")); },
                    errorStreamFilesShareMissing | errorCantConnect},
        SupportCase{"DestinationOfAMove", {}, [] { return SupportCheckTest::moveTo(t2); }, errorNone},
        SupportCase{"DestinationWithoutItsShare", [] { QDir(SupportCheckTest::shareOf(t2)).removeRecursively(); },
                    [] { return SupportCheckTest::moveTo(t2); }, errorStreamFilesShareCantChange},
        SupportCase{"DestinationWhoseShareRefusesWriting",
                    [] { QDir(SupportCheckTest::shareOf(t2)).mkdir(QStringLiteral("TESTWRITEACCESSFILE.TMP")); },
                    [] { return SupportCheckTest::moveTo(t2); }, errorStreamFilesShareCantChange},
        SupportCase{"DestinationWithoutTheMailStore", {},
                    [] { return SupportCheckTest::moveTo(t2, QStringLiteral("NOSUCHSTORE")); }, errorCantSeeMailstore},
        SupportCase{"AmisSubscriberNeedsNoMailStore", {}, amisMoveWithoutStore, errorNone},
        SupportCase{"MailStoreThatCannotBeLookedUpCountsAsUnseen",
                    [] {
                        // The view is dropped on TALVO2 through a connection of its own, so the
                        // mail store lookup fails; that failure is answered the same as an unseen
                        // store.
                        db::Connection connection;
                        ASSERT_TRUE(openTalvoDB(connection, t2));
                        connection.execute(QStringLiteral("DROP VIEW vw_MailboxStore"));
                    },
                    [] { return SupportCheckTest::moveTo(t2); }, errorCantSeeMailstore},
        SupportCase{"DestinationOlderThanTheSource", [] { SupportCheckTest::setVersion(t2, 0x00030001); },
                    [] { return SupportCheckTest::moveTo(t2); }, errorDowngradeNotAllowed},
        SupportCase{"DestinationNewerThanTheSource", [] { SupportCheckTest::setVersion(t1, 0x00030001); },
                    [] { return SupportCheckTest::moveTo(t2); }, errorNone},
        SupportCase{"CallHandlerMoveIsNotSupported", {}, callHandlerMove, errorDoesNotSupport},
        SupportCase{"CopyHasNoProcedureTest", {},
                    [] {
                        // A copy question differs from a delete only in its action.
                        tSupportInformation copy = SupportCheckTest::deleteOn(t1);
                        copy.nActionToPerform = actionCopy;
                        return copy;
                    },
                    errorDoesNotSupport}),
    [](const ::testing::TestParamInfo<SupportCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SupportCheckTest, SourceOfAMoveIsCheckedAsADelete)
{
    tSupportInformation question = moveFrom(talvo1);
    // Called without a source server. The question is changed in place, and its action comes back
    // as a delete.
    internalisSupported(question);
    EXPECT_EQ(question.nActionToPerform, actionDelete);
}

TEST_F(SupportCheckTest, WriteTestReplacesALinkPlantedOnTheShareAndNeverWritesThroughIt)
{
    // The link sits at the file name the write test uses on TALVO2's share and points into the
    // test folder.
    const QString planted = QDir(shareOf(talvo2)).filePath(QStringLiteral("TESTWRITEACCESSFILE.TMP"));
    const QByteArray kept = QByteArrayLiteral("kept as it was\n");
    const struct {
        const char* name;
        const char* target; // outside the network, in the test's folder
        bool exists;
        QFileDevice::Permissions rights;
    } cases[] = {
        {"a read-only file", "read-only.txt", true, QFileDevice::ReadOwner | QFileDevice::ReadGroup},
        {"a writable file", "writable.txt", true, QFileDevice::ReadOwner | QFileDevice::WriteOwner},
        {"a file not made yet", "never made.txt", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = folder.filePath(QLatin1String(c.target));
        if (c.exists) {
            folder.write(QLatin1String(c.target), kept);
            ASSERT_TRUE(QFile::setPermissions(target, c.rights));
        }
        // QFile::link creates a symbolic link, so the write test finds the link already present
        // under its file name.
        ASSERT_TRUE(QFile::link(target, planted));
        const QFileDevice::Permissions rightsBefore = QFile::permissions(target);

        tSupportInformation question = moveTo(talvo2);
        // The write test still succeeds, and the link's target is unchanged in content,
        // permissions and existence.
        EXPECT_EQ(internalisSupported(question, talvo1), errorNone);

        // The share's entry went with the test; what the link led to is as it was.
        EXPECT_FALSE(QFileInfo(planted).exists() || QFileInfo(planted).isSymLink());
        ASSERT_EQ(QFileInfo::exists(target), c.exists);
        if (c.exists) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), kept);
            EXPECT_EQ(QFile::permissions(target), rightsBefore);
        }
    }
    // The log names the file by its UNC path. Each of the three messages appears once per case,
    // three times in all.
    const QString testFile = QStringLiteral(R"(\\TALVO2\Zidodo Files\TESTWRITEACCESSFILE.TMP)");
    const QString logged = newLogText();
    for (const QString& line : {QStringLiteral("Checking destination system to see if %1 can be created."),
                                QStringLiteral("Created %1, writing to file now"), QStringLiteral("Deleting %1")})
        EXPECT_EQ(logged.count(line.arg(testFile)), std::size(cases)) << line.toStdString();
}

TEST_F(SupportCheckTest, VersionsAndProceduresCompareAsTheServersWriteThem)
{
    // The last argument limits how far the comparison goes: at 2 the two versions compare equal,
    // and at 3 the first is reported as older with -1.
    EXPECT_EQ(compareVersions(QStringLiteral("3.1(5.0)"), QStringLiteral("3.1(5.1)"), 2), 0);
    EXPECT_EQ(compareVersions(QStringLiteral("4.0"), QStringLiteral("3.1(5)"), 2), 1);
    EXPECT_EQ(compareVersions(QStringLiteral("3.1(5.0)"), QStringLiteral("3.1(5.1)"), 3), -1);
    const tTalvoVersion parsed = parseVersion(QStringLiteral("4.0(1)"));
    // An absent build part reads as 0.
    EXPECT_EQ(QList<qint16>({parsed.nMajor, parsed.nMinor, parsed.nRev, parsed.nBuild}), QList<qint16>({4, 0, 1, 0}));
    // 40000 exceeds the qint16 range of a version part, and parsing it throws Failure.
    EXPECT_THROW(parseVersion(QStringLiteral("40000.1")), Failure);

    const QStringList procedures{QStringLiteral("sp_CreateSubscriber;1"), QStringLiteral("sp_PreDeleteObjectOld")};
    // Names match regardless of case and ignore a ;number suffix. A longer name with the same
    // prefix does not match.
    EXPECT_TRUE(storedProcedureExists(QStringLiteral("sp_createsubscriber"), procedures));
    EXPECT_FALSE(storedProcedureExists(QStringLiteral("sp_PreDeleteObject"), procedures));
    EXPECT_EQ(supportResultText(errorNone), QStringLiteral("Action supported"));
    // errorCantConnect has no text of its own, so the combined answer carries only the share
    // message, which ends with a comma and a space.
    EXPECT_EQ(supportResultText(errorCantConnect), QString());
    EXPECT_EQ(supportResultText(errorCantConnect | errorStreamFilesShareMissing),
              QStringLiteral("Zidodo Files share is missing or user doesn't have permission, "));
}

} // namespace
} // namespace talvo::objectcontrol::test
