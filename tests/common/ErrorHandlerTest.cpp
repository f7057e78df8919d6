/*
 * Tests how Routine handles failing steps and what it writes to a classLog kept in a TestFolder,
 * with a FakeClock in place. texts() reduces the log to the text of each entry, and
 * runFailingRoutine makes each of twelve steps fail. The tests cover the bound of the bounded
 * forms, the line number of BoundedWithStep, leaving a failed step while the next one runs,
 * exceptions from code without a handler, and a special handler.
 */
#include "common/error/ErrorHandler.h"

#include "tests/support/FakeClock.h"
#include "tests/support/TestFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace talvo {
namespace {

class ErrorHandlerTest : public ::testing::Test {
protected:
    // The settings are built in a lambda in the initializer list; folder is declared earlier, so
    // its path is ready.
    ErrorHandlerTest()
        : log([this] {
              LogSettings s;
              s.moduleFolder = folder.path();
              s.moduleName = QStringLiteral("Rostavia");
              return s;
          }())
    {
    }

    // The texts of the lines after the header and the clean-up line.
    QStringList texts() const
    {
        QFile file(log.strLogFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The file ends with a line break, so the last piece of the split is empty and is dropped.
        // Then the first five lines and a fixed 65-character prefix of each line are cut.
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        lines.removeLast();
        QStringList result;
        for (const QString& line : lines.mid(5))
            result.append(line.mid(65));
        return result;
    }

    // Runs a routine whose every step fails, twelve steps in all.
    int runFailingRoutine(ErrorForm form)
    {
        int attempts = 0;
        Routine routine(QStringLiteral("[mdlTest]failing"), form, Tracing::Traced, log);
        routine.run([&] {
            for (int i = 0; i < 12; ++i)
                routine.step([&] {
                    ++attempts;
                    raiseFailure(1001, QStringLiteral("Unable to create the registry key"));
                });
        });
        return attempts;
    }

    test::TestFolder folder;
    test::FakeClock clock;
    classLog log;
};

const QString registryError = QStringLiteral("Err.Number = 1001 Err.Description = Unable to create the registry key");

TEST_F(ErrorHandlerTest, BoundedRoutineLeavesOnTheEleventhFailureWithoutItsExitLine)
{
    EXPECT_EQ(runFailingRoutine(ErrorForm::BoundedWithStep), 11);
    log.log(QStringLiteral("later"), LogLevel::Info, QStringLiteral("[mdlTest]caller"));

    const QStringList lines = texts();
    // One entry line, ten failures with a line number, the eleventh without one, the exceeded line
    // and the caller's later line make 14.
    ASSERT_EQ(lines.size(), 1 + 10 + 2 + 1);
    EXPECT_EQ(lines.first(), QStringLiteral("Entering [mdlTest]failing_0"));
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(lines[i], QStringLiteral("  ") + registryError + QStringLiteral(" Line: 0"));
    EXPECT_EQ(lines[11], QStringLiteral("  ") + registryError);
    EXPECT_EQ(lines[12], QStringLiteral("  Error count exceeded, forcing exit from [mdlTest]failing"));
    EXPECT_EQ(lines[13], QStringLiteral("  later")) << "the open trace entry keeps later lines one level deeper";
}

TEST_F(ErrorHandlerTest, FormsDifferInLineNumberAndBound)
{
    struct Case {
        ErrorForm form;
        int attempts;
        int errorLines;
        bool withLine;
        bool exitTraced;
    };
    // Both bounded forms stop after 11 failures. Only BoundedWithStep adds the line number, and
    // only Unbounded runs all 12 steps and traces its exit.
    const Case cases[] = {
        {ErrorForm::BoundedWithStep, 11, 11, true, false},
        {ErrorForm::Bounded, 11, 11, false, false},
        {ErrorForm::Unbounded, 12, 12, false, true},
    };
    for (const Case& c : cases) {
        // Each case has its own folder and log, so the counts of one form do not add to the next.
        test::TestFolder own;
        LogSettings s;
        s.moduleFolder = own.path();
        s.moduleName = QStringLiteral("Rostavia");
        classLog caseLog(s);
        int attempts = 0;
        {
            Routine routine(QStringLiteral("[m]r"), c.form, Tracing::Traced, caseLog);
            routine.run([&] {
                for (int i = 0; i < 12; ++i)
                    routine.step([&] {
                        ++attempts;
                        raiseFailure(5, QStringLiteral("Invalid procedure call"));
                    });
            });
        }
        QFile file(caseLog.strLogFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(text.count(QStringLiteral("Err.Number = 5 Err.Description = Invalid procedure call")), c.errorLines);
        EXPECT_EQ(text.contains(QStringLiteral(" Line: 0")), c.withLine);
        EXPECT_EQ(text.contains(QStringLiteral("Exiting  [m]r_0")), c.exitTraced);
    }
}

TEST_F(ErrorHandlerTest, GoesOnWithTheNextStepAndKeepsWhatTheFailedStepWouldHaveStored)
{
    QString result = QStringLiteral("before");
    QStringList ran;
    Routine routine(QStringLiteral("[m]r"), ErrorForm::BoundedWithStep, Tracing::Untraced, log);
    routine.run([&] {
        routine.step(
            [&] {
                ran << QStringLiteral("first");
                raiseFailure(3265, QStringLiteral("Item cannot be found"));
                result = QStringLiteral("never");
            },
            40);
        routine.step([&] { ran << QStringLiteral("second"); });
    });
    // The failure leaves the first step before its assignment, yet the second step still runs. The
    // logged line carries the number 40 given with the step, and Untraced keeps entry lines out.
    EXPECT_EQ(result, QStringLiteral("before"));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Err.Number = 3265 Err.Description = Item cannot be found Line: 40")});
}

TEST_F(ErrorHandlerTest, FailureOfACalledRoutineWithoutHandlerIsReportedOnceUnderTheCaller)
{
    // A std::runtime_error from code with no handler of its own is logged once, under the caller,
    // with unspecifiedFailureNumber and the exception's text.
    const auto helperWithoutHandler = [] { throw std::runtime_error("disk full"); };
    Routine routine(QStringLiteral("[m]caller"), ErrorForm::Bounded, Tracing::Untraced, log);
    routine.run([&] { routine.step(helperWithoutHandler); });

    const QStringList lines = texts();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first(), QStringLiteral("Err.Number = %1 Err.Description = disk full").arg(unspecifiedFailureNumber));
}

TEST_F(ErrorHandlerTest, SpecialHandlerTakesItsErrorsButNotTheBound)
{
    int special = 0;
    Routine routine(QStringLiteral("[m]r"), ErrorForm::Bounded, Tracing::Untraced, log);
    // The special handler sees both failures. Returning true keeps failure 1 off the log; false
    // leaves failure 2 to the standard handling.
    routine.setSpecialHandler([&](const Failure& failure) {
        ++special;
        return failure.number() == 1;
    });
    routine.run([&] {
        routine.step([] { raiseFailure(1, QStringLiteral("handled")); });
        routine.step([] { raiseFailure(2, QStringLiteral("standard")); });
    });
    EXPECT_EQ(special, 2);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Err.Number = 2 Err.Description = standard")});
}

} // namespace
} // namespace talvo
