/*
 * Builds the window that a destination list page shows, from the page's DestinationList
 * description: a header band, a guidance label, one option beside a combo box of the page's
 * entries, and a note below them. The constructor lays out the controls and sends the user's list
 * choices to the page's chooseEntry. setCaptions loads the option's caption by string number.
 * showPage refills every text and the list from the page each time the page is shown, and hides
 * the note when it is empty.
 */
#include "objectcontrol/pages/frmDestinationList.h"

#include "common/localize/Localize.h"
#include "common/util/ShownItems.h"
#include "objectcontrol/wizard/PagePanels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace talvo::objectcontrol {

DestinationListDialog::DestinationListDialog(DestinationListPage& page) : WizardPageDialog(page), m_page(page)
{
    const DestinationList& list = page.list();
    m_header = new HeaderBand(this);
    lblGuidance = plainTextLabel(this, "lblGuidance");
    // The page offers one way: an object the destination has.
    m_option = new QRadioButton(this);
    // The control names come from the page's list description rather than being fixed here.
    m_option->setObjectName(list.optionControl);
    // Checked from the start because it is the only option, and nothing in this window unchecks
    // it.
    m_option->setChecked(true);
    m_list = new QComboBox(this);
    m_list->setObjectName(list.listControl);
    m_list->setMinimumWidth(220);
    m_note = plainTextLabel(this, "lblListNote");

    auto* choice = new QHBoxLayout;
    choice->addWidget(m_option);
    choice->addWidget(m_list, 1);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(21, 9, 9, 9);
    content->addWidget(lblGuidance);
    content->addSpacing(24);
    content->addLayout(choice);
    content->addWidget(m_note);
    content->addStretch(1);
    body().addWidget(m_header);
    body().addLayout(content, 1);

    // activated is emitted only for a user's choice, not for the setCurrentIndex in showPage, so
    // refilling the list never reports a choice back to the page.
    connect(m_list, &QComboBox::activated, &page, &DestinationListPage::chooseEntry);
    if (list.focusOnNext)
        cmdNext->setFocus();
}

void DestinationListDialog::setCaptions()
{
    m_option->setText(myLoadString(m_page.list().optionCaption));
    setFrameCaptions();
}

void DestinationListDialog::showPage()
{
    WizardPageDialog::showPage();
    m_header->setTexts(m_page.title(), m_page.description());
    lblGuidance->setText(m_page.guidance());

    QStringList names;
    for (const ListEntry& entry : m_page.entries())
        names.append(entry.name);
    showComboItems(*m_list, names);
    // An index of -1 leaves the list with no selection.
    m_list->setCurrentIndex(m_page.chosenEntry());
    m_note->setText(m_page.listNote());
    // An empty note takes up no room under the list.
    m_note->setVisible(!m_page.listNote().isEmpty());
}

} // namespace talvo::objectcontrol
