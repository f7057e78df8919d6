/*
 * Checks how Syncer turns each entry point into exactly one SyncCommit on a component from its
 * factory, what it logs, and how progress events move a progress bar. The fixture's factory makes
 * RecordingSyncComponents that append to calls and replay the progress list. LinesLog keeps each
 * log line as text so that whole lines can be compared.
 */
#include "common/sync/Syncer.h"

#include "platform/Failure.h"
#include "tests/common/sync/RecordingSyncComponent.h"
#include "tests/support/QtPrinters.h"

#include <QProgressBar>

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

using sync::Syncer;

// A log that keeps its lines as "level tag: text", entries and exits left out.
class LinesLog final : public RoutineLog {
public:
    void log(const QString& text, int level, const QString& tag) override
    {
        // A level 0 line tagged sqlsyncNewOnly reads "0 sqlsyncNewOnly: " followed by the text.
        lines.append(QStringLiteral("%1 %2: %3").arg(level).arg(tag, text));
    }
    bool DebugMode() const override { return false; }
    void enterProc(const QString&) override {}
    void exitProc(const QString&) override {}

    QStringList lines;
};

class SyncerTest : public ::testing::Test {
protected:
    sync::SyncComponentFactory recording()
    {
        // Each component copies progress when the factory runs, so progress has to be set before
        // that.
        return [this] { return std::make_unique<RecordingSyncComponent>(calls, progress); };
    }

    LinesLog log;
    QList<Commit> calls;
    QList<std::pair<qint32, qint32>> progress;
};

TEST_F(SyncerTest, EachEntryPointAsksTheComponentForItsSynchronisation)
{
    const QString subscriber = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    const struct {
        const char* name;
        std::function<void(Syncer&)> call;
        QVariant objectKind;
        QVariant objectId;
        qint32 typeMask;
        const char* logged;
    } cases[] = {
        {"all types", &Syncer::sqlsyncAllTypes, {}, {}, 0x8000FFF, "0 sqlsyncAllTypes: Synchronisation of all object types completed."},
        {"new only", &Syncer::sqlsyncNewOnly, {}, {}, 0x1000001, "0 sqlsyncNewOnly: Synchronisation of new objects completed."},
        {"one subscriber", [&](Syncer& syncer) { syncer.sqlsyncSubscriber(subscriber); },
         QVariant::fromValue<qint32>(0xFFD0008), subscriber, 1,
         "0 sqlsyncSubscriber: Synchronisation of the subscriber {6F9619FF-8B86-D011-B42D-00C04FC964FF} completed."},
        {"distribution lists", &Syncer::sqlsyncDistributionLists, {}, {}, 2,
         "0 sqlsyncDistributionLists: Synchronisation of distribution lists completed."},
    };
    // Each case gets a fresh Syncer, with calls and log cleared, so it sees exactly one commit and
    // one log line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        log.lines.clear();
        Syncer syncer(log, recording());

        c.call(syncer);

        ASSERT_EQ(calls.size(), 1);
        const Commit& commit = calls.constFirst();
        // The meta types are compared as well as the values, so the subscriber case must pass
        // objectKind as a qint32 and the other cases an empty QVariant.
        EXPECT_EQ(commit.objectKind.metaType(), c.objectKind.metaType());
        EXPECT_EQ(commit.objectKind, c.objectKind);
        EXPECT_EQ(commit.objectId.metaType(), c.objectId.metaType());
        EXPECT_EQ(commit.objectId, c.objectId);
        EXPECT_EQ(commit.typeMask, c.typeMask);
        // options must be a qint16 zero, not just any zero.
        EXPECT_EQ(commit.options.metaType(), QMetaType::fromType<qint16>());
        EXPECT_EQ(commit.options.value<qint16>(), 0);
        EXPECT_EQ(commit.flags, 0);
        EXPECT_EQ(log.lines, QStringList{QLatin1String(c.logged)});
    }
}

TEST_F(SyncerTest, ProgressMovesTheBarOfEachSynchronisation)
{
    QProgressBar first;
    QProgressBar second;
    QProgressBar* lent = &first;
    // Traced: 1 of 4 sets maximum 4 and value 1; 3 of 0 is ignored; 9 of 8 raises the maximum to 8
    // and leaves the value at 1.
    progress = {{1, 4}, {3, 0}, {9, 8}};
    // The bar is asked for on each synchronisation, so changing lent between the two calls sends
    // the second call's progress to the second bar.
    Syncer syncer(log, recording(), [&] { return lent; });

    syncer.sqlsyncNewOnly();
    lent = &second;
    syncer.sqlsyncAllTypes();

    // A total of 0 leaves the bar alone; more done than in all moves only the maximum.
    for (QProgressBar* bar : {&first, &second}) {
        EXPECT_EQ(bar->maximum(), 8);
        EXPECT_EQ(bar->value(), 1);
    }
}

TEST_F(SyncerTest, WithoutTheComponentEverySynchronisationIsLoggedAsNotDone)
{
    Syncer syncer(log, [] () -> std::unique_ptr<sync::SyncComponent> {
        // In the log, -2147221164 is this 0x80040154 read as a signed 32-bit int.
        throw Failure(static_cast<int>(0x80040154u), QStringLiteral("Class not registered"));
    });
    syncer.sqlsyncSubscriber(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));

    // The factory's failure does not stop the call. Syncer logs it, then logs number 91 at the
    // commit it could not make, then reports the synchronisation as not complete at level 1.
    EXPECT_EQ(log.lines,
              (QStringList{QStringLiteral("2 Class_Initialize(Synker): Err.Number = -2147221164 Err.Description = Class "
                                          "not registered"),
                           QStringLiteral("2 Commit: Err.Number = 91 Err.Description = Object variable or With block "
                                          "variable not set"),
                           QStringLiteral("1 sqlsyncSubscriber: Synchronisation of the subscriber "
                                          "{6F9619FF-8B86-D011-B42D-00C04FC964FF} did not complete.")}));
}

} // namespace
} // namespace talvo::test
