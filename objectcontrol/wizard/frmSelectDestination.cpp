/*
 * Builds the destination page's window: a header band, an instruction label, the list of
 * destinations and a read-only status box, all under the base dialog's body. The list reports back
 * to the page logic: a row change calls select, and a double click calls chooseAndGoOn with that
 * row. Each time the page is shown, showPage reads the title, description, instruction, entries
 * and status from the page again. showEntries then restores the page's selected row with the
 * list's signals blocked, so restoring it does not call select again.
 */
#include "objectcontrol/wizard/frmSelectDestination.h"

#include "common/localize/Localize.h"
#include "common/util/ShownItems.h"
#include "objectcontrol/wizard/PagePanels.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo::objectcontrol {
namespace {

constexpr int instructionCaption = 1124;

} // namespace

frmSelectDestination::frmSelectDestination(DestinationPage& page)
    : WizardPageDialog(page), m_destination(page), m_header(new HeaderBand(this)),
      lblInstruction(plainTextLabel(this, "lblInstruction")), lstDestinationSystems(new QListWidget(this)),
      txtStatus(new QPlainTextEdit(this))
{
    lstDestinationSystems->setObjectName(QStringLiteral("lstDestinationSystems"));
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    // The box is four lines of the current font tall plus a fixed 12 pixels, so its height does
    // not change with how much status text it holds.
    txtStatus->setFixedHeight(txtStatus->fontMetrics().lineSpacing() * 4 + 12);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(9, 6, 9, 6);
    content->addWidget(lblInstruction);
    content->addWidget(lstDestinationSystems, 1);
    content->addWidget(txtStatus);
    body().addWidget(m_header);
    body().addLayout(content, 1);

    connect(lstDestinationSystems, &QListWidget::currentRowChanged, &page, &DestinationPage::select);
    connect(lstDestinationSystems, &QListWidget::itemDoubleClicked, this,
            [this](const QListWidgetItem* item) { m_destination.chooseAndGoOn(lstDestinationSystems->row(item)); });
    completeLoad();
}

void frmSelectDestination::frmSelectDestination_Auto_Init()
{
    setFrameCaptions();
    // This localized caption stays unless showPage finds an instruction of the page's own.
    lblInstruction->setText(myLoadString(instructionCaption));
}

void frmSelectDestination::showPage()
{
    WizardPageDialog::showPage();
    m_header->setTexts(m_destination.title(), m_destination.description());
    // When the page's instruction is empty, the label keeps whatever text it last had.
    if (!m_destination.instruction().isEmpty())
        lblInstruction->setText(m_destination.instruction());
    showEntries();
    showPlainText(*txtStatus, m_destination.status());
}

void frmSelectDestination::showEntries()
{
    QStringList texts;
    for (const DestinationPage::Entry& entry : m_destination.entries())
        texts.append(entry.text());
    showListItems(*lstDestinationSystems, texts);
    // Showing the page's choice is no choice of the administrator's.
    const QSignalBlocker blocker(lstDestinationSystems);
    lstDestinationSystems->setCurrentRow(m_destination.selectedIndex());
}

} // namespace talvo::objectcontrol
