/*
 * Tests ControlRegistration and ControlLoader against the Registry. Registering a control file
 * writes a key under ClassesRoot for each ProgID the file serves, with the ProgID as its default
 * value, and an InprocServer subkey whose default value is the file path. ControlLoader::create
 * follows that entry to load the control. The tests cover creation and removal, refusal of files
 * that are no controls, failures when a registered file cannot serve its ProgID, two files
 * claiming one ProgID, and a registry that cannot be written.
 */
#include "platform/Failure.h"
#include "platform/Registry.h"
#include "platform/controls/ControlLoader.h"
#include "platform/controls/ControlRegistration.h"
#include "tests/platform/controls/TestControlFile.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QLibraryInfo>
#include <QWidget>

#include <gtest/gtest.h>

namespace talvo::platform {
namespace {

using test::copyOfTestControl;
using test::testProgId;
using Outcome = ControlRegistration::Outcome;

// The subkey whose default value names the file that serves the ProgID.
const QString serverKey = testProgId + QStringLiteral("\\InprocServer");

// The failure that creating the control throws; a failure numbered 0 when it throws none.
Failure failureCreating(const QString& progId)
{
    try {
        // Anything created is deleted at once, so a successful creation leaves nothing behind.
        delete ControlLoader::create(progId, nullptr);
    } catch (const Failure& failure) {
        return failure;
    }
    return Failure(0, QStringLiteral("created"));
}

class ControlRegistrationTest : public ::testing::Test {
protected:
    talvo::test::TestFolder folder;
};

TEST_F(ControlRegistrationTest, RegisteredControlIsCreatedByProgIdUntilItIsUnregistered)
{
    const QString control = copyOfTestControl(folder, QStringLiteral("TestControl"));
    const ControlRegistration::Result registered = ControlRegistration::registerFile(control);
    ASSERT_EQ(registered.outcome, Outcome::Succeeded);
    EXPECT_EQ(registered.progIds, QStringList{testProgId});
    // The ProgID key's default value is the ProgID itself, and the server key holds the copied
    // file's path.
    EXPECT_EQ(Registry::readValue(Hive::ClassesRoot, testProgId, QString()), RegistryValue::text(testProgId));
    EXPECT_EQ(Registry::readValue(Hive::ClassesRoot, serverKey, QString()), RegistryValue::text(control));

    QWidget host;
    QObject* greeter = ControlLoader::create(testProgId, &host);
    ASSERT_NE(greeter, nullptr);
    // The created control is parented to the widget passed in.
    EXPECT_EQ(greeter->parent(), &host);
    EXPECT_EQ(greeter->property("greeting").toString(), QStringLiteral("hello"));
    greeter->setProperty("greeting", QStringLiteral("good day"));
    EXPECT_EQ(greeter->property("greeting").toString(), QStringLiteral("good day"));

    EXPECT_EQ(ControlRegistration::unregisterFile(control).outcome, Outcome::Succeeded);
    EXPECT_FALSE(Registry::keyExists(Hive::ClassesRoot, testProgId));
    const Failure failure = failureCreating(testProgId);
    // Once unregistered, the ProgID is unknown: invalidClassString, with a description naming it.
    EXPECT_EQ(failure.number(), ControlLoader::invalidClassString);
    EXPECT_TRUE(failure.description().contains(testProgId)) << failure.description().toStdString();
}

// A missing file or a folder cannot be read, while a text file or a plugin of another interface is
// read but refused. Unregistering gives the same outcome, and the root gains no subkeys in any
// case.
TEST_F(ControlRegistrationTest, FilesThatAreNoControlsAreRefusedAndLeaveTheRegistryAlone)
{
    // Qt's offscreen platform plugin: a real loadable library that is not a control.
    const QString foreignPlugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so");
    ASSERT_TRUE(QFileInfo::exists(foreignPlugin));
    const struct {
        const char* name;
        QString filePath;
        Outcome outcome;
    } cases[] = {
        {"missing file", folder.filePath(QStringLiteral("missing.so")), Outcome::CannotRead},
        {"folder", folder.path(), Outcome::CannotRead},
        {"text file", folder.write(QStringLiteral("notes.so"), "not a library"), Outcome::NotAControl},
        {"plugin of another interface", foreignPlugin, Outcome::NotAControl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ControlRegistration::registerFile(c.filePath).outcome, c.outcome);
        EXPECT_EQ(ControlRegistration::unregisterFile(c.filePath).outcome, c.outcome);
        EXPECT_TRUE(Registry::subKeyNames(Hive::ClassesRoot, QString()).isEmpty());
    }
}

// Each ProgID's server entry is written by hand. Every case yields classNotRegistered, naming both
// the ProgID and the file, unlike the invalidClassString given when the ProgID key is absent.
TEST_F(ControlRegistrationTest, RegisteredFileThatCannotServeTheProgIdIsClassNotRegistered)
{
    const QString vanished = copyOfTestControl(folder, QStringLiteral("Vanished"));
    const QString control = copyOfTestControl(folder, QStringLiteral("TestControl"));
    const struct {
        const char* name;
        QString progId;
        QString filePath;
    } cases[] = {
        {"file removed after registration", testProgId, vanished},
        {"file that is no control", testProgId, folder.write(QStringLiteral("notes.so"), "not a library")},
        {"control without that ProgID", QStringLiteral("TalvoTest.Other"), control},
    };
    // Registered and then deleted, so its entry points at a file that is gone.
    ASSERT_EQ(ControlRegistration::registerFile(vanished).outcome, Outcome::Succeeded);
    ASSERT_TRUE(QFile::remove(vanished));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = c.progId + QStringLiteral("\\InprocServer");
        ASSERT_TRUE(Registry::createKey(Hive::ClassesRoot, key));
        ASSERT_TRUE(Registry::writeValue(Hive::ClassesRoot, key, QString(), RegistryValue::text(c.filePath)));

        const Failure failure = failureCreating(c.progId);
        EXPECT_EQ(failure.number(), ControlLoader::classNotRegistered);
        EXPECT_TRUE(failure.description().contains(c.progId)) << failure.description().toStdString();
        EXPECT_TRUE(failure.description().contains(c.filePath)) << failure.description().toStdString();
    }
}

// Unregistering the first file leaves the ProgID with the second, which took it over. Only
// unregistering the second removes it.
TEST_F(ControlRegistrationTest, UnregisteringLeavesAProgIdThatAnotherFileTookOver)
{
    const QString first = copyOfTestControl(folder, QStringLiteral("First"));
    const QString second = copyOfTestControl(folder, QStringLiteral("Second"));
    ASSERT_EQ(ControlRegistration::registerFile(first).outcome, Outcome::Succeeded);
    ASSERT_EQ(ControlRegistration::registerFile(second).outcome, Outcome::Succeeded);

    EXPECT_EQ(ControlRegistration::unregisterFile(first).outcome, Outcome::Succeeded);
    EXPECT_EQ(ControlRegistration::registeredFile(testProgId), second);

    EXPECT_EQ(ControlRegistration::unregisterFile(second).outcome, Outcome::Succeeded);
    EXPECT_EQ(ControlRegistration::registeredFile(testProgId), std::nullopt);
}

TEST_F(ControlRegistrationTest, RegistryThatCannotBeWrittenIsReported)
{
    const QString control = copyOfTestControl(folder, QStringLiteral("TestControl"));
    // A registry root below a plain file can never be created.
    const QString blocker = folder.write(QStringLiteral("blocker"), {});
    // The registry root is placed under a plain file, so its folder can never be made.
    qputenv("TALVO_REGISTRY_ROOT", QDir(blocker).filePath(QStringLiteral("registry")).toLocal8Bit());

    const ControlRegistration::Result result = ControlRegistration::registerFile(control);
    EXPECT_EQ(result.outcome, Outcome::RegistryNotWritable);
    // The ProgIDs found in the file are still reported when writing fails.
    EXPECT_EQ(result.progIds, QStringList{testProgId});
}

} // namespace
} // namespace talvo::platform
