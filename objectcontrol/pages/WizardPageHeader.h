#pragma once

#include <QFrame>

class QLabel;

namespace talvo::objectcontrol {

// The white band at the top of a wizard page: its title in bold, the description
// below it and the wizard's picture on the right.
class WizardPageHeader : public QFrame {
    Q_OBJECT
public:
    explicit WizardPageHeader(QWidget* parent);

    void setTexts(const QString& title, const QString& description);

private:
    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* picGraphic = nullptr;
};

} // namespace talvo::objectcontrol
