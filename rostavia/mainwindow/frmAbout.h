#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;

namespace talvo::rostavia {

// The about box: the program's name and version, and the language menu under the
// "Change Language" link. At start-up it is the splash, shown without its OK button;
// later the About command shows it modally. OK hides it; the title-bar button
// destroys it, and its next use makes it afresh.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Captions in the current language; the language switch calls it by name.
    Q_INVOKABLE void frmAbout_ControlInit();

    QMenu& mnuSelectLanguage() { return *m_languageMenu; }
    // Hidden while the box is the start-up splash.
    void setOkVisible(bool visible);

private:
    void buildControls();
    void fillLanguageMenu();
    void chooseLanguage(const QString& tag);
    // A failed load step is shown and the load goes on with the next one.
    void loadStep(const std::function<void(frmAbout*)>& step);

    QLabel* lblProductName = nullptr;
    QLabel* lblVersionTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblChangeLanguage = nullptr;
    QPushButton* cmdOK = nullptr;
    QMenu* m_languageMenu = nullptr;
};

// The program's about box, made at its first use.
frmAbout& aboutBox();
// Start-up: the box without OK, shown modeless while the program loads; the caller
// lets it paint.
void showAboutBoxAsSplash();
// The main window's load ends the splash: OK comes back and the box is hidden.
void endAboutBoxSplash();
// The About command.
void showAboutBoxModal();

} // namespace talvo::rostavia
