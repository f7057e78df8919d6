/*
 * Tests dbo.fn_LocationInScope, which answers 1 or 0 for a location id and a flag. The constructor
 * writes five GlobalLocation rows straight into the embedded server. inScope lists the text names
 * of the locations the function lets through the view. Flag 0 keeps TALVO1's own locations, and
 * flag 1 also keeps other servers' locations in the same dialing domain, matched without regard to
 * case.
 */
#include "tests/server/embedded/EmbeddedServerFixture.h"

namespace talvo::test {
namespace {

const QString primary = QStringLiteral("{0A000000-0000-0000-0000-000000000011}");

// TALVO1 in the dialing domain East, with the locations of its neighbours: TALVO2 in the
// same domain (spelled in other letters), TALVO3 in West and TALVO9 in none.
class LocationInScopeTest : public EmbeddedServerFixture {
protected:
    LocationInScopeTest()
    {
        const QVariant none;
        // Leaves DestinationType null for each primary location.
        const QVariant primaryType;
        const QList<QVariantList> locations{
            {primary, "default", "TALVO1 Primary", "TALVO1", "East", primaryType},
            {QStringLiteral("{0A000000-0000-0000-0000-000000000012}"), "amiseast", "East AMIS", "TALVO1", none, 5},
            {QStringLiteral("{0A000000-0000-0000-0000-000000000021}"), "default", "TALVO2 Primary", "TALVO2", "EAST",
             primaryType},
            {QStringLiteral("{0A000000-0000-0000-0000-000000000031}"), "default", "TALVO3 Primary", "TALVO3", "West",
             primaryType},
            {QStringLiteral("{0A000000-0000-0000-0000-000000000091}"), "default", "TALVO9 Primary", "TALVO9", none,
             primaryType},
        };
        for (const QVariantList& location : locations)
            run(QStringLiteral("INSERT INTO GlobalLocation (LocationObjectId, Alias, TextName, HomeServer, "
                               "DialingDomainName, DestinationType) VALUES (?, ?, ?, ?, ?, ?)"),
                location);
    }

    // The flag is spliced into the SQL text with arg. Rows with a null LocationObjectId pass
    // without the function, and names come back sorted by TextName.
    QStringList inScope(int flag)
    {
        QStringList names;
        for (const QVariant& name :
             firstColumn(QStringLiteral("SELECT t.TextName FROM vw_Location_Global t WHERE (t.LocationObjectId Is Null "
                                        "Or dbo.fn_LocationInScope(t.LocationObjectId, %1) = 1) ORDER BY t.TextName")
                             .arg(flag)))
            names.append(name.toString());
        return names;
    }
};

TEST_F(LocationInScopeTest, OwnLocationsAreInScopeAndWithFlagOneTheDialingDomainsToo)
{
    EXPECT_EQ(inScope(0), (QStringList{QStringLiteral("East AMIS"), QStringLiteral("TALVO1 Primary")}));
    // TALVO2's "EAST" matches TALVO1's "East", while TALVO3 in West and TALVO9 with no domain stay
    // out.
    EXPECT_EQ(inScope(1), (QStringList{QStringLiteral("East AMIS"), QStringLiteral("TALVO1 Primary"),
                                       QStringLiteral("TALVO2 Primary")}));
}

TEST_F(LocationInScopeTest, AnIdInAnyFormIsFoundAndAnUnknownOneIsNot)
{
    // Takes characters 1 to 36 of the braced id, which strips the braces, and lowers the case.
    const QString bare = primary.mid(1, 36).toLower();
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT dbo.fn_LocationInScope('%1', 0)").arg(bare)), QVariantList{1});
    // An id that no location has answers 0, even with flag 1.
    EXPECT_EQ(firstColumn(QStringLiteral("SELECT dbo.fn_LocationInScope('{0A000000-0000-0000-0000-0000000000FF}', 1)")),
              QVariantList{0});
}

TEST_F(LocationInScopeTest, AServerWithoutADialingDomainHasOnlyItsOwnLocationsInScope)
{
    run(QStringLiteral("UPDATE GlobalLocation SET DialingDomainName = NULL WHERE HomeServer = 'TALVO1'"));

    // With its own domain null, TALVO1 no longer pulls in TALVO2, and TALVO9 shows that two null
    // domains do not match each other.
    EXPECT_EQ(inScope(1), (QStringList{QStringLiteral("East AMIS"), QStringLiteral("TALVO1 Primary")}));
}

} // namespace
} // namespace talvo::test
