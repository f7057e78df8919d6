/*
 * Builds the import control's child widgets, hands their models and user actions to an
 * ImportController, and exposes the properties a container reads and writes. The constructor's
 * order is needed: the widgets exist before the controller, which takes the status bar; the models
 * are bound after the controller exists; then languages and captions load. Each public property
 * setter applies its value and emits propertyChanged, while the apply helpers change the widget
 * without the signal and are what ReadProperties uses. The layout is recomputed on every resize,
 * and the destructor terminates the controller.
 */
#include "importcontrol/control/adImport.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/CaptionLoader.h"
#include "common/localize/Localize.h"
#include "importcontrol/control/PanelStatusBar.h"
#include "importcontrol/control/frmImportSubscriber.h"
#include "importcontrol/control/frmStatus.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHideEvent>
#include <QMenu>
#include <QTableView>
#include <QTreeView>

namespace talvo::importcontrol {
namespace {

constexpr int importUserCaption = 1024;
constexpr int removePropertiesCaption = 1032;

constexpr int statusPanels = 2;
// The layout as the control was designed, in twips.
constexpr int margin = 60;
constexpr double leftShare = 0.3;
// Pixels a grid row has beyond its text.
constexpr int rowPadding = 6;

// Reading the language at run time.
constexpr int getOnlyAtDesignTime = 393;

// Passed to the controller as the way to show the per-subscriber dialog; exec blocks in a local
// event loop until the dialog is done.
void showImportDialog(ImportSubscriberEditor& editor)
{
    frmImportSubscriber dialog(editor);
    dialog.exec();
    // The dialog leaves the screen before the import, which keeps the window busy, starts.
    QCoreApplication::processEvents();
}

} // namespace

adImport::adImport(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("adImport"));
    buildControls();
    // The controller takes the status bar, so buildControls must have run; bindControls needs the
    // controller's models, so it runs after.
    m_controller = std::make_unique<ImportController>(*StatusBar, showImportDialog);
    bindControls();
    InitalizeLanguages();
    setFormFonts(this);
    adImport_Auto_Init();
}

adImport::~adImport()
{
    // Runs before the members and the Qt children are destroyed, so the controller ends while its
    // widgets still exist.
    m_controller->Terminate();
}

void adImport::buildControls()
{
    // Taken before any property can change it; defaultProperties uses it as the default
    // background, so reading and writing properties compare against the designed colour.
    m_designedBackColor = palette().color(backgroundRole());
    setAutoFillBackground(true);
    comboDomainList = new QComboBox(this);
    treeviewAD = new QTreeView(this);
    treeviewAD->setHeaderHidden(true);
    vsfgridUsers = new QTableView(this);
    vsfgridUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsfgridUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    vsfgridUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsfgridUsers->verticalHeader()->hide();
    // Row height is font height plus padding, as measured when buildControls runs: a 13-pixel font
    // gives 19-pixel rows.
    vsfgridUsers->verticalHeader()->setDefaultSectionSize(vsfgridUsers->fontMetrics().height() + rowPadding);
    vsfgridUsers->setContextMenuPolicy(Qt::CustomContextMenu);
    StatusBar = new PanelStatusBar(statusPanels, this);
    StatusBar->setSizeGripEnabled(false);
    mnuRightClick = new QMenu(this);
    // The entries start without text; adImport_Auto_Init gives them their captions once the
    // language is loaded.
    mnuImport = mnuRightClick->addAction(QString());
    mnuRemoveSubscriberProperties = mnuRightClick->addAction(QString());

    // Gives each widget its design name, so lookups by object name find it.
    const std::pair<QObject*, const char*> names[] = {{comboDomainList, "comboDomainList"},
                                                      {treeviewAD, "treeviewAD"},
                                                      {vsfgridUsers, "vsfgridUsers"},
                                                      {StatusBar, "StatusBar"},
                                                      {mnuRightClick, "mnuRightClick"},
                                                      {mnuImport, "mnuImport"},
                                                      {mnuRemoveSubscriberProperties, "mnuRemoveSubscriberProperties"}};
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
}

void adImport::bindControls()
{
    ImportController& controller = *m_controller;
    comboDomainList->setModel(&controller.domainList());
    treeviewAD->setModel(&controller.tree());
    vsfgridUsers->setModel(&controller.grid());

    // activated fires only on a user's choice, not on setCurrentIndex, so the controller hears
    // only clicks.
    connect(comboDomainList, &QComboBox::activated, &controller, &ImportController::comboDomainList_Click);
    // When the controller picks a domain itself, the list follows; the blocker keeps that change
    // from sending any index signal back.
    connect(&controller, &ImportController::domainChosen, comboDomainList, [this](int position) {
        const QSignalBlocker blocker(comboDomainList);
        comboDomainList->setCurrentIndex(position);
    });
    connect(treeviewAD, &QTreeView::expanded, this, [this](const QModelIndex& node) {
        // The controller decides whether a node may open; when it refuses, the view closes the
        // node again.
        if (!m_controller->treeviewAD_Expand(node))
            treeviewAD->collapse(node);
    });
    connect(&controller.tree(), &ContainerTree::rootExpanded, treeviewAD, &QTreeView::expand);
    connect(treeviewAD, &QTreeView::clicked, &controller, &ImportController::treeviewAD_NodeClick);

    UserGridModel& grid = controller.grid();
    // The model decides which columns are hidden; the view copies that column by column each time
    // the columns are configured.
    connect(&grid, &UserGridModel::columnsConfigured, vsfgridUsers, [this, &grid] {
        for (int column = 0; column < grid.columnCount(); ++column)
            vsfgridUsers->setColumnHidden(column, grid.isColumnHidden(column));
    });
    // Column widths are fitted once when the listing completes, not on each row.
    connect(&grid, &UserGridModel::contentsComplete, vsfgridUsers, &QTableView::resizeColumnsToContents);
    connect(vsfgridUsers, &QTableView::clicked, this,
            [this](const QModelIndex& cell) { m_controller->vsfgridUsers_Click(cell.row()); });
    connect(vsfgridUsers, &QTableView::customContextMenuRequested, this, &adImport::showPopup);

    connect(mnuImport, &QAction::triggered, &controller, &ImportController::mnuImport_Click);
    connect(mnuRemoveSubscriberProperties, &QAction::triggered, &controller,
            &ImportController::mnuRemoveSubscriberProperties_Click);
    // The override cursor stacks, so every waiting true must be matched by a false before the
    // normal cursor returns.
    connect(&controller.commands(), &ImportCommands::waitingChanged, this, [](bool waiting) {
        if (waiting)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

void adImport::showPopup(const QPoint& position)
{
    // A right-click on a row makes it current first, so the menu acts on that row; outside any row
    // the controller gets -1 and the selection stays.
    const QModelIndex cell = vsfgridUsers->indexAt(position);
    if (cell.isValid())
        vsfgridUsers->setCurrentIndex(cell);
    const PopupEntries entries = m_controller->vsfgridUsers_RightClick(cell.isValid() ? cell.row() : -1);
    mnuImport->setEnabled(entries.importUser);
    mnuRemoveSubscriberProperties->setEnabled(entries.removeSubscriberProperties);
    // customContextMenuRequested gives viewport coordinates for a table view, hence the mapping
    // from the viewport; popup does not block.
    mnuRightClick->popup(vsfgridUsers->viewport()->mapToGlobal(position));
}

void adImport::adImport_Auto_Init()
{
    mnuRightClick->setTitle(QStringLiteral("mnuRightClick"));
    mnuImport->setText(myLoadString(importUserCaption));
    mnuRemoveSubscriberProperties->setText(myLoadString(removePropertiesCaption));
}

void adImport::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // 60 twips is 4 pixels at 96 dpi. With width 800, height 600, combo 22 and status 20: tree
    // width 240, grid height 572, tree at top 30 and 546 high, so both end at 576; the grid starts
    // at 248 and is 548 wide, leaving a 4-pixel right margin.
    const int gap = platform::twipsToPixels(margin, *this);
    const int treeWidth = qRound(leftShare * width());
    const int comboHeight = comboDomainList->sizeHint().height();
    const int statusHeight = StatusBar->sizeHint().height();
    // The grid takes the height between the margins above the status bar; the tree, below
    // the domain list, ends level with it.
    const int gridHeight = qMax(0, height() - 2 * gap - statusHeight);
    const int treeTop = gap + comboHeight + gap;
    comboDomainList->setGeometry(gap, gap, treeWidth, comboHeight);
    treeviewAD->setGeometry(gap, treeTop, treeWidth, qMax(0, gridHeight - comboHeight - gap));
    vsfgridUsers->setGeometry(gap + treeWidth + gap, gap, qMax(0, width() - treeWidth - 3 * gap), gridHeight);
    StatusBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

void adImport::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // A window minimised is not the control hidden by its container.
    if (!event->spontaneous())
        m_controller->Hide();
}

QColor adImport::BackColor() const
{
    return palette().color(backgroundRole());
}

void adImport::BackColor(const QColor& color)
{
    applyBackColor(color);
    emit propertyChanged(QStringLiteral("BackColor"));
}

void adImport::applyBackColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(backgroundRole(), color);
    setPalette(colours);
}

void adImport::ForeColor(qint32 color)
{
    m_foreColor = color;
    emit propertyChanged(QStringLiteral("ForeColor"));
}

void adImport::Enabled(bool enabled)
{
    setEnabled(enabled);
    emit propertyChanged(QStringLiteral("Enabled"));
}

void adImport::Font(const QFont& font)
{
    m_font = font;
    emit propertyChanged(QStringLiteral("Font"));
}

qint16 adImport::BackStyle() const
{
    // Any nonzero style fills the background, so a written 2 reads back as 1.
    return autoFillBackground() ? 1 : 0;
}

void adImport::BackStyle(qint16 style)
{
    applyBackStyle(style);
    emit propertyChanged(QStringLiteral("BackStyle"));
}

void adImport::applyBackStyle(qint16 style)
{
    setAutoFillBackground(style != 0);
}

qint16 adImport::BorderStyle() const
{
    // Any nonzero style draws a plain box and reads back as 1.
    return frameShape() == QFrame::NoFrame ? 0 : 1;
}

void adImport::BorderStyle(qint16 style)
{
    applyBorderStyle(style);
    emit propertyChanged(QStringLiteral("BorderStyle"));
}

void adImport::applyBorderStyle(qint16 style)
{
    setFrameStyle(style == 0 ? QFrame::NoFrame : QFrame::Box | QFrame::Plain);
}

QVariant adImport::ImportUsers(QString& strTalvoServer)
{
    // The server name goes to the controller by reference; the result is always an empty QVariant.
    m_controller->ImportUsers(strTalvoServer);
    return {};
}

void adImport::setLoggingLevel(qint16 level)
{
    m_loggingLevel = level;
    emit propertyChanged(QStringLiteral("setLoggingLevel"));
    // Unlike reading stored properties, setting the level changes the log's level at once.
    oLog().nLogLevel = level;
}

qint32 adImport::setLanguage() const
{
    // Reading the language is always refused with a failure.
    raiseFailure(getOnlyAtDesignTime, QStringLiteral("Property is write-only"));
}

void adImport::setLanguage(qint32 languageId)
{
    // The value is stored and announced before the reloading steps, so a failing step still leaves
    // the new language in effect.
    m_language = languageId;
    setLanguageId(languageId);
    emit propertyChanged(QStringLiteral("setLanguage"));
    // From here on nothing stops the switch: what cannot follow keeps its texts.
    Routine routine(QStringLiteral("[adImport]setLanguage"), ErrorForm::Unbounded, Tracing::Untraced);
    routine.run([&] {
        // Order matters: the language tables load first, then the control's own captions, then the
        // status window's fonts and captions.
        routine.step([] { InitalizeLanguages(); });
        routine.step([this] { adImport_Auto_Init(); });
        // Its loaded windows follow: the status window is the only one that stays loaded.
        if (frmStatus* form = frmStatus::loaded())
            routine.step([form] {
                setFormFonts(form);
                runCaptionLoader(*form, QStringLiteral("_Auto_Init"));
                // Each child is repainted so the new texts and fonts show at once.
                for (QWidget* control : form->findChildren<QWidget*>())
                    control->update();
            });
    });
}

QList<QWidget*> adImport::Controls() const
{
    // The four visible children; the popup menu is not among them.
    return {comboDomainList, treeviewAD, vsfgridUsers, StatusBar};
}

bool adImport::isSupported(TalvoDirImport::tSupportInformation& supportInfo)
{
    return m_support.isSupported(supportInfo);
}

ControlProperties adImport::defaultProperties() const
{
    // The container's font is the ambient font.
    return ControlProperties::defaults(m_designedBackColor, parentWidget() ? parentWidget()->font() : QApplication::font());
}

void adImport::InitProperties()
{
    // Only the stored values are reset; the palette, enabled state, back style and border keep
    // what the widget has.
    const ControlProperties defaults = defaultProperties();
    m_foreColor = defaults.ForeColor;
    m_font = defaults.Font;
    m_loggingLevel = defaults.setLoggingLevel;
    m_language = defaults.setLanguage;
}

void adImport::ReadProperties(const platform::PropertyBag& PropBag)
{
    // Applied through the helpers, so loading emits no propertyChanged.
    const ControlProperties read = ControlProperties::read(PropBag, defaultProperties());
    applyBackColor(read.BackColor);
    m_foreColor = read.ForeColor;
    setEnabled(read.Enabled);
    m_font = read.Font;
    applyBackStyle(read.BackStyle);
    applyBorderStyle(read.BorderStyle);
    m_loggingLevel = read.setLoggingLevel;
    m_language = read.setLanguage;
}

void adImport::WriteProperties(platform::PropertyBag& PropBag) const
{
    ControlProperties kept;
    kept.BackColor = BackColor();
    kept.ForeColor = m_foreColor;
    kept.Enabled = isEnabled();
    kept.Font = m_font;
    kept.BackStyle = BackStyle();
    kept.BorderStyle = BorderStyle();
    kept.setLoggingLevel = m_loggingLevel;
    kept.setLanguage = m_language;
    // The same defaults as reading, so values written and read back agree.
    kept.write(PropBag, defaultProperties());
}

} // namespace talvo::importcontrol
