/*
 * Builds the search dialog's controls and ties them to a SearchEditor that holds all of the
 * search's state. Edits in the controls go to the editor. Each changed signal from the editor
 * redraws the controls from its state under signal blockers, so that redrawing never counts as an
 * edit. The editor's finished signal closes the dialog, accepted or rejected by
 * programState().fDialogCanceled. reject only hands the cancel to the editor, so Escape, the
 * title-bar button and Cancel all take the same path. searchDialog keeps one instance behind a
 * QPointer and makes a new one after it is deleted.
 */
#include "rostavia/mainwindow/dlgSearch.h"

#include "common/localize/Localize.h"
#include "rostavia/startup/ProgramState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo::rostavia {
namespace {

// String numbers for myLoadString.
constexpr int captionNumber = 1072;
constexpr int resetCaption = 1013;
constexpr int cancelCaption = 1024;
constexpr int okCaption = 1057;

QPointer<dlgSearch>& loadedDialog()
{
    // A QPointer becomes null when the dialog is deleted, which lets searchDialog build a new one.
    static QPointer<dlgSearch> dialog;
    return dialog;
}

// The list is refilled only when its items differ from the wanted ones, so an unchanged list keeps
// its state; the current index is set every time.
void showItems(QComboBox* list, const QStringList& items, int current)
{
    QStringList shown;
    for (int row = 0; row < list->count(); ++row)
        shown << list->itemText(row);
    if (shown != items) {
        list->clear();
        list->addItems(items);
    }
    list->setCurrentIndex(current);
}

} // namespace

dlgSearch::dlgSearch(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    // The controls must exist before captions, fonts and connections touch them. showEditor comes
    // last, so the controls open with the editor's state.
    buildControls();
    dlgSearch_ControlInit();
    setFormFonts(this);
    bindControls();
    showEditor();
}

void dlgSearch::dlgSearch_ControlInit()
{
    setWindowTitle(myLoadString(captionNumber));
    for (std::size_t field = 0; field < searchFieldCount; ++field)
        chkQuery.at(field)->setText(myLoadString(searchFields().at(field).captionNumber));
    cmdNewSearch->setText(myLoadString(resetCaption));
    cmdCancel->setText(myLoadString(cancelCaption));
    cmdOK->setText(myLoadString(okCaption));
    m_editor.loadLanguage();
}

void dlgSearch::reject()
{
    // QDialog::reject is not called: the window closes only when the editor emits finished.
    m_editor.cancel();
}

void dlgSearch::setVisible(bool visible)
{
    // Before the window lays itself out, so that it opens with the rows it shows.
    if (visible && !isVisible())
        m_editor.activate();
    QDialog::setVisible(visible);
}

void dlgSearch::buildControls()
{
    auto* fieldsGrid = new QGridLayout;
    for (std::size_t field = 0; field < searchFieldCount; ++field) {
        chkQuery[field] = new QCheckBox(this);
        chkQuery[field]->setObjectName(QStringLiteral("chkQuery%1").arg(field));
        fieldsGrid->addWidget(chkQuery[field], static_cast<int>(field), 0);
        QWidget* valueControl = nullptr;
        // The type and node fields get combo boxes, so their txtFieldValue entries stay null;
        // bindControls and showEditor test for that.
        if (field == subscriberTypeField) {
            valueControl = comboSubscriberType = new QComboBox(this);
            comboSubscriberType->setObjectName(QStringLiteral("comboSubscriberType"));
        } else if (field == remoteNodeIdField) {
            valueControl = comboRemoteNodeId = new QComboBox(this);
            comboRemoteNodeId->setObjectName(QStringLiteral("comboRemoteNodeId"));
        } else {
            valueControl = txtFieldValue[field] = new QLineEdit(this);
            txtFieldValue[field]->setObjectName(QStringLiteral("txtFieldValue%1").arg(field));
        }
        fieldsGrid->addWidget(valueControl, static_cast<int>(field), 1);
    }
    fieldsGrid->setColumnStretch(1, 1);
    fieldsGrid->setColumnMinimumWidth(1, 260);

    txtSQLStatement = new QPlainTextEdit(this);
    txtSQLStatement->setObjectName(QStringLiteral("txtSQLStatement"));
    txtSQLStatement->setReadOnly(true);

    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter triggers OK.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdNewSearch = new QPushButton(this);
    cmdNewSearch->setObjectName(QStringLiteral("cmdNewSearch"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(cmdOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
    buttons->addButton(cmdNewSearch, QDialogButtonBox::ResetRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fieldsGrid);
    layout->addWidget(txtSQLStatement, 1);
    layout->addWidget(buttons);
    // With a fixed size the dialog follows its layout's size hint, so hiding the bridge rows
    // shrinks the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void dlgSearch::bindControls()
{
    for (std::size_t field = 0; field < searchFieldCount; ++field) {
        connect(chkQuery.at(field), &QCheckBox::toggled, this, [this, field](bool ticked) {
            m_editor.setTicked(field, ticked);
            // Ticking a field moves the focus to its value control.
            if (ticked)
                focusValueOf(field);
        });
        if (QLineEdit* value = txtFieldValue.at(field))
            connect(value, &QLineEdit::textEdited, this,
                    [this, field](const QString& text) { m_editor.setValue(field, text); });
    }
    // activated fires only for the user's choice, not for showItems' setCurrentIndex.
    connect(comboSubscriberType, &QComboBox::activated, &m_editor, &SearchEditor::chooseType);
    connect(comboRemoteNodeId, &QComboBox::activated, &m_editor, &SearchEditor::pickNode);
    connect(cmdOK, &QPushButton::clicked, &m_editor, &SearchEditor::ok);
    connect(cmdCancel, &QPushButton::clicked, &m_editor, &SearchEditor::cancel);
    connect(cmdNewSearch, &QPushButton::clicked, &m_editor, &SearchEditor::reset);
    connect(&m_editor, &SearchEditor::changed, this, &dlgSearch::showEditor);
    connect(&m_editor, &SearchEditor::finished, this,
            [this] { done(programState().fDialogCanceled ? Rejected : Accepted); });
}

void dlgSearch::showEditor()
{
    // Showing the editor's state is no edit of the administrator's.
    const QSignalBlocker typeBlocker(comboSubscriberType);
    const QSignalBlocker nodeBlocker(comboRemoteNodeId);
    for (std::size_t field = 0; field < searchFieldCount; ++field) {
        // Without the blocker, setChecked would send toggled and call setTicked again.
        const QSignalBlocker tickBlocker(chkQuery.at(field));
        chkQuery.at(field)->setChecked(m_editor.isTicked(field));
        // The text is set only when it differs, because setText moves the cursor of a field the
        // administrator is typing in.
        if (QLineEdit* value = txtFieldValue.at(field); value && value->text() != m_editor.value(field))
            value->setText(m_editor.value(field));
    }
    showItems(comboSubscriberType, m_editor.subscriberTypeNames(), m_editor.selectedType());
    showItems(comboRemoteNodeId, m_editor.nodeIds(), m_editor.pickedNode());

    const bool bridgeShown = m_editor.bridgeRowsShown();
    const bool bridgeEnabled = m_editor.bridgeRowsEnabled();
    // These four controls are the bridge rows, shown and enabled together as the editor says.
    const std::array<QWidget*, 4> bridgeControls = {chkQuery.at(legacyMailboxField), chkQuery.at(remoteNodeIdField),
                                                    txtFieldValue.at(legacyMailboxField), comboRemoteNodeId};
    for (QWidget* control : bridgeControls) {
        control->setVisible(bridgeShown);
        control->setEnabled(bridgeEnabled);
    }
    // Without the bridge rows the conditions take their room.
    txtSQLStatement->setMinimumHeight(txtSQLStatement->fontMetrics().lineSpacing() * (bridgeShown ? 5 : 8));
    if (txtSQLStatement->toPlainText() != m_editor.buildWhereClause())
        txtSQLStatement->setPlainText(m_editor.buildWhereClause());
}

void dlgSearch::focusValueOf(std::size_t field)
{
    // A tick made while the dialog is hidden moves no focus.
    if (!isVisible())
        return;
    if (field == subscriberTypeField)
        comboSubscriberType->setFocus();
    else if (field == remoteNodeIdField)
        comboRemoteNodeId->setFocus();
    else
        txtFieldValue.at(field)->setFocus();
}

dlgSearch& searchDialog()
{
    QPointer<dlgSearch>& dialog = loadedDialog();
    if (!dialog)
        dialog = new dlgSearch;
    return *dialog;
}

void unloadSearchDialog()
{
    // Deleting a null pointer does nothing, so unloading with no dialog loaded is harmless. After
    // a delete the QPointer becomes null.
    delete loadedDialog().data();
}

} // namespace talvo::rostavia
