/*
 * Runs each page event (load, activate, unload, the buttons, the close box) as a logged routine
 * tagged with the form name. It keeps the frame's button states and caption, and signals changed
 * when either of them changes. The default button hooks move through the run's page list, and the
 * view factory builds the page's window.
 */
#include "objectcontrol/wizard/WizardPage.h"

#include "common/error/ErrorHandler.h"
#include "objectcontrol/wizard/WizardPageDialog.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {

WizardPage::WizardPage(WizardRun& run, QString formName) : m_run(run), m_formName(std::move(formName)) {}

WizardPage::~WizardPage() = default;

QString WizardPage::tag(const QString& routine) const
{
    return QLatin1Char('[') + m_formName + QLatin1Char(']') + routine;
}

void WizardPage::runHandler(const char* handler, const std::function<void()>& body)
{
    // m_routine points at the running handler's routine so that step can reach it; the outer one
    // is put back afterwards, so a handler run from inside another, such as a close box that
    // cancels, returns to its caller's routine.
    Routine routine(tag(QLatin1String(handler)), ErrorForm::Unbounded);
    Routine* const outer = std::exchange(m_routine, &routine);
    routine.run([&] { routine.step(body); });
    m_routine = outer;
}

bool WizardPage::step(const std::function<void()>& action)
{
    // A step called outside any handler raises a failure instead of running.
    if (m_routine == nullptr)
        raiseFailure(unspecifiedFailureNumber, m_formName + QStringLiteral(": a step outside of a handler"));
    return m_routine->step(action);
}

void WizardPage::load()
{
    m_loaded = true;
    runHandler("Form_Load", [this] { onLoad(); });
}

void WizardPage::activate()
{
    runHandler("Form_Activate", [this] { onActivate(); });
}

void WizardPage::unload()
{
    m_loaded = false;
    runHandler("Form_Unload", [this] { onUnload(); });
    // Buttons and caption go back to their defaults after onUnload, so the next load starts like
    // the first.
    m_buttons = {};
    m_caption.clear();
    emit changed();
}

void WizardPage::next()
{
    runHandler("cmdNext_Click", [this] { onNext(); });
}

void WizardPage::back()
{
    runHandler("cmdBack_Click", [this] { onBack(); });
}

void WizardPage::cancel()
{
    runHandler("cmdCancel_Click", [this] { onCancel(); });
}

void WizardPage::closeWindow()
{
    runHandler("Form_QueryUnload", [this] { onCloseWindow(); });
}

void WizardPage::onNext()
{
    m_run.pages().nextState();
}

void WizardPage::onBack()
{
    m_run.pages().prevState();
}

void WizardPage::onCancel()
{
    m_run.pages().cancelWizard();
}

void WizardPage::onCloseWindow()
{
    // A run that has already started its operation or been cancelled ignores the close box, so no
    // second cancel is run.
    if (!m_run.operationStarted && !m_run.cancelled)
        cancel();
}

void WizardPage::setButtons(const Buttons& buttons)
{
    if (m_buttons == buttons)
        return;
    m_buttons = buttons;
    emit changed();
}

void WizardPage::setNextEnabled(bool enabled)
{
    Buttons buttons = m_buttons;
    buttons.next = enabled;
    setButtons(buttons);
}

void WizardPage::setCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    emit changed();
}

std::unique_ptr<WizardPageDialog> WizardPage::makeView()
{
    if (!m_viewFactory)
        raiseFailure(unspecifiedFailureNumber, QStringLiteral("The page ") + m_formName + QStringLiteral(" has no window."));
    return m_viewFactory(*this);
}

} // namespace talvo::objectcontrol
