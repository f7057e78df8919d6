/*
 * Declares the destination page's window. It keeps a reference to its DestinationPage and the
 * widgets that showPage refreshes from it.
 */
#pragma once

#include "objectcontrol/wizard/DestinationPage.h"
#include "objectcontrol/wizard/WizardPageDialog.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace talvo::objectcontrol {

class HeaderBand;

// The destination page's window: the locations offered and what Next found.
class frmSelectDestination : public WizardPageDialog {
    Q_OBJECT
public:
    using Logic = DestinationPage;
    explicit frmSelectDestination(DestinationPage& page);

    Q_INVOKABLE void frmSelectDestination_Auto_Init();

protected:
    void showPage() override;

private:
    // Refills the list from the page's entries and reselects the page's row without emitting a
    // signal.
    void showEntries();

    DestinationPage& m_destination;
    HeaderBand* m_header;
    QLabel* lblInstruction;
    QListWidget* lstDestinationSystems;
    QPlainTextEdit* txtStatus;
};

} // namespace talvo::objectcontrol
