/*
 * Runs a three-state wizard with real windows through showWizardModally, while ModalScript answers
 * each modal window in turn with the next scripted step. frmTestPage is a page window with only
 * the frame's buttons. The fixture's list is frmFirst, then frmSecond marked as the boundary, then
 * frmThird on the destination side. The tests check the order windows appear in, where they are
 * placed, that none stay open after the run ends, and that the close box cancels a run.
 */
#include "objectcontrol/wizard/WizardPresenter.h"
#include "tests/objectcontrol/wizard/ModalScript.h"
#include "tests/objectcontrol/wizard/TestPages.h"
#include "tests/objectcontrol/wizard/WizardFixture.h"

#include <QPushButton>

namespace talvo::objectcontrol::test {

// The window of a page without controls of its own.
class frmTestPage : public WizardPageDialog {
    Q_OBJECT
public:
    using Logic = RecordingPage;
    explicit frmTestPage(RecordingPage& page) : WizardPageDialog(page) { completeLoad(); }
    // Invokable by name through Qt's meta-object system; it sets only the frame's captions.
    Q_INVOKABLE void frmTestPage_Auto_Init() { setFrameCaptions(); }
};

namespace {

// Clicks the push button with that object name, so the window's own click handling runs as it
// would for a user.
void press(WizardPageDialog& window, const char* button)
{
    window.findChild<QPushButton*>(QLatin1String(button))->click();
}

class WizardWindowsTest : public WizardFixture {
protected:
    WizardWindowsTest()
    {
        PageList& pages = run.pages();
        pages.addState(first, WizardSide::Source);
        pages.addState(makePage<frmTestPage>(run, QStringLiteral("frmSecond")), WizardSide::Source,
                       StateMark::Boundary);
        pages.addState(makePage<frmTestPage>(run, QStringLiteral("frmThird")), WizardSide::Destination);
    }

    // Declared before first, so the run exists when makePage builds the first page from it.
    WizardRun run{MarroTVC::actionDelete, false};
    std::shared_ptr<RecordingPage> first = makePage<frmTestPage>(run, QStringLiteral("frmFirst"));
};

// The first window is placed by hand, and the second is moved to 0,0 before Next, yet every window
// noted shows at the first one's place. Next from the third page ends the run, so the fifth step
// notes nothing and four windows are seen. Back from frmThird shows frmSecond again. Afterwards no
// wizard window remains among the top-level widgets.
TEST_F(WizardWindowsTest, PagesFollowEachOtherInTheFirstPagesPlaceUntilTheRunEnds)
{
    const QRect placed(40, 50, 610, 430);
    QStringList seen;
    QList<QRect> places;
    const auto note = [&](WizardPageDialog& window) {
        seen.append(window.objectName() + QLatin1Char(' ') + window.findChild<QPushButton*>("cmdNext")->text());
        places.append(window.geometry());
    };
    ModalScript script(run.pages(), {
                                        [&](WizardPageDialog& window) {
                                            window.setGeometry(placed);
                                            note(window);
                                            press(window, "cmdNext");
                                        },
                                        [&](WizardPageDialog& window) {
                                            note(window);
                                            window.move(0, 0);
                                            press(window, "cmdNext");
                                        },
                                        [&](WizardPageDialog& window) {
                                            note(window);
                                            press(window, "cmdBack");
                                        },
                                        [&](WizardPageDialog& window) {
                                            note(window);
                                            press(window, "cmdNext");
                                        },
                                        [&](WizardPageDialog& window) { press(window, "cmdNext"); },
                                    });

    showWizardModally(run);

    EXPECT_EQ(script.stepsTaken(), 5);
    EXPECT_EQ(seen, QStringList({"frmFirst &Next >", "frmSecond &Next >", "frmThird &Next >", "frmSecond &Next >"}));
    for (const QRect& place : places)
        EXPECT_EQ(place, placed);
    EXPECT_TRUE(run.pages().hasEnded());
    EXPECT_FALSE(run.cancelled);
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](const QWidget* widget) {
        return qobject_cast<const WizardPageDialog*>(widget) != nullptr;
    }));
}

// Next to frmSecond, then its close box: the run is cancelled and the first page's window has been
// unloaded once.
TEST_F(WizardWindowsTest, TheCloseBoxBeforeTheOperationCancelsTheRun)
{
    ModalScript script(run.pages(), {
                                        [](WizardPageDialog& window) { press(window, "cmdNext"); },
                                        [](WizardPageDialog& window) { window.close(); },
                                    });

    showWizardModally(run);

    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(first->unloads, 1);
}

} // namespace
} // namespace talvo::objectcontrol::test

#include "WizardWindowsTest.moc"
