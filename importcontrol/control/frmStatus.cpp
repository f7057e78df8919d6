/*
 * Keeps one ownerless status dialog for the whole control behind a static QPointer. instance()
 * builds it hidden on first use, and loaded() returns it without building one. unload() deletes
 * it, after which the pointer reads null and the next instance() builds a fresh window. The
 * constructor lays the controls out from twip rectangles and loads the placeholder text. Callers
 * then set the text and show or hide the window, and each show or hide is followed by an event
 * pump.
 */
#include "importcontrol/control/frmStatus.h"

#include "common/localize/Localize.h"
#include "platform/EventPump.h"
#include "platform/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace talvo::importcontrol {
namespace {

constexpr int statusPlaceholderText = 1039;

QPointer<frmStatus>& loadedWindow()
{
    // A QPointer clears itself when the window is destroyed, by unload() or in any other way, so
    // loaded() gives null afterwards instead of a dangling pointer.
    static QPointer<frmStatus> window;
    return window;
}

// A rectangle of the designed layout, in twips.
struct Placement {
    int left;
    int top;
    int width;
    int height;
};

void place(QWidget& control, const Placement& twips)
{
    // Each length is converted against the control itself. At 96 dpi, the frame's left of 150
    // twips (150/1440 inch) comes to 10 pixels.
    const auto pixels = [&](int length) { return platform::twipsToPixels(length, control); };
    control.setGeometry(pixels(twips.left), pixels(twips.top), pixels(twips.width), pixels(twips.height));
}

} // namespace

frmStatus& frmStatus::instance()
{
    if (!loadedWindow())
        loadedWindow() = new frmStatus();
    return *loadedWindow();
}

frmStatus* frmStatus::loaded()
{
    return loadedWindow();
}

void frmStatus::unload()
{
    // Deleting a null pointer does nothing, so a second unload has no effect.
    delete loadedWindow();
}

// The window has no parent, so it lives until unload(). CustomizeWindowHint with only
// WindowTitleHint leaves a title bar without the usual buttons.
frmStatus::frmStatus()
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      frameStatus(new QGroupBox(this)),
      lblStatus(new QLabel(frameStatus)),
      progressBar(new QProgressBar(frameStatus)),
      animationSync(new QLabel(frameStatus))
{
    setObjectName(QStringLiteral("frmStatus"));
    frameStatus->setObjectName(QStringLiteral("frameStatus"));
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    progressBar->setObjectName(QStringLiteral("progressBar"));
    animationSync->setObjectName(QStringLiteral("animationSync"));

    // The window as it was designed, in twips; the frame holds the other three.
    setFixedSize(platform::twipsToPixels(7380, *this), platform::twipsToPixels(1635, *this));
    place(*frameStatus, {150, 60, 7080, 1530});
    // The label, bar and animation are children of the frame, so their rectangles count from the
    // frame's corner, not the window's.
    place(*lblStatus, {240, 300, 6195, 435});
    place(*progressBar, {180, 900, 6795, 375});
    place(*animationSync, {1620, 780, 4155, 675});
    lblStatus->setWordWrap(true);
    animationSync->hide();
    // Without mouse tracking, mouseMoveEvent would only arrive while a button is held, and the
    // cursor would not change.
    setMouseTracking(true);

    setFormFonts(this);
    frmStatus_Auto_Init();
}

void frmStatus::frmStatus_Auto_Init()
{
    lblStatus->setText(myLoadString(statusPlaceholderText));
}

void frmStatus::setStatus(const QString& text)
{
    lblStatus->setText(text);
}

void frmStatus::displayStatus()
{
    progressBar->setVisible(true);
    show();
    // The event pump runs right after showing, so the window appears while the caller goes on with
    // its work.
    platform::EventPump::pump();
}

void frmStatus::hideStatus()
{
    hide();
    platform::EventPump::pump();
}

void frmStatus::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(Qt::WaitCursor);
    QDialog::mouseMoveEvent(event);
}

} // namespace talvo::importcontrol
