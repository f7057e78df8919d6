/*
 * Builds Rostavia's main window around MainWindowController. The controller owns the tree and grid
 * models, the menus and the status line; the window supplies the views, hangs the menus, and
 * connects every command and signal to the controller. FrmMainHost is the start-up hook: it shows
 * the about box as a splash, then creates the window, runs Form_Load and shows it, and later
 * brings it forward. Closing the window exits the application.
 */
#include "rostavia/mainwindow/frmMain.h"

#include "common/error/ErrorHandler.h"
#include "common/help/HelpFile.h"
#include "common/localize/Localize.h"
#include "common/update/UpdateCheck.h"
#include "platform/Twips.h"
#include "platform/controls/ControlLoader.h"
#include "rostavia/mainwindow/AboutLanguageSwitch.h"
#include "rostavia/mainwindow/NetworkTreeView.h"
#include "rostavia/mainwindow/SubscriberGridView.h"
#include "rostavia/mainwindow/frmAbout.h"
#include "rostavia/startup/MainWindowHost.h"
#include "rostavia/startup/mdlMain.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTime>

namespace talvo::rostavia {
namespace {

// Sizes as the window was designed, in twips.
constexpr int smallestWindow = 5000;
// Values are in twips; the grid's minimum width is splitterMargin less gridIndent, which is 380
// twips.
constexpr int narrowestTree = 1250;
constexpr int designedTreeWidth = 3420;
// The splitter stops this far from the right edge, which leaves the grid the rest.
constexpr int splitterMargin = 500;
constexpr int gridIndent = 120;

// Delays are in milliseconds; windowShare is the fraction of the available screen that the window
// takes in each direction.
constexpr int checkVersionDelayMs = 500;
constexpr int clockTickMs = 1000;
constexpr double windowShare = 0.8;

QPointer<frmMain>& loadedWindow()
{
    // QPointer clears this when the window is destroyed, so bringToFront then does nothing.
    static QPointer<frmMain> window;
    return window;
}

class FrmMainHost final : public MainWindowHost {
public:
    void showStartupSplash() override { showAboutBoxAsSplash(); }
    void loadAndShow() override
    {
        frmMain* window = new frmMain;
        // The window is recorded before Form_Load runs, and it is shown only after the load.
        loadedWindow() = window;
        window->Form_Load();
        window->show();
    }
    void bringToFront() override
    {
        frmMain* window = loadedWindow();
        if (!window)
            return;
        // Only the minimized bit is cleared, so a maximized window stays maximized.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    }
};

} // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent),
      m_agencyCommands([this] { return m_controller.tree().text(m_controller.selectedNode()); },
                       [this] { m_controller.mnuRefresh_Click(); },
                       [this](const QString& agency) { m_controller.showAgency(agency); })
{
    setObjectName(QStringLiteral("frmMain"));
    m_controller.setImportWindowOwner(this);
    buildControls();
    buildMenus();
    bindCommands();
    m_checkVersionTimer.setSingleShot(true);
    connect(&m_checkVersionTimer, &QTimer::timeout, this,
            [] { checkForUpdatedVersion_Background(rostaviaHomePage(), QString()); });
}

void frmMain::buildControls()
{
    tvMain = new NetworkTreeView;
    tvMain->setObjectName(QStringLiteral("tvMain"));
    // The tree shares the controller's model and selection model, so a selection made in the view
    // is the controller's selection.
    tvMain->setModel(&m_controller.tree());
    tvMain->setSelectionModel(&m_controller.treeSelection());
    tvMain->setMinimumWidth(platform::twipsToPixels(narrowestTree, *this));

    vsflexgridSubscribers = new SubscriberGridView(m_controller.grid());
    vsflexgridSubscribers->setMinimumWidth(platform::twipsToPixels(splitterMargin - gridIndent, *this));

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("imgSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(tvMain);
    m_splitter->addWidget(vsflexgridSubscribers);
    // Extra width on resize goes to the grid, and the tree keeps its width.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes(
        {platform::twipsToPixels(designedTreeWidth, *this), platform::twipsToPixels(smallestWindow, *this)});
    setCentralWidget(m_splitter);
    setMinimumSize(platform::twipsToPixels(smallestWindow, *this), platform::twipsToPixels(smallestWindow, *this));

    m_statusText = new QLabel;
    m_statusText->setObjectName(QStringLiteral("keyPanel1"));
    auto* middlePanel = new QLabel;
    middlePanel->setObjectName(QStringLiteral("keyPanel2"));
    m_timeOfDay = new QLabel;
    m_timeOfDay->setObjectName(QStringLiteral("keyPanel3"));
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // The status text takes all spare width on the left; the empty middle panel and the clock stay
    // fixed on the right.
    statusBar()->addWidget(m_statusText, 1);
    statusBar()->addPermanentWidget(middlePanel);
    statusBar()->addPermanentWidget(m_timeOfDay);
    connect(&m_clockTimer, &QTimer::timeout, this, &frmMain::showTimeOfDay);
    m_clockTimer.start(clockTickMs);
    // The clock is filled once now, so it shows a time before the first tick a second later.
    showTimeOfDay();
}

void frmMain::showTimeOfDay()
{
    // Uses the current locale's short format, for example 14:05 where hours run to 24.
    m_timeOfDay->setText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
}

QMenu* frmMain::hangMenu(QAction& title, const QList<QAction*>& items)
{
    auto* menu = new QMenu(this);
    menu->addActions(items);
    // The menu is owned by the window and hangs under the title action; the returned pointer lets
    // the window pop it up as a context menu.
    title.setMenu(menu);
    return menu;
}

void frmMain::buildMenus()
{
    MainMenus& menus = m_controller.menus();
    hangMenu(menus.mnuFile, menus.fileItems());
    hangMenu(menus.mnuView, menus.viewItems());
    m_actionMenu = hangMenu(menus.mnuNode, menus.actionItems());
    hangMenu(menus.mnuHelp, menus.helpItems());
    m_resultMenu = hangMenu(menus.mnuResultViewRightClick, menus.resultViewItems());
    // The result view's menu is never on the menu bar and appears only on a right-click in the
    // grid, while the node menu serves both places.
    menuBar()->addActions({&menus.mnuFile, &menus.mnuView, &menus.mnuNode, &menus.mnuHelp});

    // A QActionGroup is exclusive by default, so checking one view item unchecks the other
    // checkable ones.
    auto* views = new QActionGroup(this);
    for (QAction* item : menus.viewItems())
        views->addAction(item);
}

void frmMain::bindCommands()
{
    MainWindowController& controller = m_controller;
    MainMenus& menus = controller.menus();
    // The window is the connection context, so every command connection ends when the window is
    // destroyed.
    const auto on = [this](QAction& item, auto command) { connect(&item, &QAction::triggered, this, command); };

    on(menus.mnuRefresh, [&controller] { controller.mnuRefresh_Click(); });
    on(menus.mnuConnectServer, [&controller] { controller.mnuConnectServer_Click(); });
    on(menus.mnuExit, [] { exitApplication(); });
    on(menus.mnuViewNormal, [&controller] { controller.chooseView(ViewMode::Normal); });
    on(menus.mnuViewBridge, [&controller] { controller.chooseView(ViewMode::Bridge); });
    on(menus.mnuViewAgency, [&controller] { controller.chooseView(ViewMode::Agency); });
    on(menus.mnuSearch, [&controller] { controller.mnuSearch_Click(); });
    on(menus.mnuImportUser, [&controller] { controller.mnuImportUser_Click(); });
    on(menus.mnuConnectToThisTalvoServer, [&controller] { controller.mnuConnectToThisTalvoServer_Click(); });
    on(menus.mnuLocationView, [&controller] { controller.mnuLocationView_Click(); });
    on(menus.mnuLocationDelete, [&controller] { controller.mnuLocationDelete_Click(); });
    on(menus.mnuAgencyCreateNew, [this] { m_agencyCommands.mnuAgencyCreateNew_Click(); });
    on(menus.mnuAgencyRemove, [this] { m_agencyCommands.mnuAgencyRemove_Click(); });
    on(menus.mnuHelpView, [this] { showCHMHelp(getHelpFileName(), this); });
    on(menus.mnuCheckForUpdatedVersion, [] { checkForUpdatedVersion_Foreground(rostaviaHomePage(), QString()); });
    on(menus.mnuAbout, [] { showAboutBoxModal(); });
    on(menus.mnuMoveSubscriber, [&controller] { controller.subscriberActions().mnuMoveSubscriber_Click(); });
    on(menus.mnuDeleteSubscriber, [&controller] { controller.subscriberActions().mnuDeleteSubscriber_Click(); });
    connect(vsflexgridSubscribers, &SubscriberGridView::popupRequested, this, [this](const QPoint& position) {
        // The menu opens only when the controller allows it; the grid's position is used as given,
        // while the tree's position below is mapped from viewport to screen coordinates.
        if (m_controller.subscriberActions().checkResultPainMenus())
            m_resultMenu->popup(position);
    });

    connect(tvMain, &NetworkTreeView::nodeClicked, &controller, &MainWindowController::tvMain_NodeClick);
    connect(tvMain, &NetworkTreeView::rightClicked, this, [this](const QModelIndex& node, const QPoint& position) {
        if (m_controller.tvMain_RightClick(node))
            m_actionMenu->popup(tvMain->viewport()->mapToGlobal(position));
    });
    // These carry controller changes to the views: the node to reveal, expanding the top level
    // after each build, the window caption and the status text.
    connect(&controller, &MainWindowController::nodeMadeVisible, tvMain, &NetworkTreeView::makeVisible);
    connect(&controller, &MainWindowController::treeBuilt, tvMain, &NetworkTreeView::expandTopLevel);
    connect(&controller, &MainWindowController::captionChanged, this, &QWidget::setWindowTitle);
    connect(&controller.status(), &StatusLine::textChanged, m_statusText, &QLabel::setText);
}

void frmMain::Form_Load()
{
    Routine routine(QStringLiteral("[frmMain]Form_Load"), ErrorForm::Bounded);
    // Each call runs as its own routine step, and the order matters: the splash ends only after
    // the controller has loaded, and the update check is armed last.
    routine.run([&] {
        routine.step([this] { setFormFonts(this); });
        routine.step([this] { loadObjectControl(); });
        routine.step([this] { frmMain_ControlInit(); });
        routine.step([this] { centerDisplay(); });
        routine.step([this] { m_controller.load(); });
        routine.step([] { endAboutBoxSplash(); });
        routine.step([this] { m_checkVersionTimer.start(checkVersionDelayMs); });
    });
    // Registered outside the routine, this reconfigures the grid's columns from the hidden-columns
    // dictionary of the selected node's tag, and does nothing when the node has no tag.
    setColumnHeadingsLoader([this] {
        if (const std::shared_ptr<classRSV> tag = m_controller.tree().tag(m_controller.selectedNode()))
            m_controller.grid().configureSubscribersColumns(tag->dictColumnsHidden());
    });
}

void frmMain::loadObjectControl()
{
    QObject* control = platform::ControlLoader::create(MarroTVC::progId, this);
    // The window is the control's parent, so the control lives as long as the window.
    control->setObjectName(QStringLiteral("TalvoObjectControl1"));
    auto* wizards = qobject_cast<MarroTVC::_TalvoObjectControl*>(control);
    // An object of another class is reported as not registered.
    if (!wizards)
        raiseFailure(platform::ControlLoader::classNotRegistered,
                     MarroTVC::progId + QStringLiteral(" is not the object control this program knows"));
    m_controller.subscriberActions().setControl(wizards);
}

void frmMain::frmMain_ControlInit()
{
    m_controller.loadCaptions();
    // Only these four widgets lose their tooltips.
    for (QWidget* control : {static_cast<QWidget*>(m_splitter), static_cast<QWidget*>(tvMain),
                             static_cast<QWidget*>(vsflexgridSubscribers), static_cast<QWidget*>(statusBar())})
        control->setToolTip(QString());
}

void frmMain::centerDisplay()
{
    Routine routine(QStringLiteral("[frmMain]centerDisplay"), ErrorForm::Unbounded);
    routine.run([&] {
        const QRect screenArea = screen()->availableGeometry();
        // Example: an available area of 1920 by 1040 at (0, 0) gives a 1536 by 832 window placed
        // at (192, 104).
        const QSize size(qRound(screenArea.width() * windowShare), qRound(screenArea.height() * windowShare));
        resize(size);
        move(screenArea.topLeft() + QPoint((screenArea.width() - size.width()) / 2,
                                           (screenArea.height() - size.height()) / 2));
    });
}

void frmMain::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Closing the main window ends the program rather than just hiding the window.
    exitApplication();
}

void installMainWindow()
{
    // Ownership of the host passes to setMainWindowHost.
    setMainWindowHost(std::make_unique<FrmMainHost>());
}

} // namespace talvo::rostavia
