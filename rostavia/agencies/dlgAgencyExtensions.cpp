/*
 * Builds the range prompt, a fixed-size dialog with boxes for a starting and an ending extension,
 * and hands it out as one lazily made instance through rangeDialog. ask fills the boxes from a
 * request, runs the dialog modally and returns the two texts only when it was accepted. An event
 * filter on both boxes swallows printable keystrokes that are not digits.
 */
#include "rostavia/agencies/dlgAgencyExtensions.h"

#include "common/localize/Localize.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo::rostavia {
namespace {

constexpr int cancelCaption = 1024;
constexpr int okCaption = 1057;
constexpr int startingCaption = 1181;
constexpr int endingCaption = 1182;
// Most characters each extension box accepts.
constexpr int longestExtension = 10;

QPointer<dlgAgencyExtensions>& loadedDialog()
{
    static QPointer<dlgAgencyExtensions> dialog;
    return dialog;
}

// A typed character that has no place in an extension.
bool isTypedNonDigit(const QKeyEvent& key)
{
    // Only a single printable character counts. Keys such as Backspace, the arrows or Enter, whose
    // text is empty or unprintable, still reach the box.
    const QString text = key.text();
    return text.size() == 1 && text.at(0).isPrint() && !text.at(0).isDigit();
}

} // namespace

dlgAgencyExtensions::dlgAgencyExtensions(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    buildControls();
    dlgAgencyExtensions_ControlInit();
    setFormFonts(this);
}

void dlgAgencyExtensions::buildControls()
{
    lblStartingExtension = new QLabel(this);
    txtStartingExtension = new QLineEdit(this);
    lblEndingExtension = new QLabel(this);
    txtEndingExtension = new QLineEdit(this);
    cmdOK = new QPushButton(this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);

    const std::pair<QWidget*, const char*> names[] = {
        {lblStartingExtension, "lblStartingExtension"}, {txtStartingExtension, "txtStartingExtension"},
        {lblEndingExtension, "lblEndingExtension"},     {txtEndingExtension, "txtEndingExtension"},
        {cmdOK, "cmdOK"},                               {cmdCancel, "cmdCancel"}};
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));

    auto* boxes = new QFormLayout;
    boxes->setLabelAlignment(Qt::AlignRight);
    for (const auto& [label, box] : {std::pair{lblStartingExtension, txtStartingExtension},
                                     std::pair{lblEndingExtension, txtEndingExtension}}) {
        box->setMaxLength(longestExtension);
        // The dialog filters the key presses of both boxes.
        box->installEventFilter(this);
        label->setBuddy(box);
        boxes->addRow(label, box);
    }

    auto* buttons = new QDialogButtonBox(this);
    // The button box orders the buttons by their roles in the platform's usual way.
    buttons->addButton(cmdOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
    // Wired straight to accept and reject: OK makes no check on the texts.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void dlgAgencyExtensions::dlgAgencyExtensions_ControlInit()
{
    cmdCancel->setText(myLoadString(cancelCaption));
    cmdOK->setText(myLoadString(okCaption));
    lblStartingExtension->setText(myLoadString(startingCaption));
    lblEndingExtension->setText(myLoadString(endingCaption));
}

bool dlgAgencyExtensions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isTypedNonDigit(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

std::optional<RangeTexts> dlgAgencyExtensions::ask(const RangePromptRequest& request)
{
    setWindowTitle(request.caption);
    // Both boxes are overwritten on every request, so nothing from the previous prompt remains.
    txtStartingExtension->setText(request.start);
    txtEndingExtension->setText(request.end);
    // When the start is not editable, only the end box is enabled and takes focus; the start box's
    // text is still returned.
    txtStartingExtension->setEnabled(request.startEditable);
    (request.startEditable ? txtStartingExtension : txtEndingExtension)->setFocus();
    // exec runs a local event loop until OK, Cancel, Escape or close; any result other than
    // Accepted counts as cancel.
    if (exec() != Accepted)
        return std::nullopt;
    // The texts come back exactly as typed and may be empty.
    return RangeTexts{txtStartingExtension->text(), txtEndingExtension->text()};
}

dlgAgencyExtensions& rangeDialog()
{
    QPointer<dlgAgencyExtensions>& dialog = loadedDialog();
    // Null at first use and after unloadRangeDialog.
    if (!dialog)
        dialog = new dlgAgencyExtensions;
    return *dialog;
}

void unloadRangeDialog()
{
    // Deleting a null pointer does nothing, so this is harmless when no dialog is loaded.
    delete loadedDialog().data();
}

} // namespace talvo::rostavia
