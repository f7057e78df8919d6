/*
 * Tests how the domain list is read from a file of "domain|distinguished name" lines and how
 * getDomainList runs the Sitewalk executable in the fixture folder to produce that file. The
 * fixture starts message-box scripting on construction and stops it on destruction, so messages
 * are recorded and read back through messageShown. fakeSitewalk puts a shell script in the
 * executable's place, so each case can choose to write output, fail, exit silently or run late.
 */
#include "importcontrol/control/DomainList.h"

#include "platform/MessageBoxService.h"
#include "tests/rostavia/startup/StartupFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/QtPrinters.h"
#include "tools/testdirectory/TestDirectory.h"

#include <QFile>

#include <optional>

namespace talvo::importcontrol::test {
namespace {

using platform::MessageBoxService;

// Sitewalk beside the control, as the test's folder holds it.
class DomainListTest : public rostavia::test::StartupFixture {
protected:
    DomainListTest() { MessageBoxService::script({}); }
    ~DomainListTest() override { MessageBoxService::stopScripting(); }

    QString sitewalk() const { return folder.filePath(QStringLiteral("Sitewalk")); }

    // A Sitewalk that runs the shell script, its output file being "$1".
    void fakeSitewalk(const QByteArray& script) const
    {
        folder.write(QStringLiteral("Sitewalk"), "#!/bin/sh\n" + script);
        // Without the owner execute bit the script could not be started, and every fake would end
        // up in the "could not be started" case.
        QFile::setPermissions(sitewalk(), QFile::permissions(sitewalk()) | QFileDevice::ExeOwner);
    }

    static QStringList keys(const Dictionary& domains) { return domains.keys(); }

    // The text of the one message shown, if one was.
    static std::optional<QString> messageShown()
    {
        const QList<platform::MessageBoxRequest> shown = MessageBoxService::takeShown();
        // Zero or several messages give nullopt, so the title is checked only when exactly one
        // message was shown.
        if (shown.size() != 1)
            return std::nullopt;
        EXPECT_EQ(shown[0].title, QStringLiteral("Directory Domains Not Listed"));
        return shown[0].text;
    }
};

TEST_F(DomainListTest, ReadsWellFormedLinesTheFirstLineOfADomainWinning)
{
    // Six lines: two distinct well-formed ones, a repeat of talvo.test, one with no bar, one with
    // two bars and an empty one. Only the first two become keys, so the repeat loses to the first
    // line and "a|b|c" is rejected.
    const QString file = folder.write(QStringLiteral("domains.txt"),
                                      "talvo.test|DC=talvo,DC=test\r\nwest.talvo.test|DC=west,DC=talvo,DC=test\r\n"
                                      "talvo.test|DC=other\r\nno bar\r\na|b|c\r\n\r\n");
    const Dictionary domains = readDomainFile(file);

    EXPECT_EQ(keys(domains), (QStringList{"talvo.test", "west.talvo.test"}));
    EXPECT_EQ(domains.item(QStringLiteral("talvo.test")), QStringLiteral("DC=talvo,DC=test"));
    const QString log = newLogText();
    // The pattern contains a literal backslash-t. Three lines match it: both talvo.test lines and
    // the west line, whose key ends in "talvo.test". So the repeated line is logged even though it
    // is not kept.
    EXPECT_EQ(log.count(QStringLiteral("talvo.test\\tDC=")), 3) << "each well-formed line is logged";
    EXPECT_FALSE(log.contains(QStringLiteral("no bar")));
}

TEST_F(DomainListTest, SitewalkListsTheDirectorysDomainsIntoAFreshFile)
{
    const testdirectory::TestDirectory directory(folder.filePath(QStringLiteral("directory")));
    // The real built Sitewalk is linked in, and it lists the domains served by the test directory
    // created just above.
    QFile::link(QStringLiteral(TALVO_BINARY_DIR "/bin/Sitewalk"), sitewalk());
    // A stale list is left in place so the test can show that the run overwrites it rather than
    // reading it.
    folder.write(QStringLiteral("sitewalk.tmp"), "stale.test|DC=stale\r\n");

    EXPECT_EQ(keys(getDomainList()), (QStringList{"talvo.test", "west.talvo.test"}));
    EXPECT_EQ(domainFilePath(), folder.filePath(QStringLiteral("sitewalk.tmp")));
    EXPECT_EQ(messageShown(), std::nullopt);
}

TEST_F(DomainListTest, AListOfAnEarlierRunIsNeverTakenForThisOnes)
{
    // The script exits successfully without writing anything.
    fakeSitewalk("exit 0\n");
    folder.write(QStringLiteral("sitewalk.tmp"), "stale.test|DC=stale\r\n");

    EXPECT_TRUE(getDomainList().isEmpty());
    // The stale file is gone and the list is empty, which shows the old file is removed before
    // Sitewalk runs.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("sitewalk.tmp"))));
}

TEST_F(DomainListTest, ASitewalkThatFailsIsReportedAndListsNothing)
{
    struct Case {
        const char* what;
        std::optional<QByteArray> script; // none: no Sitewalk at all
        bool clockRunsOut;
        const char* message;
    };
    // The failing case writes a valid line and then exits 1, so a non-zero exit status discards
    // output that was written.
    const Case cases[] = {
        {"missing", std::nullopt, false, "The directory's domains could not be listed: Sitewalk could not be started."},
        {"failing", QByteArray("printf 'talvo.test|DC=talvo,DC=test\\r\\n' > \"$1\"\nexit 1\n"), false,
         "The directory's domains could not be listed: Sitewalk failed to write its list."},
        {"late", QByteArray("sleep 1\nprintf 'talvo.test|DC=talvo,DC=test\\r\\n' > \"$1\"\n"), true,
         "The directory's domains could not be listed: Sitewalk did not finish within 10 seconds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the executable first leaves the missing case with none and gives every other
        // case a fresh script.
        QFile::remove(sitewalk());
        if (c.script)
            fakeSitewalk(*c.script);
        // Only the late case installs a FakeClock. Under it, the one-second sleep is expected to
        // exceed the 10-second limit named in the message.
        std::optional<talvo::test::FakeClock> clock;
        if (c.clockRunsOut)
            clock.emplace();

        EXPECT_TRUE(getDomainList().isEmpty());
        EXPECT_EQ(messageShown(), QString::fromUtf8(c.message));
    }
}

} // namespace
} // namespace talvo::importcontrol::test
