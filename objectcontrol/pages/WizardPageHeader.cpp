/*
 * Builds the header band: a white frame with black text, holding a bold, wrapped title above an
 * indented description in the left column. A 48-pixel network-drive icon from the application
 * style spans both rows on the right. setTexts only replaces the two labels' texts.
 */
#include "objectcontrol/pages/WizardPageHeader.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace talvo::objectcontrol {

WizardPageHeader::WizardPageHeader(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("shaHeader"));
    // Without this the frame would not paint the white Window colour set below.
    setAutoFillBackground(true);
    QPalette band = palette();
    band.setColor(QPalette::Window, Qt::white);
    band.setColor(QPalette::WindowText, Qt::black);
    setPalette(band);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblTitle->setWordWrap(true);
    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    // Indents the description 12 pixels under the title.
    lblDescription->setContentsMargins(12, 0, 0, 0);
    picGraphic = new QLabel(this);
    picGraphic->setObjectName(QStringLiteral("picGraphic"));
    picGraphic->setPixmap(QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->addWidget(lblTitle, 0, 0);
    layout->addWidget(lblDescription, 1, 0);
    layout->setColumnMinimumWidth(0, 1);
    // Column 0 takes all spare width, so the picture column keeps only the icon's width.
    layout->setColumnStretch(0, 1);
    layout->addWidget(picGraphic, 0, 1, 2, 1, Qt::AlignTop);
}

void WizardPageHeader::setTexts(const QString& title, const QString& description)
{
    lblTitle->setText(title);
    lblDescription->setText(description);
}

} // namespace talvo::objectcontrol
