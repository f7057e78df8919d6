/*
 * Tests the status window. It is created hidden on first use, with its designed twip layout and
 * placeholder text. It is shown without owner or modality. Events are pumped once for each show or
 * hide. The pointer turns to the wait cursor on mouse movement, and the text follows the language
 * set on the import control. frmStatus is a single instance made by instance(), and loaded()
 * reports whether it exists. The fixture's destructor clears the event-pump hook and unloads the
 * form, so each test starts with no loaded window.
 */
#include "importcontrol/control/frmStatus.h"

#include "common/localize/Localize.h"
#include "importcontrol/control/adImport.h"
#include "platform/EventPump.h"
#include "platform/Twips.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace talvo::importcontrol::test {
namespace {

class frmStatusTest : public ::testing::Test {
protected:
    ~frmStatusTest() override
    {
        platform::EventPump::setHook({});
        frmStatus::unload();
    }
};

TEST_F(frmStatusTest, IsMadeHiddenAsDesignedWithItsPlaceholderText)
{
    EXPECT_EQ(frmStatus::loaded(), nullptr);
    frmStatus& form = frmStatus::instance();
    EXPECT_EQ(frmStatus::loaded(), &form);
    EXPECT_FALSE(form.isVisible());

    // The layout is given in twips and converted through the form itself, so the expected pixels
    // follow the form's own resolution.
    const auto pixels = [&](int twips) { return platform::twipsToPixels(twips, form); };
    EXPECT_EQ(form.size(), QSize(pixels(7380), pixels(1635)));
    // Each control's twip rectangle is relative to its parent widget. For example, lblStatus sits
    // at 240,300 inside frameStatus, not inside the form.
    const struct {
        QWidget* control;
        QWidget* within;
        QRect twips;
    } placements[] = {
        {form.frameStatus, &form, {150, 60, 7080, 1530}},
        {form.lblStatus, form.frameStatus, {240, 300, 6195, 435}},
        {form.progressBar, form.frameStatus, {180, 900, 6795, 375}},
        {form.animationSync, form.frameStatus, {1620, 780, 4155, 675}},
    };
    for (const auto& placement : placements) {
        SCOPED_TRACE(placement.control->objectName().toStdString());
        EXPECT_EQ(placement.control->parentWidget(), placement.within);
        const QRect& twips = placement.twips;
        EXPECT_EQ(placement.control->geometry(),
                  QRect(pixels(twips.left()), pixels(twips.top()), pixels(twips.width()), pixels(twips.height())));
    }
    // The animation starts hidden within the form, independent of whether the form itself is
    // shown.
    EXPECT_FALSE(form.animationSync->isVisibleTo(&form));
    EXPECT_EQ(form.lblStatus->text(), QStringLiteral("This is where your status text will display..."));
}

TEST_F(frmStatusTest, ShowsItsStatusWithoutAnOwnerAndHidesAgain)
{
    int pumped = 0;
    // The hook counts event pumps: displayStatus pumps once, giving 1, and hideStatus pumps once
    // more, giving 2.
    platform::EventPump::setHook([&] { ++pumped; });
    frmStatus& form = frmStatus::instance();
    // The progress bar is hidden first, so the check below shows that displayStatus makes it
    // visible again.
    form.progressBar->hide();

    form.setStatus(QStringLiteral("Synchronising the directory..."));
    form.displayStatus();

    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(form.parentWidget(), nullptr);
    EXPECT_TRUE(form.progressBar->isVisible());
    EXPECT_EQ(form.lblStatus->text(), QStringLiteral("Synchronising the directory..."));
    EXPECT_EQ(pumped, 1);

    form.hideStatus();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(pumped, 2);
}

TEST_F(frmStatusTest, ThePointerTurnsToTheHourglassWhenItMovesOverTheWindow)
{
    frmStatus& form = frmStatus::instance();
    form.displayStatus();
    EXPECT_NE(form.cursor().shape(), Qt::WaitCursor);

    // A synthetic move at local point (4,4), with the matching global position, is sent straight
    // to the form, so no real pointer is needed.
    QMouseEvent move(QEvent::MouseMove, QPointF(4, 4), form.mapToGlobal(QPointF(4, 4)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &move);

    EXPECT_EQ(form.cursor().shape(), Qt::WaitCursor);
}

TEST_F(frmStatusTest, TheControlsLanguageReachesTheLoadedWindow)
{
    frmStatus& form = frmStatus::instance();
    form.setStatus(QStringLiteral("a status of the last run"));
    adImport control;

    // Setting the language on a new adImport reaches the already loaded form and replaces its
    // status text with string 1039.
    control.setLanguage(nLanguageId());

    EXPECT_EQ(form.lblStatus->text(), myLoadString(1039));
}

} // namespace
} // namespace talvo::importcontrol::test
