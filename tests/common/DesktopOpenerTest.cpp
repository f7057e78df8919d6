#include "platform/DesktopOpener.h"

#include "tests/support/FakeClock.h"
#include "tests/support/TestFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace talvo {
namespace {

// The desktop's opener stood in for by a script first on the search path: it records
// what it was asked to open, then waits the given seconds and ends with the given code.
class DesktopOpenerTest : public ::testing::Test {
protected:
    DesktopOpenerTest() : m_previousPath(qgetenv("PATH"))
    {
        qputenv("PATH", folder.path().toLocal8Bit() + ':' + m_previousPath);
    }
    ~DesktopOpenerTest() override { qputenv("PATH", m_previousPath); }

    void installOpener(int exitCode, int seconds = 0) const
    {
        const QString script = QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nsleep %2\nexit %3\n")
                                   .arg(folder.filePath(QStringLiteral("asked.txt")))
                                   .arg(seconds)
                                   .arg(exitCode);
        QFile opener(folder.write(QStringLiteral("xdg-open"), script.toLocal8Bit()));
        opener.setPermissions(opener.permissions() | QFile::ExeOwner);
    }

    QStringList asked() const
    {
        QFile file(folder.filePath(QStringLiteral("asked.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    test::TestFolder folder;

private:
    QByteArray m_previousPath;
};

TEST_F(DesktopOpenerTest, SaysWhetherTheDesktopFoundAHandler)
{
    const QString page = QStringLiteral("http://talvo1/Web/SA/FrameASP/SubsFrame.asp?DirID=%7BA%7D&NavWidth=205");
    const struct {
        const char* name;
        int exitCode;
        bool opened;
    } cases[] = {
        {"handed to a handler", 0, true},
        {"no handler for it", 3, false},
        {"the handler failed", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installOpener(c.exitCode);
        EXPECT_EQ(platform::DesktopOpener::openTarget(page), c.opened);
    }
    EXPECT_EQ(asked(), (QStringList{page, page, page}));

    // A file is handed over as its path, blanks and all.
    const QString report = folder.write(QStringLiteral("REPORTS/Move Report.htm"), "<html/>");
    installOpener(0);
    EXPECT_TRUE(platform::DesktopOpener::openTarget(report));
    EXPECT_EQ(asked().last(), report);
}

TEST_F(DesktopOpenerTest, AnOpenerThatWaitsForItsHandlerHasOpenedTheTarget)
{
    installOpener(3, 2);
    const test::FakeClock clock;

    EXPECT_TRUE(platform::DesktopOpener::openTarget(QStringLiteral("http://talvo1/")));
}

} // namespace
} // namespace talvo
