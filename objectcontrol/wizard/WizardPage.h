#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace talvo {
class Routine;
}

namespace talvo::objectcontrol {

class WizardPageDialog;
class WizardRun;

// What one page of a wizard does, without its window: the frame's buttons (Back,
// Next, Cancel, Help), the window's caption and close box, and the moves through the
// run's page list. A page adds its own state and rules by overriding the hooks; its
// window (WizardPageDialog) shows that state and forwards the presses here, and tests
// press the buttons here directly.
//
// Every press runs as a routine of the page, logged under the page's form name and
// the handler's name ("[frmWelcome]cmdNext_Click"); a failure inside it is logged and
// ends the handler, never the program.
class WizardPage : public QObject {
    Q_OBJECT
public:
    // Which of the frame's buttons can be pressed.
    struct Buttons {
        bool back = true;
        bool next = true;
        bool cancel = true;
        bool help = true;
        friend bool operator==(const Buttons&, const Buttons&) = default;
    };

    WizardPage(WizardRun& run, QString formName);
    ~WizardPage() override;

    // The form's name: its log tag and its window's object name, such as "frmWelcome".
    const QString& formName() const { return m_formName; }
    WizardRun& run() const { return m_run; }
    const Buttons& buttons() const { return m_buttons; }
    // The window's caption; empty until the page sets one.
    const QString& caption() const { return m_caption; }

    // Called by the page list: the first showing in the run, every showing, the end of
    // the run.
    void load();
    void activate();
    void unload();
    bool isLoaded() const { return m_loaded; }

    // The frame's buttons and the window's close box.
    void next();
    void back();
    void cancel();
    void closeWindow();

    // The window that shows the page (see makePage).
    using ViewFactory = std::function<std::unique_ptr<WizardPageDialog>(WizardPage&)>;
    void setViewFactory(ViewFactory factory) { m_viewFactory = std::move(factory); }
    // Raises a failure for a page made without a window.
    std::unique_ptr<WizardPageDialog> makeView();

    // "[" + form name + "]" + routine.
    QString tag(const QString& routine) const;

signals:
    // Something the window shows has changed.
    void changed();
    // The page wants the focus on its Next (or Finish) button.
    void nextFocusRequested();

protected:
    virtual void onLoad() {}
    virtual void onActivate() {}
    // The page goes back to what it is before its first showing.
    virtual void onUnload() {}
    // Next: the page's own work, then the next state (the default does only that).
    virtual void onNext();
    // Back: the previous state.
    virtual void onBack();
    // Cancel: the run ends as cancelled.
    virtual void onCancel();
    // The close box: a Cancel while the operation has not started and the run is not
    // cancelled; nothing otherwise.
    virtual void onCloseWindow();

    void setButtons(const Buttons& buttons);
    void setNextEnabled(bool enabled);
    void setCaption(const QString& caption);

    // Runs an event handler of the page (a button, a timer, a list) as its routine.
    void runHandler(const char* handler, const std::function<void()>& body);
    // Runs a part of a handler as one step of its routine: a failure is logged and the
    // handler goes on with its next step. False when the step failed.
    bool step(const std::function<void()>& action);

private:
    WizardRun& m_run;
    QString m_formName;
    Buttons m_buttons;
    QString m_caption;
    bool m_loaded = false;
    ViewFactory m_viewFactory;
    // The routine of the handler that runs now.
    Routine* m_routine = nullptr;
};

} // namespace talvo::objectcontrol
