/*
 * Checks adImport's property persistence: WriteProperties keeps only the values that differ from
 * their defaults, and ReadProperties restores them or rejects a value of the wrong kind with a
 * Failure. The fixture gives the control a container with a font of its own. It also saves the
 * global log level, which one property can change, and restores it after each test.
 */
#include "importcontrol/control/adImport.h"

#include "common/localize/Localize.h"
#include "common/log/classLog.h"
#include "platform/Failure.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace talvo::importcontrol::test {
namespace {

using platform::PropertyBag;

// The control on a container, as a host that keeps its properties places it.
class ControlPropertiesTest : public ::testing::Test {
protected:
    // Serif 13 differs from a default font, so taking the container's font can be told apart from
    // keeping a default.
    ControlPropertiesTest() { container.setFont(QFont(QStringLiteral("Serif"), 13)); }
    ~ControlPropertiesTest() override { oLog().nLogLevel = logLevel; }

    // Saved before any test changes it and put back by the destructor.
    const int logLevel = oLog().nLogLevel;
    QWidget container;
};

TEST_F(ControlPropertiesTest, WhatOneInstanceWritesAnotherReadsBack)
{
    adImport first(&container);
    first.InitProperties();
    first.BackColor(QColor(Qt::darkCyan));
    first.ForeColor(0x00FF00);
    first.Enabled(false);
    first.Font(QFont(QStringLiteral("Monospace"), 9));
    first.BackStyle(0);
    first.BorderStyle(1);
    first.setLoggingLevel(1);
    // The language is written even though it is the current one.
    first.setLanguage(nLanguageId());
    PropertyBag bag;
    first.WriteProperties(bag);
    // Every one of the eight properties was moved off its default, so all of them are kept.
    EXPECT_EQ(bag.values().keys(),
              (QStringList{"BackColor", "BackStyle", "BorderStyle", "Enabled", "Font", "ForeColor", "setLanguage",
                           "setLoggingLevel"}));

    adImport second(&container);
    second.ReadProperties(bag);

    EXPECT_EQ(second.BackColor(), QColor(Qt::darkCyan));
    EXPECT_EQ(second.ForeColor(), 0x00FF00);
    EXPECT_FALSE(second.Enabled());
    EXPECT_EQ(second.Font(), QFont(QStringLiteral("Monospace"), 9));
    EXPECT_EQ(second.BackStyle(), 0);
    EXPECT_EQ(second.BorderStyle(), 1);
    EXPECT_EQ(second.setLoggingLevel(), 1);
    PropertyBag again;
    second.WriteProperties(again);
    // Reading and then writing again gives the same bag, so the round trip loses nothing.
    EXPECT_EQ(again.values(), bag.values());
}

TEST_F(ControlPropertiesTest, ANewInstanceTakesTheContainersFontAndKeepsNothingAtItsDefault)
{
    adImport control(&container);
    control.InitProperties();
    EXPECT_EQ(control.Font(), container.font());

    PropertyBag bag;
    control.WriteProperties(bag);
    // The new instance's font is the container's, which counts as its default, so nothing at all
    // is written.
    EXPECT_TRUE(bag.values().isEmpty());

    // What a bag does not keep is read as its default.
    adImport restored(&container);
    restored.ReadProperties(bag);
    EXPECT_TRUE(restored.Enabled());
    EXPECT_EQ(restored.BackStyle(), 1);
    EXPECT_EQ(restored.BorderStyle(), 0);
    EXPECT_EQ(restored.Font(), container.font());
}

TEST_F(ControlPropertiesTest, ReadingKeepsTheLogLevelAndTheLanguageAsTheyAre)
{
    adImport control(&container);
    oLog().nLogLevel = 2;
    const int language = nLanguageId();

    // Both values are taken into the properties but not applied: the log level stays 2 and the
    // language is unchanged.
    control.ReadProperties(PropertyBag({{QStringLiteral("setLoggingLevel"), 1}, {QStringLiteral("setLanguage"), 1031}}));

    EXPECT_EQ(oLog().nLogLevel, 2);
    EXPECT_EQ(nLanguageId(), language);
    EXPECT_EQ(control.setLoggingLevel(), 1);
    // Putting the property at run time sets the log's level.
    control.setLoggingLevel(1);
    EXPECT_EQ(oLog().nLogLevel, 1);
}

TEST_F(ControlPropertiesTest, AValueThatIsNoValueOfItsPropertyGoesBackToTheContainer)
{
    // Each value is of the wrong kind for its property. BorderStyle's 70000 is the exception: it
    // is a number, and it is expected to give 6 rather than 13.
    const struct {
        const char* name;
        QVariant value;
        int number;
    } cases[] = {
        {"Enabled", QStringLiteral("maybe"), 13},
        {"BackStyle", QStringLiteral("opaque"), 13},
        {"BorderStyle", 70000, 6},
        {"BackColor", QStringLiteral("no colour"), 13},
        {"Font", 12, 13},
    };
    adImport control(&container);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Each case reads a bag that holds only that property, and the Failure must escape
            // ReadProperties.
            control.ReadProperties(PropertyBag({{QLatin1String(c.name), c.value}}));
            ADD_FAILURE() << "the value was taken";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), c.number);
        }
    }
}

} // namespace
} // namespace talvo::importcontrol::test
