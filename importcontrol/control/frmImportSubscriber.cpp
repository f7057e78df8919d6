/*
 * Shows one subscriber's import fields from an ImportSubscriberEditor in a modal dialog and passes
 * the user's edits to it. User edits reach the editor's setters through textEdited,
 * currentTextChanged and currentIndexChanged, and the editor's changed signal makes showEditor
 * copy every value back into the boxes. The editor also asks for focus on a field and signals
 * finished, which closes the dialog as accepted or rejected according to its fCancel. The node
 * serial number box is filtered: keys the editor refuses are dropped, and leaving it for another
 * box has the editor validate it. Construction builds the widgets, loads captions and fonts, binds
 * signals, then shows the editor's values.
 */
#include "importcontrol/control/frmImportSubscriber.h"

#include "common/localize/Localize.h"
#include "common/util/ShownItems.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

namespace talvo::importcontrol {
namespace {

using Field = ImportSubscriberEditor::Field;

constexpr int importCaption = 1004;
constexpr int cancelCaption = 1011;
constexpr int exchangeHeading = 1017;
constexpr int aliasCaption = 1008;
constexpr int displayNameCaption = 1016;
constexpr int extensionCaption = 1020;
constexpr int firstNameCaption = 1022;
constexpr int lastNameCaption = 1028;
constexpr int mailstoreCaption = 1029;
constexpr int serverCaption = 1033;
constexpr int subscriberHeading = 1034;
constexpr int templateCaption = 1036;
constexpr int legacyMailboxCaption = 1042;
constexpr int nodeSerialCaption = 1043;
constexpr int bridgeHeading = 1044;

// The focus moves into the extension box once the dialog is on screen.
constexpr int focusDelayMs = 10;

// A masked box of digit places: it takes digits only, no more than it has places.
class DigitMask final : public QValidator {
public:
    // validate returns only Acceptable or Invalid, never Intermediate, so a keystroke that leaves
    // the text unfit for the places is refused outright.
    DigitMask(int places, QObject* parent) : QValidator(parent), m_places(places) {}

    State validate(QString& input, int&) const override
    {
        return ImportSubscriberEditor::fitsDigitMask(input, m_places) ? Acceptable : Invalid;
    }

private:
    int m_places;
};

QLineEdit* readOnlyBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    // Disabled boxes only show values; they never emit textEdited, so they feed nothing back to
    // the editor.
    box->setEnabled(false);
    return box;
}

void showText(QLineEdit& box, const QString& text)
{
    // setText moves the cursor to the end and clears undo, so an unchanged value echoed back by
    // the editor is not set again while the user types.
    if (box.text() != text)
        box.setText(text);
}

} // namespace

frmImportSubscriber::frmImportSubscriber(ImportSubscriberEditor& editor, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_editor(editor)
{
    setObjectName(QStringLiteral("frmImportSubscriber"));
    setWindowTitle(QStringLiteral("Import Subscriber"));
    buildControls();
    frmImportSubscriber_ControlInit();
    setFormFonts(this);
    bindControls();
    showEditor();
}

void frmImportSubscriber::buildControls()
{
    m_subscriberSection = new QGroupBox(this);
    txtFirstName = readOnlyBox(m_subscriberSection);
    txtLastName = readOnlyBox(m_subscriberSection);
    txtDisplayName = readOnlyBox(m_subscriberSection);
    maskedboxExtension = new QLineEdit(m_subscriberSection);
    // Parented to the box, so it is deleted with it.
    maskedboxExtension->setValidator(new DigitMask(ImportSubscriberEditor::extensionPlaces, maskedboxExtension));
    comboTemplate = new QComboBox(m_subscriberSection);
    lblFirstName = new QLabel(m_subscriberSection);
    lblLastName = new QLabel(m_subscriberSection);
    lblDisplayName = new QLabel(m_subscriberSection);
    lblExtension = new QLabel(m_subscriberSection);
    lblTemplate = new QLabel(m_subscriberSection);
    auto* subscriberFields = new QFormLayout(m_subscriberSection);
    subscriberFields->addRow(lblFirstName, txtFirstName);
    subscriberFields->addRow(lblLastName, txtLastName);
    subscriberFields->addRow(lblDisplayName, txtDisplayName);
    subscriberFields->addRow(lblExtension, maskedboxExtension);
    subscriberFields->addRow(lblTemplate, comboTemplate);

    m_exchangeSection = new QGroupBox(this);
    txtAlias = readOnlyBox(m_exchangeSection);
    txtServer = readOnlyBox(m_exchangeSection);
    txtMailstore = readOnlyBox(m_exchangeSection);
    lblAlias = new QLabel(m_exchangeSection);
    lblServer = new QLabel(m_exchangeSection);
    lblMailstore = new QLabel(m_exchangeSection);
    auto* exchangeFields = new QFormLayout(m_exchangeSection);
    exchangeFields->addRow(lblAlias, txtAlias);
    exchangeFields->addRow(lblServer, txtServer);
    exchangeFields->addRow(lblMailstore, txtMailstore);

    m_bridgeSection = new QGroupBox(this);
    comboTalvoNodeSerialNumber = new QComboBox(m_bridgeSection);
    // Typed text is not added as an item; it reaches the editor through currentTextChanged.
    comboTalvoNodeSerialNumber->setEditable(true);
    comboTalvoNodeSerialNumber->setInsertPolicy(QComboBox::NoInsert);
    // The filter sits on the inner line edit, where key presses and focus changes arrive.
    comboTalvoNodeSerialNumber->lineEdit()->installEventFilter(this);
    maskedboxLegacyMailboxId = new QLineEdit(m_bridgeSection);
    maskedboxLegacyMailboxId->setValidator(
        new DigitMask(ImportSubscriberEditor::legacyMailboxPlaces, maskedboxLegacyMailboxId));
    lblNodeSerialNumber = new QLabel(m_bridgeSection);
    lblLegacyMailboxId = new QLabel(m_bridgeSection);
    auto* bridgeFields = new QFormLayout(m_bridgeSection);
    bridgeFields->addRow(lblNodeSerialNumber, comboTalvoNodeSerialNumber);
    bridgeFields->addRow(lblLegacyMailboxId, maskedboxLegacyMailboxId);

    cmdImport = new QPushButton(this);
    // Enter triggers Import.
    cmdImport->setDefault(true);
    cmdCancel = new QPushButton(this);

    const std::pair<QObject*, const char*> names[] = {
        {txtFirstName, "txtFirstName"},     {txtLastName, "txtLastName"},
        {txtDisplayName, "txtDisplayName"}, {maskedboxExtension, "maskedboxExtension"},
        {comboTemplate, "comboTemplate"},   {txtAlias, "txtAlias"},
        {txtServer, "txtServer"},           {txtMailstore, "txtMailstore"},
        {comboTalvoNodeSerialNumber, "comboTalvoNodeSerialNumber"},
        {maskedboxLegacyMailboxId, "maskedboxLegacyMailboxId"},
        {cmdImport, "cmdImport"},           {cmdCancel, "cmdCancel"},
        {m_bridgeSection, "fraBridge"}};
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));

    auto* sections = new QVBoxLayout;
    sections->addWidget(m_subscriberSection);
    sections->addWidget(m_exchangeSection);
    sections->addWidget(m_bridgeSection);
    sections->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdImport);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(sections, 1);
    layout->addLayout(buttons);
    // The dialog keeps its size hint and cannot be resized; hiding the bridge section shrinks it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmImportSubscriber::bindControls()
{
    connect(maskedboxExtension, &QLineEdit::textEdited, &m_editor, &ImportSubscriberEditor::setExtension);
    connect(maskedboxLegacyMailboxId, &QLineEdit::textEdited, &m_editor,
            &ImportSubscriberEditor::setLegacyMailbox);
    // Fires on each typed character as well as on choosing an item; showEditor blocks it while it
    // fills the box.
    connect(comboTalvoNodeSerialNumber, &QComboBox::currentTextChanged, &m_editor,
            &ImportSubscriberEditor::setNodeSerialNumber);
    connect(comboTemplate, &QComboBox::currentIndexChanged, &m_editor, &ImportSubscriberEditor::selectTemplate);
    connect(cmdImport, &QPushButton::clicked, &m_editor, &ImportSubscriberEditor::import);
    connect(cmdCancel, &QPushButton::clicked, &m_editor, &ImportSubscriberEditor::cancel);
    connect(&m_editor, &ImportSubscriberEditor::changed, this, &frmImportSubscriber::showEditor);
    connect(&m_editor, &ImportSubscriberEditor::focusRequested, this, &frmImportSubscriber::focusField);
    // The dialog closes only when the editor finishes; fCancel picks the result code.
    connect(&m_editor, &ImportSubscriberEditor::finished, this,
            [this] { done(m_editor.fCancel ? Rejected : Accepted); });
}

void frmImportSubscriber::frmImportSubscriber_ControlInit()
{
    comboTalvoNodeSerialNumber->setEditText(QString());
    for (QLineEdit* box : {txtFirstName, txtLastName, txtDisplayName, txtAlias, txtServer, txtMailstore})
        box->clear();
    // Every widget loses its tooltip except the template list, which keeps its own.
    for (QWidget* control : findChildren<QWidget*>())
        if (control != comboTemplate)
            control->setToolTip(QString());
    const std::pair<QLabel*, int> labels[] = {
        {lblFirstName, firstNameCaption}, {lblLastName, lastNameCaption}, {lblDisplayName, displayNameCaption},
        {lblExtension, extensionCaption}, {lblTemplate, templateCaption}, {lblAlias, aliasCaption},
        {lblServer, serverCaption},       {lblMailstore, mailstoreCaption},
        {lblNodeSerialNumber, nodeSerialCaption}, {lblLegacyMailboxId, legacyMailboxCaption}};
    // Labels of 60, 85 and 120 pixels all end up 120 wide, so the fields line up across sections.
    int widestLabel = 0;
    for (const auto& [label, text] : labels) {
        label->setText(myLoadString(text));
        widestLabel = qMax(widestLabel, label->sizeHint().width());
    }
    // The boxes of all three sections stand in one column.
    for (const auto& [label, text] : labels)
        label->setMinimumWidth(widestLabel);
    m_subscriberSection->setTitle(myLoadString(subscriberHeading));
    m_exchangeSection->setTitle(myLoadString(exchangeHeading));
    m_bridgeSection->setTitle(myLoadString(bridgeHeading));
    cmdImport->setText(myLoadString(importCaption));
    cmdCancel->setText(myLoadString(cancelCaption));
}

void frmImportSubscriber::showEditor()
{
    showText(*txtFirstName, m_editor.firstName());
    showText(*txtLastName, m_editor.lastName());
    showText(*txtDisplayName, m_editor.displayName());
    showText(*maskedboxExtension, m_editor.extension());
    showText(*txtAlias, m_editor.alias());
    showText(*txtServer, m_editor.server());
    showText(*txtMailstore, m_editor.mailstore());
    showText(*maskedboxLegacyMailboxId, m_editor.legacyMailbox());
    {
        // Blocked so filling the list and selecting the item do not reach selectTemplate and
        // change the editor back.
        const QSignalBlocker blocker(comboTemplate);
        showComboItems(*comboTemplate, m_editor.templateNames());
        comboTemplate->setCurrentIndex(m_editor.selectedTemplate());
    }
    {
        const QSignalBlocker blocker(comboTalvoNodeSerialNumber);
        showComboItems(*comboTalvoNodeSerialNumber, m_editor.nodeSerialNumbers());
        // The text is set only when it differs, so the cursor does not jump while the user types.
        if (comboTalvoNodeSerialNumber->currentText() != m_editor.nodeSerialNumber())
            comboTalvoNodeSerialNumber->setEditText(m_editor.nodeSerialNumber());
    }
    // The bridge section shows only when the editor says so.
    m_bridgeSection->setVisible(m_editor.bridgeSectionShown());
    cmdImport->setEnabled(m_editor.importEnabled());
}

void frmImportSubscriber::focusField(Field field)
{
    // Only two fields can take focus: anything other than Extension goes to the node serial box.
    QWidget* box = field == Field::Extension ? static_cast<QWidget*>(maskedboxExtension)
                                             : static_cast<QWidget*>(comboTalvoNodeSerialNumber);
    box->setFocus(Qt::OtherFocusReason);
}

void frmImportSubscriber::reject()
{
    // Escape and the close button go to the editor instead of closing; the dialog closes only when
    // the editor emits finished.
    m_editor.cancel();
}

void frmImportSubscriber::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The timer is parented to the dialog, so it cannot fire after the dialog is gone.
    QTimer::singleShot(focusDelayMs, this, [this] { focusField(Field::Extension); });
}

// Turns a key into a character code: Backspace gives the editor's backspaceKey, Ctrl with a letter
// gives 1 to 26 (Ctrl+C gives 3), other Ctrl keys and non-printing keys give none, and a printable
// key gives its first character's code, so '7' gives 55.
std::optional<int> frmImportSubscriber::keyCodeOf(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Backspace)
        return ImportSubscriberEditor::backspaceKey;
    if (event.modifiers() & Qt::ControlModifier) {
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
            return event.key() - Qt::Key_A + 1;
        return std::nullopt;
    }
    const QString text = event.text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return std::nullopt;
    return text.at(0).unicode();
}

bool frmImportSubscriber::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != comboTalvoNodeSerialNumber->lineEdit())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const std::optional<int> code = keyCodeOf(*static_cast<QKeyEvent*>(event));
        // A refused key is swallowed; keys without a code, such as arrows, always pass.
        if (code && !m_editor.nodeSerialKeyPasses(*code))
            return true;
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only Tab, Backtab and mouse clicks count; focus lost to another window or a popup does
        // not validate.
        const bool leavesForAnotherBox = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                                         || reason == Qt::MouseFocusReason;
        // Cancel needs no valid number, and Import checks it itself.
        const QWidget* next = QApplication::focusWidget();
        if (leavesForAnotherBox && next != cmdCancel && next != cmdImport)
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && !m_editor.validateNodeSerialNumber())
                    focusField(Field::NodeSerialNumber);
            });
    }
    // All other events, and passed keys, go on to the base handler.
    return QDialog::eventFilter(watched, event);
}

} // namespace talvo::importcontrol
