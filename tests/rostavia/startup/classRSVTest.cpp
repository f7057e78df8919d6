/*
 * Checks the defaults of a new classRSV and how it holds its two dictionaries. A where-clause
 * dictionary given as a shared_ptr is shared with the caller, while a hidden-column dictionary
 * given by value is copied. removeAllWhereClauses empties whichever where-clause dictionary the
 * tag currently holds.
 */
#include "rostavia/startup/classRSV.h"

#include <gtest/gtest.h>

namespace talvo::rostavia::test {
namespace {

TEST(classRSV, NewTagHasTwoDistinctEmptyDictionariesAndAllowsImport)
{
    classRSV tag;
    EXPECT_TRUE(tag.dictWhereClauses().isEmpty());
    EXPECT_TRUE(tag.dictColumnsHidden().isEmpty());
    // Different addresses prove the two dictionaries are separate objects, so adding to one cannot
    // show up in the other.
    EXPECT_NE(&tag.dictWhereClauses(), &tag.dictColumnsHidden());
    EXPECT_TRUE(tag.fImportAllowed());
    EXPECT_EQ(tag.TypeOfNode(), nodetypeGlobal);
    EXPECT_EQ(tag.nLocationType(), 0);
    EXPECT_FALSE(tag.fIsland());
}

TEST(classRSV, DictionarySetByReferenceIsSharedAndByValueIsCopied)
{
    classRSV tag;
    auto shared = std::make_shared<Dictionary>();
    tag.setDictWhereClauses(shared);
    shared->add(QStringLiteral("HomeServer"), QStringLiteral("l.HomeServer = 'TALVO1'"));
    tag.dictWhereClauses().add(QStringLiteral("SubscriberType"), QStringLiteral("s.SubscriberType = '1'"));
    // One entry added through the caller's pointer and one through the tag make two, so both reach
    // the same object.
    EXPECT_EQ(shared->count(), 2);

    Dictionary copied;
    tag.setDictColumnsHidden(copied);
    tag.dictColumnsHidden().add(QStringLiteral("remoteaddress"), 1);
    // Adding through the tag after setting it by value leaves the caller's dictionary empty.
    EXPECT_TRUE(copied.isEmpty());
}

TEST(classRSV, RemoveAllWhereClausesEmptiesTheSharedDictionary)
{
    classRSV tag;
    // Clearing the default empty dictionary is allowed and leaves it empty.
    tag.removeAllWhereClauses();
    EXPECT_TRUE(tag.dictWhereClauses().isEmpty());

    auto shared = std::make_shared<Dictionary>();
    shared->add(QStringLiteral("HomeServer"), QStringLiteral("l.HomeServer = 'TALVO1'"));
    tag.setDictWhereClauses(shared);
    tag.removeAllWhereClauses();
    EXPECT_TRUE(shared->isEmpty());
}

} // namespace
} // namespace talvo::rostavia::test
