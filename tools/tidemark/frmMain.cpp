/*
 * Builds the progress window in code: a fixed-size tool dialog holding one progress bar and a
 * drawn icon. Its repeating timer calls the tick callback given by the caller. The timer starts in
 * the constructor but fires only once the caller runs the dialog's event loop.
 */
#include "tools/tidemark/frmMain.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>

namespace talvo::tidemark {
namespace {

// A rising tide under a mark, drawn at the size asked for.
QPixmap iconPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture is laid out on a 16-unit grid scaled to the size: a 16-pixel icon uses 1-pixel
    // units, a 32-pixel icon 2-pixel units.
    const qreal unit = size / 16.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x5f, 0x9f));
    painter.drawRect(QRectF(0, 9 * unit, 16 * unit, 7 * unit));
    painter.setBrush(QColor(0xf0, 0xa0, 0x20));
    painter.drawRect(QRectF(7 * unit, 1 * unit, 2 * unit, 8 * unit));
    painter.drawRect(QRectF(4 * unit, 1 * unit, 8 * unit, 2 * unit));
    return picture;
}

} // namespace

frmMain::frmMain(std::function<void()> timerTick, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ProgressBar1(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Performing Tidemark"));
    QIcon icon;
    // Both sizes are added so Qt can pick the one that fits without scaling.
    icon.addPixmap(iconPicture(16));
    icon.addPixmap(iconPicture(32));
    setWindowIcon(icon);
    // The bar spans x 4 to 465 and y 4 to 21, inside the 466 by 24 window.
    setFixedSize(466, 24);

    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(4, 4, 461, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, std::move(timerTick));
    Timer1.start();
}

} // namespace talvo::tidemark
