#pragma once

#include "objectcontrol/wizard/WizardPage.h"

#include <QDialog>

#include <memory>

class QPushButton;
class QVBoxLayout;

namespace talvo::objectcontrol {

class WizardRun;

// The window every wizard page shares: the page's own controls above two rules and
// the frame's buttons cmdBack, cmdNext (cmdFinish on the last page), cmdCancel and
// cmdHelp. It shows its page's state and hands the presses and the close box to it;
// whether the window is shown or hidden is the page list's business.
//
// A page's window derives from it, builds its controls into body() in its
// constructor, then calls completeLoad(). Its class is named after the form and has a
// public Q_INVOKABLE caption loader named after the form followed by "_Auto_Init",
// which the control's language switch calls by that name.
class WizardPageDialog : public QDialog {
    Q_OBJECT
public:
    ~WizardPageDialog() override;

    WizardPage& page() const { return m_page; }

protected:
    enum class NextButton { Next, Finish };
    explicit WizardPageDialog(WizardPage& page, NextButton nextButton = NextButton::Next);

    // Where the page's own controls go.
    QVBoxLayout& body() const { return *m_body; }
    // The fonts of the language, the captions (through the caption loader) and the
    // page's state: the last step of a page window's constructor.
    void completeLoad();
    // Back 1011, Next 1007, Cancel 1016 and Help 1006.
    void setFrameCaptions();
    // Shows the page's state: the caption and the buttons. A window with controls of its
    // own extends it.
    virtual void showPage();

    void closeEvent(QCloseEvent* event) override;
    // Escape is the close box.
    void reject() override;

    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

private:
    WizardPage& m_page;
    QVBoxLayout* m_body = nullptr;
};

// A page and the window that shows it: Dialog names its page class as Dialog::Logic,
// which is made with the run and the arguments given.
template <typename Dialog, typename... Arguments>
std::shared_ptr<typename Dialog::Logic> makePage(WizardRun& run, Arguments&&... arguments)
{
    using Logic = typename Dialog::Logic;
    auto page = std::make_shared<Logic>(run, std::forward<Arguments>(arguments)...);
    page->setViewFactory([](WizardPage& logic) -> std::unique_ptr<WizardPageDialog> {
        return std::make_unique<Dialog>(static_cast<Logic&>(logic));
    });
    return page;
}

} // namespace talvo::objectcontrol
