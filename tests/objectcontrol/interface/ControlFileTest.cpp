/*
 * Registers the built object-control file, then checks that a host can create the control from
 * MarroTVC's prog ID and reach its _TalvoObjectControl interface with both counters at zero.
 * Registration must succeed and report exactly that one prog ID before creation is tried.
 */
#include "objectcontrol/interface/MarroTVC.h"
#include "platform/controls/ControlLoader.h"
#include "platform/controls/ControlRegistration.h"
#include "tests/support/TestFolder.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace talvo::objectcontrol::test {
namespace {

TEST(ControlFileTest, HostCreatesTheControlByItsProgIdAndReachesItsInterface)
{
    talvo::test::TestFolder folder; // the registry of this test
    const auto registration = platform::ControlRegistration::registerFile(QStringLiteral(OBJECT_CONTROL_FILE));
    ASSERT_EQ(registration.outcome, platform::ControlRegistration::Outcome::Succeeded);
    EXPECT_EQ(registration.progIds, QStringList{MarroTVC::progId});

    std::unique_ptr<QObject> control(platform::ControlLoader::create(MarroTVC::progId, nullptr));
    // qobject_cast yields null if the created object lacks the interface, and the ASSERT then
    // stops the test before any counter is read.
    auto* wizards = qobject_cast<MarroTVC::_TalvoObjectControl*>(control.get());
    ASSERT_NE(wizards, nullptr);
    EXPECT_EQ(wizards->objectsProcessed(), 0);
    EXPECT_EQ(wizards->FailedCount(), 0);
}

} // namespace
} // namespace talvo::objectcontrol::test
