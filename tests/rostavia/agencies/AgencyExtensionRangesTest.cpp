/*
 * Checks AgencyExtensionRanges against the fixture's demo data. It covers whether an extension
 * interval is free given stored ranges, numbered objects and pending range edits, how stored
 * ranges and an agency's clients are read back, and how pending changes are written to one agency.
 * The static helpers read and insert AgencyExtensionRange rows on TALVO1 directly. That lets a
 * test add extra ranges, including padded or non-numeric ones, and compare the rows afterwards in
 * insertion order.
 */
#include "rostavia/agencies/AgencyExtensionRanges.h"

#include "tests/rostavia/agencies/AgencyFixture.h"

namespace talvo::rostavia::test {
namespace {

using Status = RangeAvailability::Status;

class AgencyExtensionRangesTest : public AgencyFixture {
protected:
    // Matches the first extension as the exact stored text, so "007" and "7" find different rows.
    // When no row matches, value() returns an empty string.
    static QString rangeIdOf(const QString& first)
    {
        return value(QStringLiteral("SELECT AgencyExtensionRangeObjectId FROM AgencyExtensionRange "
                                    "WHERE MinExtensionNumber = ?"),
                     {first});
    }
    // Takes the agency id from a SELECT on Agency, so an unknown agency name inserts nothing
    // instead of failing. The bounds are stored exactly as given, which lets tests store padded or
    // unreadable texts.
    static void storeRange(const QString& agency, const QString& first, const QString& last)
    {
        run(QStringLiteral("INSERT INTO AgencyExtensionRange (AgencyObjectId, MinExtensionNumber, MaxExtensionNumber) "
                           "SELECT AgencyObjectId, ?, ? FROM Agency WHERE TextName = ?"),
            {first, last, agency});
    }
    // Renders each range as "first - last" ordered by rowid, which is insertion order, so a test
    // sees the order in which changes were written, not a numeric order.
    static QStringList storedLines(const QString& agency)
    {
        return values(QStringLiteral("SELECT a.MinExtensionNumber || ' - ' || a.MaxExtensionNumber FROM "
                                     "AgencyExtensionRange a JOIN Agency g ON g.AgencyObjectId = a.AgencyObjectId "
                                     "WHERE g.TextName = ? ORDER BY a.rowid"),
                      {agency});
    }

    AgencyExtensionRanges ranges{programState().connTalvo};
};

TEST_F(AgencyExtensionRangesTest, AnIntervalIsFreeOnlyWhenNothingMeetsIt)
{
    // Adds 007 - 010 beside South's 5100 - 5199, so the cases below show that stored bounds are
    // compared as numbers: the interval 8 - 8 meets it, although "8" differs from "007" as text.
    storeRange(QStringLiteral("South"), QStringLiteral("007"), QStringLiteral("010"));
    struct Case {
        const char* name;
        ExtensionInterval interval;
        Status expected;
    };
    // Bounds are inclusive. 5199 - 5250 shares 5199 with South's 5100 - 5199 and is taken, while
    // 5200 - 5250 starts one past it and is free. Extensions of subscribers, locations, lists and
    // handlers also make an interval taken. The last case uses numbers above the 32-bit signed
    // range.
    const Case cases[] = {
        {"shares the last extension of a stored range", {5199, 5250}, Status::Taken},
        {"right after a stored range", {5200, 5250}, Status::Free},
        {"encloses stored ranges", {4900, 5300}, Status::Taken},
        {"lies inside a stored range", {5120, 5130}, Status::Taken},
        {"a stored range with leading zeros", {8, 8}, Status::Taken},
        {"between stored ranges of leading zeros and others", {11, 99}, Status::Free},
        {"a subscriber's extension", {1001, 1001}, Status::Taken},
        {"a subscriber's alternate extension", {1902, 1950}, Status::Taken},
        {"a subscriber of another server of the dialing domain", {2001, 2001}, Status::Taken},
        {"a location's extension", {401, 401}, Status::Taken},
        {"a public list's extension", {800, 800}, Status::Taken},
        {"a call handler's extension", {500, 500}, Status::Taken},
        {"an interview handler's extension", {600, 600}, Status::Taken},
        {"a directory handler's extension", {700, 700}, Status::Taken},
        {"a ten-digit interval of nothing", {4000000000, 4999999999}, Status::Free},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // An empty pending set leaves only what is stored to decide.
        EXPECT_EQ(ranges.checkExtensionRangeAvailability(test.interval, {}).status, test.expected);
    }
}

TEST_F(AgencyExtensionRangesTest, PendingRangesAndTheChangedRangeAreWeighedAsTheirActionsSay)
{
    PendingRanges pending;
    pending.insert({QString(), RangeAction::Add, QStringLiteral("7300"), QStringLiteral("7399")});
    // A Remove of a range that has no id cancels a new range that is not yet stored, so 7350 -
    // 7360 comes out free.
    PendingRanges removedBeforeStored;
    removedBeforeStored.insert({QString(), RangeAction::Remove, QStringLiteral("7300"), QStringLiteral("7399")});
    // South's stored 5100 - 5199. Marking it for removal still leaves it taken, because the check
    // does not treat the pending removal as done.
    const QString south = rangeIdOf(QStringLiteral("5100"));
    PendingRanges storedRemoval;
    storedRemoval.insert({south, RangeAction::Remove, QStringLiteral("5100"), QStringLiteral("5199")});

    struct Case {
        const char* name;
        // Held by reference; the three PendingRanges above outlive the cases array.
        const PendingRanges& pending;
        ExtensionInterval interval;
        std::optional<QString> changedRangeId;
        Status expected;
    };
    // changedRangeId names the range being edited, which the check leaves out. South's id leaves
    // out that stored range only; an empty QString leaves out every new range (those with no id);
    // nullopt leaves out nothing. For example, 7390 - 7400 meets pending 7300 - 7399 on 7390 -
    // 7399 even while South is the changed range.
    const Case cases[] = {
        {"a pending new range", pending, {7350, 7360}, std::nullopt, Status::Taken},
        {"a new range removed again", removedBeforeStored, {7350, 7360}, std::nullopt, Status::Free},
        {"a stored range waiting for removal", storedRemoval, {5150, 5160}, std::nullopt, Status::Taken},
        {"the changed stored range itself", pending, {5150, 5160}, south, Status::Free},
        {"a changed stored range still meets pending ranges", pending, {7390, 7400}, south, Status::Taken},
        {"a changed new range leaves every new range out", pending, {7350, 7360}, QString(), Status::Free},
        {"a changed new range still meets stored ranges", pending, {5150, 5160}, QString(), Status::Taken},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(ranges.checkExtensionRangeAvailability(test.interval, test.pending, test.changedRangeId).status,
                  test.expected);
    }
}

TEST_F(AgencyExtensionRangesTest, AStoredRangeThatCannotBeReadRefusesEveryRange)
{
    // Non-numeric bounds make every check answer Unknown with a reason, even for an interval far
    // from them.
    storeRange(QStringLiteral("South"), QStringLiteral("abc"), QStringLiteral("def"));

    const RangeAvailability availability = ranges.checkExtensionRangeAvailability({7300, 7399}, {});

    EXPECT_EQ(availability.status, Status::Unknown);
    EXPECT_EQ(availability.reason, QStringLiteral("The extension range abc - def is not made of two numbers."));
}

TEST_F(AgencyExtensionRangesTest, ClientsAreFoundByTheNumbersOfTheirExtensions)
{
    // Flattens the result to "alias extension" strings and keeps nullopt apart from an empty list,
    // so an unknown agency and an agency with no match can be told apart.
    const auto clientsOf = [&](const QString& agency, std::optional<ExtensionInterval> interval) {
        const std::optional<QList<AgencyClient>> clients = ranges.getAgencySubscribers(agency, interval);
        QStringList aliases;
        for (const AgencyClient& client : clients.value_or(QList<AgencyClient>{}))
            aliases.append(client.alias + QLatin1Char(' ') + client.extension);
        return clients ? std::optional(aliases) : std::nullopt;
    };

    // Without an interval all of North's clients come back. nadmin at 5050 is absent here and for
    // 5050 - 5099 below, so only clients are returned.
    EXPECT_EQ(clientsOf(QStringLiteral("North"), std::nullopt),
              (QStringList{"nclient1 5001", "nclient2 5002"}));
    EXPECT_EQ(clientsOf(QStringLiteral("North"), ExtensionInterval{5002, 5049}), QStringList{"nclient2 5002"});
    // 50 - 60 shows the match is by number, not by text prefix: 5001 begins with "50" yet lies
    // outside.
    EXPECT_EQ(clientsOf(QStringLiteral("North"), ExtensionInterval{50, 60}), QStringList());
    EXPECT_EQ(clientsOf(QStringLiteral("North"), ExtensionInterval{5050, 5099}), QStringList());
    // A reversed interval matches nothing rather than being swapped.
    EXPECT_EQ(clientsOf(QStringLiteral("North"), ExtensionInterval{5049, 5000}), QStringList());
    EXPECT_EQ(clientsOf(QStringLiteral("West"), std::nullopt), std::nullopt);
}

TEST_F(AgencyExtensionRangesTest, StoredRangesAreReadAsNumbersInOrder)
{
    storeRange(QStringLiteral("South"), QStringLiteral("007"), QStringLiteral("010"));

    // The padded 007 - 010 comes first although it was inserted after 5100 - 5199, and its bounds
    // read as 7 and 10.
    const QList<StoredRange> south = ranges.getAgencyExtensionRanges(QStringLiteral("South"));

    ASSERT_EQ(south.size(), 2);
    EXPECT_EQ(south.at(0).first, 7);
    EXPECT_EQ(south.at(0).last, 10);
    EXPECT_EQ(south.at(1).first, 5100);
    EXPECT_EQ(south.at(0).objectId, rangeIdOf(QStringLiteral("007")));
    EXPECT_TRUE(ranges.getAgencyExtensionRanges(QStringLiteral("West")).isEmpty());
}

TEST_F(AgencyExtensionRangesTest, PendingChangesAreWrittenInTheirOrderAndOnlyToTheAgency)
{
    const QString south = rangeIdOf(QStringLiteral("5100"));
    const QString north = rangeIdOf(QStringLiteral("5000"));
    PendingRanges pending;
    pending.insert({QString(), RangeAction::Add, QStringLiteral("7000"), QStringLiteral("7099")});
    pending.insert({south, RangeAction::ChangeEnd, QStringLiteral("5100"), QStringLiteral("5150")});
    // North's range is listed for South. The write skips it, logs it as not found and leaves
    // North's two rows alone, and failed still reads 0. A ChangeEnd on a foreign range, in the
    // next test, counts as a failure instead.
    pending.insert({north, RangeAction::Remove, QStringLiteral("5000"), QStringLiteral("5049")});
    // Removing a range that was never stored writes nothing, and the Add that follows it still
    // ends up after 7000 - 7099 in rowid order.
    pending.insert({QString(), RangeAction::Remove, QStringLiteral("7200"), QStringLiteral("7299")});
    pending.insert({QString(), RangeAction::Add, QStringLiteral("7100"), QStringLiteral("7199")});

    const RangeChangesOutcome outcome = ranges.changeAgency(QStringLiteral("South"), pending);

    EXPECT_TRUE(outcome.agencyFound);
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_EQ(storedLines(QStringLiteral("South")), (QStringList{"5100 - 5150", "7000 - 7099", "7100 - 7199"}));
    EXPECT_EQ(storedLines(QStringLiteral("North")).size(), 2);
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Could not find AgencyExtensionRangeObjectId = '") + north
                                      + QStringLiteral("' for Agency: South  Extension Range: 5000 - 5049.  "
                                                       "This shouldn't happen.")));

    // For a missing agency nothing is written to any table; the only effect is the log line.
    const QMap<QString, int> before = rowCounts();
    EXPECT_FALSE(ranges.changeAgency(QStringLiteral("West"), pending).agencyFound);
    EXPECT_EQ(rowCounts(), before);
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Could not find Agency = West.  This shouldn't happen.")));
}

TEST_F(AgencyExtensionRangesTest, AnEndThatCannotBeWrittenCountsAsAFailedChange)
{
    // North's range, or one gone meanwhile: neither is South's to change.
    PendingRanges pending;
    pending.insert({rangeIdOf(QStringLiteral("5000")), RangeAction::ChangeEnd, QStringLiteral("5000"),
                    QStringLiteral("5010")});
    pending.insert({QStringLiteral("{00000000-0000-0000-0000-000000000001}"), RangeAction::ChangeEnd,
                    QStringLiteral("6000"), QStringLiteral("6010")});
    pending.insert({QString(), RangeAction::Add, QStringLiteral("7000"), QStringLiteral("7099")});

    const RangeChangesOutcome outcome = ranges.changeAgency(QStringLiteral("South"), pending);

    EXPECT_TRUE(outcome.agencyFound);
    // Neither ChangeEnd matches a South row, so each counts as a failure, and the Add still goes
    // through: one failure does not stop the rest.
    EXPECT_EQ(outcome.failed, 2);
    EXPECT_EQ(storedLines(QStringLiteral("North")), (QStringList{"5000 - 5049", "5050 - 5099"}));
    EXPECT_EQ(storedLines(QStringLiteral("South")), (QStringList{"5100 - 5199", "7000 - 7099"}));
}

} // namespace
} // namespace talvo::rostavia::test
