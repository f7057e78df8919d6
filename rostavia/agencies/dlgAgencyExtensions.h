#pragma once

#include "rostavia/agencies/AgencyEditor.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace talvo::rostavia {

// The range dialog: the first and the last extension of a range. Only digits can be
// typed; OK confirms, and Cancel, Escape and the title bar's close cancel. What the
// texts mean is the agency dialog's business.
class dlgAgencyExtensions : public QDialog {
    Q_OBJECT
public:
    explicit dlgAgencyExtensions(QWidget* parent = nullptr);

    // Captions in the current language; the language menu calls it for every loaded window.
    Q_INVOKABLE void dlgAgencyExtensions_ControlInit();

    // Shows the request modally; the typed texts after OK, nullopt after Cancel.
    std::optional<RangeTexts> ask(const RangePromptRequest& request);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();

    QLabel* lblStartingExtension = nullptr;
    QLineEdit* txtStartingExtension = nullptr;
    QLabel* lblEndingExtension = nullptr;
    QLineEdit* txtEndingExtension = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

// The program's one range dialog, made at its first use and kept, hidden, afterwards.
dlgAgencyExtensions& rangeDialog();
void unloadRangeDialog();

} // namespace talvo::rostavia
