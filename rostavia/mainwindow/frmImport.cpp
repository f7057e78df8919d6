/*
 * Hosts the import control in a tool window over the main window. The window is sized from the
 * main window's geometry, and each resize keeps the control inside fixed margins.
 * startImportControl hands the control the language and the server. Closing destroys the window
 * together with its control and then calls the refresh callback.
 */
#include "rostavia/mainwindow/frmImport.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "platform/Twips.h"
#include "platform/controls/ControlLoader.h"

#include <QCloseEvent>

namespace talvo::rostavia {
namespace {

const QString formTag = QStringLiteral("[frmImport]");

// Values are in twips, except the share and the point size; twipsToPixels converts them for this
// window.
constexpr double mainWindowShare = 0.8;
constexpr int offsetFromMainWindow = 1200;
constexpr int controlMargin = 60;
constexpr int bottomSpace = 350;
constexpr double controlFontPoints = 8.25;

} // namespace

QWidget* frmImport::loadImportControl(QWidget* window)
{
    // A created object that is not a QWidget comes back as null, which the constructor then
    // reports as not registered.
    return qobject_cast<QWidget*>(platform::ControlLoader::create(TalvoDirImport::progId, window));
}

frmImport::frmImport(QWidget* mainWindow, std::function<void()> refreshSubscriberGrid,
                     const ControlMaker& makeControl)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_refreshSubscriberGrid(std::move(refreshSubscriberGrid))
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import User"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_controlWidget = makeControl(this);
    m_control = qobject_cast<TalvoDirImport::_adImport*>(m_controlWidget);
    // This covers both a null control and a control of another class.
    if (m_control == nullptr)
        raiseFailure(platform::ControlLoader::classNotRegistered,
                     TalvoDirImport::progId + QStringLiteral(" is not the import control this program knows"));
    m_controlWidget->setObjectName(QStringLiteral("adImport1"));
    QFont controlFont(QStringLiteral("MS Sans Serif"));
    controlFont.setPointSizeF(controlFontPoints);
    m_controlWidget->setFont(controlFont);
    setFormFonts(this);
    if (mainWindow != nullptr)
        centerDisplay(mainWindow->geometry());
}

void frmImport::centerDisplay(const QRect& mainWindow)
{
    const int offset = platform::twipsToPixels(offsetFromMainWindow, *this);
    // Example: a main window at (100, 50) sized 1000 by 800 gives an 800 by 640 window, placed the
    // pixel value of 1200 twips right of and below (100, 50).
    setGeometry(mainWindow.left() + offset, mainWindow.top() + offset, qRound(mainWindowShare * mainWindow.width()),
                qRound(mainWindowShare * mainWindow.height()));
}

void frmImport::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int margin = platform::twipsToPixels(controlMargin, *this);
    // The control keeps the margin on every side plus bottomSpace below it; qMax stops the size
    // from going negative when the window is smaller than the margins.
    m_controlWidget->setGeometry(margin, margin, qMax(0, width() - 2 * margin),
                                 qMax(0, height() - 2 * margin - platform::twipsToPixels(bottomSpace, *this)));
}

void frmImport::startImportControl(const QString& serverName)
{
    const QString tag = formTag + QStringLiteral("startImportControl");
    Routine routine(tag, ErrorForm::Bounded);
    routine.run([&] {
        routine.step([&] { m_control->setLanguage(nLanguageId()); });
        routine.log().log(QStringLiteral("Starting Import Control.  Server: ") + serverName, LogLevel::Info, tag);
        routine.step([&] {
            // ImportUsers is given a local copy, not the caller's const string.
            QString server = serverName;
            m_control->ImportUsers(server);
        });
    });
}

void frmImport::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Accepting lets WA_DeleteOnClose destroy the window and its control; the grid is refreshed
    // only when a callback was given.
    if (m_refreshSubscriberGrid)
        m_refreshSubscriberGrid();
}

} // namespace talvo::rostavia
