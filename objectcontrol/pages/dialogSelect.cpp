/*
 * Provides the picker window and pickObject, its entry point. The dialog forwards its controls'
 * signals to its ObjectPicker and redraws itself from the picker's changed and rowsChanged
 * signals. The picker's finished signal ends exec, with Accepted when there is an outcome. Closing
 * the window or pressing Escape goes through the picker's cancel, never closing it directly.
 * pickObject uses an installed presenter if there is one; otherwise it begins the request on the
 * one shared dialog, runs it modally and returns the picker's outcome.
 */
#include "objectcontrol/pages/dialogSelect.h"

#include "common/localize/Localize.h"
#include "common/util/ShownItems.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace talvo::objectcontrol {
namespace {

constexpr int searchCaption = 1008;
constexpr int cancelCaption = 1016;
constexpr int okCaption = 1090;
constexpr int searchByCaption = 1095;
constexpr int greetingEntry = 1174;
constexpr int transferEntry = 1175;
constexpr int searchFailedText = 1276;

// While a presenter is set, pickObject never shows the dialog.
std::optional<ObjectPickerPresenter>& installedPresenter()
{
    static std::optional<ObjectPickerPresenter> presenter;
    return presenter;
}

std::optional<PickedObject> showPickerModally(const PickRequest& request)
{
    dialogSelect& dialog = pickerDialog();
    // Must come before exec, so the window opens already showing the request's layout.
    dialog.picker().begin(request);
    dialog.exec();
    // Read after exec returns; empty when the picker finished without a pick.
    return dialog.picker().outcome();
}

} // namespace

dialogSelect::dialogSelect(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dialogSelect"));
    // The controls must exist before fonts, captions and connections are applied to them; the last
    // two calls then draw the picker's current state.
    buildControls();
    setFormFonts(this);
    dialogSelect_Auto_Init();
    bindControls();
    showRows();
    showPicker();
}

dialogSelect::~dialogSelect() = default;

void dialogSelect::dialogSelect_Auto_Init()
{
    CancelButton->setText(myLoadString(cancelCaption));
    OKButton->setText(myLoadString(okCaption));
    frameSearchExtended->setTitle(myLoadString(searchByCaption));
    cmdSearch->setText(myLoadString(searchCaption));
    showComboItems(*comboConversation, {myLoadString(greetingEntry), myLoadString(transferEntry)});
    // The texts of the search type follow at once.
    m_rows.refreshHeaders();
    showPicker();
}

void dialogSelect::buildControls()
{
    frameSearchExtended = new QGroupBox(this);
    comboSearchBy = new QComboBox(frameSearchExtended);
    // The dialog is kept between searches, and each object type brings its own entries.
    comboSearchBy->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    txtSearchString = new QLineEdit(frameSearchExtended);
    cmdSearch = new QPushButton(frameSearchExtended);
    // Enter starts a search; OK and Cancel do not take it over as default buttons.
    cmdSearch->setDefault(true);
    comboConversation = new QComboBox(this);
    myGrid = new QTableView(this);
    myGrid->setModel(&m_rows);
    myGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    myGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    myGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    myGrid->verticalHeader()->hide();
    myGrid->horizontalHeader()->setStretchLastSection(true);
    lblFailure = new QLabel(this);
    lblFailure->setWordWrap(true);
    OKButton = new QPushButton(this);
    OKButton->setAutoDefault(false);
    CancelButton = new QPushButton(this);
    CancelButton->setAutoDefault(false);

    // Named as the controls are known, so that tests find them.
    const std::pair<QWidget*, const char*> names[] = {
        {frameSearchExtended, "frameSearchExtended"}, {comboSearchBy, "comboSearchBy"},
        {txtSearchString, "txtSearchString"},         {cmdSearch, "cmdSearch"},
        {comboConversation, "comboConversation"},     {myGrid, "myGrid"},
        {lblFailure, "lblFailure"},                   {OKButton, "OKButton"},
        {CancelButton, "CancelButton"}};
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));

    auto* searchRow = new QHBoxLayout(frameSearchExtended);
    searchRow->addWidget(comboSearchBy);
    searchRow->addWidget(txtSearchString, 1);
    searchRow->addWidget(cmdSearch);

    auto* top = new QHBoxLayout;
    top->addWidget(frameSearchExtended, 1);
    top->addWidget(comboConversation, 0, Qt::AlignBottom);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(myGrid, 1);
    layout->addWidget(lblFailure);
    layout->addLayout(buttons);
    resize(620, 380);
}

void dialogSelect::bindControls()
{
    connect(comboSearchBy, &QComboBox::activated, &m_picker, &ObjectPicker::chooseSearchBy);
    connect(txtSearchString, &QLineEdit::textEdited, &m_picker, &ObjectPicker::setSearchText);
    connect(cmdSearch, &QPushButton::clicked, this, &dialogSelect::search);
    connect(comboConversation, &QComboBox::activated, this,
            [this](int index) { m_picker.chooseConversation(PickedConversation(index)); });
    // A row becomes current by a click or by the keys.
    connect(myGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_picker.clickRow(current.isValid() ? current.row() : -1); });
    connect(myGrid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { m_picker.doubleClickRow(index.row()); });
    connect(OKButton, &QPushButton::clicked, &m_picker, &ObjectPicker::accept);
    connect(CancelButton, &QPushButton::clicked, &m_picker, &ObjectPicker::cancel);
    connect(&m_picker, &ObjectPicker::changed, this, &dialogSelect::showPicker);
    connect(&m_picker, &ObjectPicker::rowsChanged, this, &dialogSelect::showRows);
    // The dialog's result follows the picker: Accepted only if it holds an outcome.
    connect(&m_picker, &ObjectPicker::finished, this, [this] { done(m_picker.outcome() ? Accepted : Rejected); });
}

void dialogSelect::search()
{
    // The wait cursor covers the server search, which runs on this thread.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_picker.search();
    QGuiApplication::restoreOverrideCursor();
}

void dialogSelect::showPicker()
{
    const SearchLayout* layout = m_picker.layout();
    setWindowTitle(layout != nullptr ? myLoadString(layout->caption) : QString());

    QStringList searchBy;
    if (layout != nullptr)
        for (const SearchByEntry& entry : layout->searchBy)
            searchBy.append(myLoadString(entry.caption));
    showComboItems(*comboSearchBy, searchBy);
    // The combo is refilled first, so the picker's entry index refers to the current type's
    // entries.
    comboSearchBy->setCurrentIndex(m_picker.searchByEntry());
    // Set only when it differs, so typing keeps the cursor position; setText does not emit
    // textEdited, so this starts no loop.
    if (txtSearchString->text() != m_picker.searchText())
        txtSearchString->setText(m_picker.searchText());
    comboConversation->setVisible(m_picker.conversationShown());
    comboConversation->setCurrentIndex(static_cast<int>(m_picker.conversation()));
    lblFailure->setVisible(!m_picker.failure().isEmpty());
    // The label is hidden while there is no failure, so its text then does not matter.
    lblFailure->setText(myLoadString(searchFailedText) + m_picker.failure());
    OKButton->setEnabled(m_picker.okEnabled());
}

void dialogSelect::showRows()
{
    m_rows.refresh();
    const SearchLayout* layout = m_picker.layout();
    if (layout == nullptr)
        return;
    for (int column = 0; column < layout->columns.size(); ++column)
        myGrid->setColumnHidden(column, layout->columns.at(column).header == 0);
    myGrid->resizeColumnsToContents();
}

void dialogSelect::closeEvent(QCloseEvent* event)
{
    // The picker decides; its finished signal closes the window.
    event->ignore();
    m_picker.cancel();
}

void dialogSelect::reject()
{
    m_picker.cancel();
}

dialogSelect& pickerDialog()
{
    static QPointer<dialogSelect> dialog;
    // QPointer becomes null if the dialog is deleted, so a new one is made at the next use.
    if (!dialog)
        dialog = new dialogSelect;
    return *dialog;
}

std::optional<PickedObject> pickObject(const PickRequest& request)
{
    if (installedPresenter())
        return (*installedPresenter())(request);
    return showPickerModally(request);
}

void setObjectPickerPresenter(std::optional<ObjectPickerPresenter> presenter)
{
    installedPresenter() = std::move(presenter);
}

} // namespace talvo::objectcontrol
