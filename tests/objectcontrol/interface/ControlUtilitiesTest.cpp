/*
 * Tests getSortedKeys, which returns a Dictionary's keys in character-code order without
 * reordering the dictionary itself. It also tests appendDictItem, which joins a further value onto
 * an existing entry with a separator.
 */
#include "objectcontrol/interface/ControlUtilities.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace talvo::objectcontrol::test {
namespace {

// Every value is 1, because only the keys and their insertion order matter to these tests.
Dictionary dictionaryOf(const QStringList& keys)
{
    Dictionary dictionary;
    for (const QString& key : keys)
        dictionary.add(key, 1);
    return dictionary;
}

TEST(SortedKeysTest, KeysComeInTheOrderOfTheirCharacterCodes)
{
    const struct {
        QStringList keys;
        QStringList sorted;
    } cases[] = {
        {{}, {}},
        {{"only"}, {"only"}},
        {{"b", "A", "a"}, {"A", "a", "b"}},
        {{"1_5_{B}", "1_10_{A}", "0_5_{C}"}, {"0_5_{C}", "1_10_{A}", "1_5_{B}"}},
    };
    // Ordering is by character code, so A comes before a. It also puts 1_10_{A} before 1_5_{B},
    // because the character 1 comes before 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(getSortedKeys(dictionaryOf(c.keys)), c.sorted);
    }
}

TEST(SortedKeysTest, ManyKeysAreSortedAndTheDictionaryKeepsItsOrder)
{
    QStringList keys;
    for (int i = 0; i < 100; ++i)
        keys.append(QString::number(QRandomGenerator::global()->generate(), 36) + QString::number(i));
    const Dictionary dictionary = dictionaryOf(keys);

    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(getSortedKeys(dictionary), sorted);
    // Sorting produces a new list, and the dictionary's own keys stay in insertion order.
    EXPECT_EQ(dictionary.keys(), keys);
}

TEST(AppendDictItemTest, GrowsTheEntryWithTheSeparator)
{
    Dictionary notCopied;

    appendDictItem(notCopied, QStringLiteral("NotCopied"), QStringLiteral("Field: A"), QStringLiteral("|"));
    EXPECT_EQ(notCopied.item(QStringLiteral("NotCopied")), QStringLiteral("Field: A"));

    // The second value joins the same key as Field: A|Field: B instead of adding an entry, so the
    // count stays at 1.
    appendDictItem(notCopied, QStringLiteral("NotCopied"), QStringLiteral("Field: B"), QStringLiteral("|"));
    EXPECT_EQ(notCopied.item(QStringLiteral("NotCopied")), QStringLiteral("Field: A|Field: B"));
    EXPECT_EQ(notCopied.count(), 1);
}

} // namespace
} // namespace talvo::objectcontrol::test
