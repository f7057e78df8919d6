/*
 * Checks ConnectionString::parse, which reads semicolon-separated key=value pairs with keys
 * matched regardless of case, quoted values and repeated keys. Malformed text is refused with a
 * Failure whose description leaves the text out.
 */
#include "platform/database/ConnectionString.h"

#include "platform/Failure.h"
#include "platform/database/DataTypes.h"

#include <gtest/gtest.h>

namespace talvo::db {
namespace {

TEST(ConnectionStringTest, ReadsPairsAsConnectionStringsAreWritten)
{
    struct Case {
        const char* name;
        QString text;
        QString key;
        QString expected; // null: missing
    };
    const QList<Case> cases{
        {"plain value", "Provider=SQLOLEDB.1;Data Source=TALVO1", "Data Source", "TALVO1"},
        {"keys without regard to case", "DATA SOURCE=TALVO1", "data source", "TALVO1"},
        {"blanks around keys and values", "  Initial Catalog =  TalvoDb  ; ", "Initial Catalog", "TalvoDb"},
        {"double quotes hold a semicolon", "Password=\"a;b\";User=x", "Password", "a;b"},
        {"single quotes hold a semicolon", "Password='a;b'", "Password", "a;b"},
        {"a doubled quote inside quotes", "Password='it''s'", "Password", "it's"},
        {"the other quote inside quotes", "Password=\"it's\"", "Password", "it's"},
        {"empty pairs are skipped", ";;Data Source=S;;", "Data Source", "S"},
        {"the last of repeated keys wins", "Data Source=A;Data Source=B", "Data Source", "B"},
        {"an empty value", "Data Source=", "Data Source", ""},
        {"a missing key", "Data Source=A", "Initial Catalog", QString()},
    };
    // The value is compared and so is its nullness, since a null QString equals an empty one: a
    // missing key must give null and an empty value an empty text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString value = ConnectionString::parse(c.text).value(c.key);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(value.isNull(), c.expected.isNull());
    }
}

TEST(ConnectionStringTest, RefusesMalformedTextWithoutRepeatingIt)
{
    // A key with no '=', an empty key, an unclosed quote and text after a closing quote; the third
    // would carry the word secret into any message that repeated its input.
    for (const QString& text : {QStringLiteral("Data Source"), QStringLiteral("=x"),
                               QStringLiteral("Password='secret;Data Source=x"), QStringLiteral("Password='a'b")}) {
        SCOPED_TRACE(text.toStdString());
        try {
            ConnectionString::parse(text);
            ADD_FAILURE() << "accepted";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), ErrorNumber::Fail);
            EXPECT_FALSE(failure.description().contains(QLatin1String("secret")));
        }
    }
}

} // namespace
} // namespace talvo::db
