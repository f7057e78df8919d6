/*
 * Builds the two page frames in code. SidePanelBody sets a gradient panel beside a white column
 * with a heading, a body and a stretching layout for more widgets; HeaderBand sets a title and an
 * indented description beside a square gradient picture on a white band. The free helpers give
 * wrapped plain-text labels, a read-only wrapping summary box, an update that skips unchanged
 * text, and a white background; each widget they create has the given parent.
 */
#include "objectcontrol/wizard/PagePanels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace talvo::objectcontrol {
namespace {

// The wizard's emblem: a blue gradient, as tall as the panel or the band.
QLabel* picture(QWidget* parent, const char* objectName, const char* gradient)
{
    // The label shows no text; its style sheet paints the gradient over whatever size the layout
    // gives it.
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setStyleSheet(QLatin1String(gradient));
    return label;
}

QFont boldFont(const QFont& base, int pointSize)
{
    QFont font = base;
    font.setBold(true);
    // A point size of zero or less keeps the base font's size, as HeaderBand's title does.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

} // namespace

QLabel* plainTextLabel(QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    // PlainText keeps a text holding markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPlainTextEdit* summaryLinesBox(QWidget* parent, const char* objectName)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A tab is four spaces wide in the box's font: with a 7-pixel space, 4 × 7 = 28 pixels.
    box->setTabStopDistance(4 * box->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    return box;
}

void showPlainText(QPlainTextEdit& box, const QString& text)
{
    // setPlainText resets the box's cursor and scroll position, so an unchanged text is not set
    // again.
    if (box.toPlainText() != text)
        box.setPlainText(text);
}

void paintWhite(QWidget& widget)
{
    // Without autoFillBackground, the palette's Window colour would not be painted behind the
    // widget.
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget.setPalette(palette);
}

SidePanelBody::SidePanelBody(QWidget* parent) : QWidget(parent)
{
    paintWhite(*this);
    QLabel* panel = picture(this, "picPanel",
                            "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1c4587, stop:1 #6fa8dc);");
    // The panel keeps 150 pixels; the text column takes the remaining width through its stretch of
    // 1.
    panel->setFixedWidth(150);
    m_heading = plainTextLabel(this, "lblWelcome");
    m_heading->setFont(boldFont(m_heading->font(), 12));
    m_body = plainTextLabel(this, "lblBody");
    // m_below is added with a stretch of 1, so it takes the leftover height and keeps the heading
    // and the body at the top.
    m_below = new QVBoxLayout;

    auto* text = new QVBoxLayout;
    text->setContentsMargins(12, 12, 12, 12);
    text->setSpacing(12);
    text->addWidget(m_heading);
    text->addWidget(m_body);
    text->addLayout(m_below, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addLayout(text, 1);
}

HeaderBand::HeaderBand(QWidget* parent) : QWidget(parent)
{
    paintWhite(*this);
    m_title = plainTextLabel(this, "lblTitle");
    m_title->setFont(boldFont(m_title->font(), 0));
    m_description = plainTextLabel(this, "lblDescription");
    // The description is indented 18 pixels from the title.
    m_description->setContentsMargins(18, 0, 0, 0);
    QLabel* graphic = picture(this, "picGraphic",
                              "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1c4587, stop:1 #6fa8dc);");
    graphic->setFixedSize(48, 48);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(m_title);
    text->addWidget(m_description, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(text, 1);
    // The picture stays at the top when the band grows taller than its 48 pixels.
    layout->addWidget(graphic, 0, Qt::AlignTop);
}

void HeaderBand::setTexts(const QString& title, const QString& description)
{
    m_title->setText(title);
    m_description->setText(description);
}

} // namespace talvo::objectcontrol
