/*
 * Builds the about box, keeps one instance behind a guarded pointer, and serves it both as the
 * start-up splash and as the modal About dialog. The constructor lays out the controls, then runs
 * fonts, captions, language set-up and language-menu filling as separate load steps, so a Failure
 * in one is reported and the rest still run. Choosing a menu entry passes its tag, read as a
 * number, to switchLanguage. OK only hides the box, while the title-bar close destroys it through
 * WA_DeleteOnClose.
 */
#include "rostavia/mainwindow/frmAbout.h"

#include "common/localize/Localize.h"
#include "platform/Failure.h"
#include "platform/MessageBoxService.h"
#include "rostavia/mainwindow/AboutBox.h"
#include "rostavia/mainwindow/AboutLanguageSwitch.h"

#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace talvo::rostavia {
namespace {

// Caption numbers passed to myLoadString; the same one names both the window and the product
// label.
constexpr int programName = 1043;
constexpr int okCaption = 1057;
constexpr int changeLanguageCaption = 1026;
constexpr int versionTitle = 1103;
constexpr int selectLanguageCaption = 1065;

QPointer<frmAbout>& loadedBox()
{
    // QPointer clears itself when the box is deleted on close, so aboutBox then makes a new box
    // instead of handing out a dangling reference.
    static QPointer<frmAbout> box;
    return box;
}

QString linkText(const QString& caption)
{
    // The caption is HTML-escaped, so an & or < in a translation does not break the rich text; the
    // href is never read, because any activation of the link pops the language menu.
    return QStringLiteral("<a href=\"language\" style=\"color:#0000ff; text-decoration:underline\">%1</a>")
        .arg(caption.toHtmlEscaped());
}

} // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    buildControls();
    loadStep([](frmAbout* box) { setFormFonts(box); });
    loadStep(&frmAbout::frmAbout_ControlInit);
    loadStep([](frmAbout*) { InitalizeLanguages(); });
    // The menu is filled only after InitalizeLanguages has run in the step before.
    loadStep(&frmAbout::fillLanguageMenu);
}

void frmAbout::frmAbout_ControlInit()
{
    setWindowTitle(myLoadString(programName));
    lblProductName->setText(myLoadString(programName));
    cmdOK->setText(myLoadString(okCaption));
    lblChangeLanguage->setText(linkText(myLoadString(changeLanguageCaption)));
    lblVersionTitle->setText(myLoadString(versionTitle));
    m_languageMenu->setTitle(myLoadString(selectLanguageCaption));
    lblVersion->setText(aboutVersionText(Module::version()));
    // This runs again on each language switch, so the link is rebuilt with the new caption and
    // every child widget, the language menu included, loses any tooltip.
    for (QWidget* control : findChildren<QWidget*>())
        control->setToolTip(QString());
}

void frmAbout::setOkVisible(bool visible)
{
    cmdOK->setVisible(visible);
}

void frmAbout::buildControls()
{
    lblProductName = new QLabel(this);
    QFont nameFont = lblProductName->font();
    // For example, a 9-point default font becomes 16.2 points.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.8);
    nameFont.setBold(true);
    lblProductName->setFont(nameFont);
    lblVersionTitle = new QLabel(this);
    QFont titleFont = lblVersionTitle->font();
    titleFont.setBold(true);
    lblVersionTitle->setFont(titleFont);
    lblVersion = new QLabel(this);
    lblChangeLanguage = new QLabel(this);
    lblChangeLanguage->setTextFormat(Qt::RichText);
    lblChangeLanguage->setCursor(Qt::PointingHandCursor);
    cmdOK = new QPushButton(this);
    cmdOK->setDefault(true);
    m_languageMenu = new QMenu(this);

    // Named as the controls are known, so that tests find them.
    const std::pair<QObject*, const char*> names[] = {
        {lblProductName, "lblProductName"}, {lblVersionTitle, "lblVersionTitle"},
        {lblVersion, "lblVersion"},         {lblChangeLanguage, "lblChangeLanguage"},
        {cmdOK, "cmdOK"},                   {m_languageMenu, "mnuSelectLanguage"}};
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(24, 20, 16, 16);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(10);
    layout->addWidget(lblProductName, 0, 0, 1, 3);
    layout->addWidget(lblVersionTitle, 1, 1, Qt::AlignRight);
    layout->addWidget(lblVersion, 1, 2);
    layout->addWidget(lblChangeLanguage, 2, 0, Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(cmdOK, 2, 2, Qt::AlignRight | Qt::AlignBottom);
    layout->setColumnStretch(0, 1);
    layout->setColumnMinimumWidth(0, 180);
    layout->setRowMinimumHeight(2, 48);
    // SetFixedSize pins the dialog to the layout's size hint, so the user cannot resize it and it
    // follows the caption lengths after a language change.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &QWidget::hide);
    // The menu opens at the mouse pointer, not under the label.
    connect(lblChangeLanguage, &QLabel::linkActivated, this, [this] { m_languageMenu->popup(QCursor::pos()); });
}

void frmAbout::fillLanguageMenu()
{
    // Cleared first, so a second fill does not leave the old entries beside the new ones.
    m_languageMenu->clear();
    for (const LanguageMenuItem& item : languageMenuItems(strAvailableLanguages())) {
        QAction* action = m_languageMenu->addAction(item.caption);
        action->setObjectName(QStringLiteral("mnuLanguageList"));
        action->setData(item.tag);
        // The tag is captured by value, so each action keeps its own tag after the loop moves on.
        connect(action, &QAction::triggered, this, [this, tag = item.tag] { chooseLanguage(tag); });
    }
}

void frmAbout::chooseLanguage(const QString& tag)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A tag that is not a number reaches switchLanguage as 0.
    switchLanguage(tag.toInt());
    QGuiApplication::restoreOverrideCursor();
}

void frmAbout::loadStep(const std::function<void(frmAbout*)>& step)
{
    // Only Failure is caught; any other exception leaves the constructor.
    try {
        step(this);
    } catch (const Failure& failure) {
        platform::MessageBoxRequest request;
        // The report has an OK button only and is parented to the box.
        request.text = QStringLiteral("Error in FormLoad routine:") + failure.description();
        request.title = QGuiApplication::applicationDisplayName();
        request.buttons = platform::MessageButtons::Ok;
        request.parent = this;
        platform::MessageBoxService::ask(request);
    }
}

frmAbout& aboutBox()
{
    QPointer<frmAbout>& box = loadedBox();
    if (!box)
        box = new frmAbout;
    return *box;
}

void showAboutBoxAsSplash()
{
    frmAbout& box = aboutBox();
    box.setOkVisible(false);
    box.show();
}

void endAboutBoxSplash()
{
    // If the box was closed during the splash, aboutBox makes a fresh one here only to hide it
    // with OK visible.
    frmAbout& box = aboutBox();
    box.setOkVisible(true);
    box.hide();
}

void showAboutBoxModal()
{
    // exec returns once OK hides the box or the title-bar close destroys it.
    aboutBox().exec();
}

} // namespace talvo::rostavia
