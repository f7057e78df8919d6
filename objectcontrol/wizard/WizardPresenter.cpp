/*
 * Presents a run's page list either through a presenter installed with setWizardPresenter or as a
 * loop of modal dialogs. Each pass runs exec on the current page's window. When the list emits
 * pageShown or ended, the shown window is closed, exec returns, and the loop reads the new current
 * state.
 */
#include "objectcontrol/wizard/WizardPresenter.h"

#include "objectcontrol/wizard/WizardPageDialog.h"
#include "objectcontrol/wizard/WizardRun.h"

#include <QPointer>

#include <map>

namespace talvo::objectcontrol {
namespace {

std::optional<WizardPresenter>& installedPresenter()
{
    static std::optional<WizardPresenter> presenter;
    return presenter;
}

} // namespace

void showWizardModally(WizardRun& run)
{
    PageList& pages = run.pages();
    // One window per page, made when the page is first shown and kept, hidden, while
    // the run goes on.
    std::map<WizardPage*, std::unique_ptr<WizardPageDialog>> windows;
    QPointer<WizardPageDialog> shown;
    // The QPointer makes the handler do nothing when no window is in exec, for example during
    // start().
    const auto closeShown = [&shown] {
        if (shown)
            shown->done(QDialog::Accepted);
    };
    const QMetaObject::Connection moved = QObject::connect(&pages, &PageList::pageShown, closeShown);
    const QMetaObject::Connection ended = QObject::connect(&pages, &PageList::ended, closeShown);

    pages.start();
    while (!pages.hasEnded()) {
        const int state = pages.currentState();
        WizardPage& page = pages.currentPage();
        // operator[] inserts an empty slot on a page's first visit. Every window lives until the
        // map is destroyed on return.
        std::unique_ptr<WizardPageDialog>& window = windows[&page];
        if (!window)
            window = page.makeView();
        // Later states take the geometry of the first page's window, but only if that window was
        // made.
        if (state > 0) {
            const auto first = windows.find(&pages.pageAt(0));
            if (first != windows.end())
                window->setGeometry(first->second->geometry());
        }
        shown = window.get();
        window->exec();
        shown = nullptr;
    }
    // The handler captures a local by reference, so both connections must be cut before returning.
    QObject::disconnect(moved);
    QObject::disconnect(ended);
}

void presentWizard(WizardRun& run)
{
    if (installedPresenter())
        (*installedPresenter())(run);
    else
        showWizardModally(run);
}

void setWizardPresenter(std::optional<WizardPresenter> presenter)
{
    installedPresenter() = std::move(presenter);
}

} // namespace talvo::objectcontrol
