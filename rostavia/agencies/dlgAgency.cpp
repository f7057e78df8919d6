/*
 * Builds the agency dialog's widgets, wires every control to an AgencyEditor, and repaints the
 * widgets from that editor whenever it emits changed, so the editor holds all the state. The
 * constructor's order matters: controls exist before captions and fonts are set, and the bindings
 * exist before the first showEditor. Range edits reach the administrator through a prompt callback
 * that opens the shared range dialog. The dialog itself is one lazily made instance behind a
 * QPointer, so deleting it leaves the pointer null and the next agencyDialog() call makes a fresh
 * one.
 */
#include "rostavia/agencies/dlgAgency.h"

#include "common/localize/Localize.h"
#include "platform/Twips.h"
#include "rostavia/agencies/dlgAgencyExtensions.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace talvo::rostavia {
namespace {

constexpr int cancelCaption = 1024;
constexpr int okCaption = 1057;
constexpr int changeRangeCaption = 1183;
constexpr int removeRangeCaption = 1184;
constexpr int addRangeCaption = 1185;
constexpr int nameCaption = 1186;
// Most characters the name box accepts.
constexpr int longestName = 50;

// Widths as the dialog was designed, in twips.
constexpr int nameBoxWidth = 4695;
constexpr int buttonWidth = 1215;
constexpr int rangeButtonWidth = 2415;

// The static is made on first use, and QPointer clears itself when the dialog is destroyed;
// agencyDialog relies on that to make a new one.
QPointer<dlgAgency>& loadedDialog()
{
    static QPointer<dlgAgency> dialog;
    return dialog;
}

} // namespace

dlgAgency::dlgAgency(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_editor([](const RangePromptRequest& request) { return rangeDialog().ask(request); })
{
    setObjectName(QStringLiteral("dlgAgency"));
    buildControls();
    dlgAgency_ControlInit();
    setFormFonts(this);
    bindControls();
    // Brings the widgets to the editor's state once the bindings exist.
    showEditor();
}

void dlgAgency::buildControls()
{
    lblAgencyName = new QLabel(this);
    txtAgencyName = new QLineEdit(this);
    txtAgencyName->setMaxLength(longestName);
    txtAgencyName->setMinimumWidth(platform::twipsToPixels(nameBoxWidth, *this));
    // Watched for focus leaving, so eventFilter can check the name as the administrator moves on.
    txtAgencyName->installEventFilter(this);
    lblAgencyName->setBuddy(txtAgencyName);
    cmdOK = new QPushButton(this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    for (QPushButton* button : {cmdOK, cmdCancel})
        button->setMinimumWidth(platform::twipsToPixels(buttonWidth, *this));
    lblStatus = new QLabel(this);
    // A long status wraps rather than widening the dialog.
    lblStatus->setWordWrap(true);
    // The Ignored horizontal policy lets the label take the width the grid gives it instead of
    // asking for its text's width. The minimum height keeps room for one line even while the
    // status is empty.
    lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblStatus->setMinimumHeight(lblStatus->fontMetrics().height());

    // The range list and its buttons: no command of the program shows them.
    lstExtensionRanges = new QListWidget(this);
    cmdExtensionRangeAdd = new QPushButton(this);
    cmdExtensionRangeChange = new QPushButton(this);
    cmdExtensionRangeRemove = new QPushButton(this);
    for (QWidget* control : {static_cast<QWidget*>(lstExtensionRanges), static_cast<QWidget*>(cmdExtensionRangeAdd),
                             static_cast<QWidget*>(cmdExtensionRangeChange),
                             static_cast<QWidget*>(cmdExtensionRangeRemove)}) {
        control->setVisible(false);
        // Disabled as well as hidden, so neither a click nor the keyboard reaches them. showRanges
        // later sets whether Change and Remove are enabled, but nothing here makes any of them
        // visible.
        control->setEnabled(false);
    }
    for (QPushButton* button : {cmdExtensionRangeAdd, cmdExtensionRangeChange, cmdExtensionRangeRemove})
        button->setMinimumWidth(platform::twipsToPixels(rangeButtonWidth, *this));

    const std::pair<QWidget*, const char*> names[] = {{lblAgencyName, "lblAgencyName"},
                                                      {txtAgencyName, "txtAgencyName"},
                                                      {cmdOK, "cmdOK"},
                                                      {cmdCancel, "cmdCancel"},
                                                      {lblStatus, "lblStatus"},
                                                      {lstExtensionRanges, "lstExtensionRanges"},
                                                      {cmdExtensionRangeAdd, "cmdExtensionRangeAdd"},
                                                      {cmdExtensionRangeChange, "cmdExtensionRangeChange"},
                                                      {cmdExtensionRangeRemove, "cmdExtensionRangeRemove"}};
    // Each control's object name is the same as its member's name.
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblAgencyName, 0, 0);
    layout->addWidget(cmdOK, 0, 1);
    layout->addWidget(txtAgencyName, 1, 0);
    layout->addWidget(cmdCancel, 1, 1);
    layout->addWidget(lblStatus, 2, 0, 1, 2);
    layout->addWidget(cmdExtensionRangeAdd, 3, 0);
    layout->addWidget(cmdExtensionRangeChange, 4, 0);
    layout->addWidget(cmdExtensionRangeRemove, 5, 0);
    // The list spans rows 3 to 5 of the second column, beside the three range buttons.
    layout->addWidget(lstExtensionRanges, 3, 1, 3, 1);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void dlgAgency::bindControls()
{
    // Every control talks only to the editor; what the widgets show comes back through changed and
    // showEditor.
    connect(txtAgencyName, &QLineEdit::textChanged, &m_editor, &AgencyEditor::editName);
    connect(cmdOK, &QPushButton::clicked, &m_editor, &AgencyEditor::ok);
    connect(cmdCancel, &QPushButton::clicked, &m_editor, &AgencyEditor::cancel);
    connect(lstExtensionRanges, &QListWidget::currentRowChanged, &m_editor, &AgencyEditor::selectRange);
    connect(cmdExtensionRangeAdd, &QPushButton::clicked, &m_editor, &AgencyEditor::addRange);
    connect(cmdExtensionRangeChange, &QPushButton::clicked, &m_editor, &AgencyEditor::changeRange);
    connect(cmdExtensionRangeRemove, &QPushButton::clicked, &m_editor, &AgencyEditor::removeRange);
    connect(&m_editor, &AgencyEditor::changed, this, &dlgAgency::showEditor);
    // fCancel is read when finished arrives, so the editor must set it before emitting; it chooses
    // Rejected or Accepted as the result of exec().
    connect(&m_editor, &AgencyEditor::finished, this, [this] { done(m_editor.fCancel ? Rejected : Accepted); });
    // Override cursors stack and each restore pops only one, so every true must be matched by a
    // false.
    connect(&m_editor, &AgencyEditor::waitingChanged, this, [](bool waiting) {
        if (waiting)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

void dlgAgency::dlgAgency_ControlInit()
{
    cmdExtensionRangeChange->setText(myLoadString(changeRangeCaption));
    cmdExtensionRangeRemove->setText(myLoadString(removeRangeCaption));
    cmdExtensionRangeAdd->setText(myLoadString(addRangeCaption));
    cmdCancel->setText(myLoadString(cancelCaption));
    cmdOK->setText(myLoadString(okCaption));
    lblAgencyName->setText(myLoadString(nameCaption));
    // Clears the tooltip of every child, including the hidden range controls.
    for (QWidget* control : findChildren<QWidget*>())
        control->setToolTip(QString());
}

void dlgAgency::setVisible(bool visible)
{
    // Every showing starts afresh, before the window lays itself out.
    if (visible && !isVisible())
        m_editor.activate();
    QDialog::setVisible(visible);
}

void dlgAgency::reject()
{
    // Escape and the title bar's close come here too. QDialog::reject is never called: the dialog
    // closes only when the editor emits finished.
    m_editor.cancel();
}

void dlgAgency::showEditor()
{
    setWindowTitle(m_editor.caption());
    if (txtAgencyName->text() != m_editor.name()) {
        // What the name rule dropped or refused lay before the cursor: it stays after the rest.
        const int cursor =
            txtAgencyName->cursorPosition() - static_cast<int>(txtAgencyName->text().size() - m_editor.name().size());
        // Blocked so that the corrected text is not reported back to editName as a new edit.
        const QSignalBlocker blocker(txtAgencyName);
        txtAgencyName->setText(m_editor.name());
        // Example: "abcx" with the cursor at 4, trimmed to "abc", gives 4 - (4 - 3) = 3, the end
        // of the kept text; the cursor at 0 in "xabc" gives -1, which is clamped to 0.
        txtAgencyName->setCursorPosition(std::clamp(cursor, 0, static_cast<int>(m_editor.name().size())));
    }
    txtAgencyName->setReadOnly(m_editor.nameLocked());
    // A locked name is both read-only and disabled, so it can neither be edited nor take focus.
    txtAgencyName->setEnabled(!m_editor.nameLocked());
    cmdOK->setEnabled(m_editor.okEnabled());
    cmdCancel->setEnabled(m_editor.cancelEnabled());
    lblStatus->setText(m_editor.status());
    showRanges();
}

void dlgAgency::showRanges()
{
    // The list is rebuilt only when its lines differ from the editor's, so an unchanged list keeps
    // its items.
    QStringList shown;
    for (int row = 0; row < lstExtensionRanges->count(); ++row)
        shown << lstExtensionRanges->item(row)->text();
    // Showing the editor's lines is no choice of the administrator's.
    const QSignalBlocker blocker(lstExtensionRanges);
    if (shown != m_editor.rangeLines()) {
        lstExtensionRanges->clear();
        lstExtensionRanges->addItems(m_editor.rangeLines());
    }
    // The row is set every time, even when the lines are unchanged; with signals blocked this does
    // not call back into selectRange.
    lstExtensionRanges->setCurrentRow(m_editor.selectedRange());
    cmdExtensionRangeChange->setEnabled(m_editor.changeRemoveEnabled());
    cmdExtensionRangeRemove->setEnabled(m_editor.changeRemoveEnabled());
}

bool dlgAgency::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtAgencyName && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a move the administrator makes with Tab, Shift+Tab or a click triggers the check;
        // losing focus to another window or a popup does not.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            validateNameOnLeaving(reason);
    }
    // The event is never consumed, so the box loses focus as usual.
    return QDialog::eventFilter(watched, event);
}

void dlgAgency::validateNameOnLeaving(Qt::FocusReason reason)
{
    // A click on Cancel needs no valid name; the dialog's one other stop, reached by Tab, does.
    QWidget* next = QApplication::focusWidget();
    // Focus outside the dialog, or no focus widget at all (isAncestorOf is false for null), is not
    // a move within the dialog.
    if (!isAncestorOf(next) || (next == cmdCancel && reason == Qt::MouseFocusReason))
        return;
    // After the focus has settled, so that the message does not interrupt the move.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !m_editor.validateName())
            txtAgencyName->setFocus(Qt::OtherFocusReason);
    });
}

dlgAgency& agencyDialog()
{
    QPointer<dlgAgency>& dialog = loadedDialog();
    // The QPointer is null both at first use and after the dialog was deleted.
    if (!dialog)
        dialog = new dlgAgency;
    return *dialog;
}

void unloadAgencyDialog()
{
    // Deleting a null pointer does nothing, so this is harmless when no dialog is loaded; the
    // QPointer then reads null.
    delete loadedDialog().data();
}

} // namespace talvo::rostavia
