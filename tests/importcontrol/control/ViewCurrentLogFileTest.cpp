/*
 * Tests that viewing the current log closes the file being written, asks the desktop opener to
 * show it, and carries on logging in a fresh file that records the launch and its result. The
 * fixture replaces the DesktopOpener handler with one that records each requested target and
 * reports success. Its destructor clears that handler, so no later test sees this capture. A fake
 * clock is advanced before each view.
 */
#include "importcontrol/control/ViewCurrentLogFile.h"

#include "common/util/Utilities.h"
#include "platform/DesktopOpener.h"
#include "platform/Failure.h"
#include "tests/rostavia/startup/StartupFixture.h"
#include "tests/support/FakeClock.h"

namespace talvo::importcontrol::test {
namespace {

using platform::DesktopOpener;

// Reads the whole file as UTF-8. A file that cannot be opened gives an empty string instead of
// failing, so the comparisons below still run.
QString textOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class ViewCurrentLogFileTest : public rostavia::test::StartupFixture {
protected:
    ViewCurrentLogFileTest()
    {
        DesktopOpener::setHandler([this](const DesktopOpener::Request& request) {
            opened.append(request.target);
            return true;
        });
    }

    ~ViewCurrentLogFileTest() override { DesktopOpener::setHandler({}); }

    talvo::test::FakeClock clock;
    QStringList opened;
};

TEST_F(ViewCurrentLogFileTest, TheFileClosedOpensInItsViewerAndLoggingGoesOnInANewOne)
{
    classLog& log = oLog();
    log.log(QStringLiteral("before the viewer"), LogLevel::Warning, QStringLiteral("test"));
    const QString closed = log.strLogFile();
    clock.advance(1000);

    viewCurrentLogFile();
    // Captured right after the view, so the later comparison proves that nothing logged afterwards
    // reached the closed file.
    const QString closedText = textOf(closed);
    log.log(QStringLiteral("after the viewer"), LogLevel::Warning, QStringLiteral("test"));

    EXPECT_EQ(opened, QStringList{closed});
    EXPECT_EQ(textOf(closed), closedText) << "the viewed file takes no further line";
    EXPECT_TRUE(closedText.contains(QStringLiteral("before the viewer")));
    EXPECT_FALSE(closedText.contains(QStringLiteral("Launching")));
    ASSERT_NE(log.strLogFile(), closed);
    const QString fresh = textOf(log.strLogFile());
    // The new file begins with a CRLF and then a banner of 120 asterisks.
    EXPECT_TRUE(fresh.startsWith(QStringLiteral("\r\n") + QString(120, QLatin1Char('*'))));
    for (const QString& line : {QStringLiteral("Launching ") + commandLineOf({closed}), QStringLiteral("lReturn = True"),
                                QStringLiteral("after the viewer")})
        EXPECT_TRUE(fresh.contains(line)) << line.toStdString();
}

TEST_F(ViewCurrentLogFileTest, ALogThatHasWrittenNoFileYetCannotBeViewed)
{
    // A separate log, closed before anything is logged to it. It has written no file, so the view
    // must throw Failure and must never ask the opener.
    classLog log({folder.path(), QStringLiteral("TalvoDirImport"), QStringLiteral("2.1.0"), false, {}});
    clock.advance(1000);
    log.closeLog();

    EXPECT_THROW(viewCurrentLogFile(log), Failure);
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
} // namespace talvo::importcontrol::test
