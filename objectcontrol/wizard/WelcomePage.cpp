/*
 * Shows the welcome texts for the run's action and checks each object when the delay timer fires
 * after load. An object is refused if it is undeletable or, in a move, if it is the example
 * subscriber. Load disables Back and Next and starts the timer, and unload stops it. A pass
 * enables Next and asks for its focus. The status, built line by line, and the texts reach the
 * window through changed.
 */
#include "objectcontrol/wizard/WelcomePage.h"

#include "common/localize/Localize.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

// The example subscriber every server has; it may not be moved.
const QString exampleSubscriberAlias = QStringLiteral("esubscriber");

// The string ids of one action's texts, picked by the run's action.
struct WizardTexts {
    int caption;
    int welcome;
    int body;
    int checking;
    int allPass;
    int someRefused;
};
constexpr WizardTexts moveTexts{1083, 1162, 1155, 1034, 1241, 1243};
constexpr WizardTexts deleteTexts{1044, 1161, 1154, 1033, 1251, 1252};

constexpr int connectedTo = 1000;
constexpr int canBeDeletedFrom = 1001;
constexpr int canBeDeleted = 1002;
constexpr int cannotBeDeleted = 1003;
constexpr int ensuring = 1057;
constexpr int retrievingFrom = 1094;
constexpr int cannotBeMoved = 1238;
constexpr int removeFromSelection = 1244;
constexpr int tryAgain = 1245;

} // namespace

WelcomePage::WelcomePage(WizardRun& run) : WizardPage(run, QStringLiteral("frmWelcome"))
{
    // Each timeout runs the checks as a logged handler; runPreChecks stops the timer first, so one
    // load gives one check.
    connect(&m_timer, &platform::DelayTimer::timeout, this, [this] { runPreChecks(); });
}

void WelcomePage::onLoad()
{
    setStatus({});
    // Next stays off until a check passes, so meanwhile only Cancel and Help can be pressed.
    setButtons({.back = false, .next = false, .cancel = true, .help = true});
    m_timer.start();
}

void WelcomePage::onUnload()
{
    m_timer.stop();
}

void WelcomePage::onActivate()
{
    // On a null result the page keeps its caption and texts unchanged.
    const WizardTexts* texts = run().byAction(moveTexts, deleteTexts);
    if (texts == nullptr)
        return;
    setCaption(myLoadString(texts->caption));
    m_welcome = myLoadString(texts->welcome);
    m_body = myLoadString(texts->body);
    emit changed();
}

void WelcomePage::runPreChecks()
{
    runHandler("timerInitialDelay_Timer", [this] {
        m_timer.stop();
        setNextEnabled(false);
        if (run().multipleObjects())
            checkEveryObject();
        else
            checkSingleObject();
    });
}

void WelcomePage::checkSingleObject()
{
    const WizardContext& object = run().context;
    const QString name = object.value(K::ObjectName);
    const QString server = object.value(K::SourceSystem);
    const WizardTexts& texts = run().isMove() ? moveTexts : deleteTexts;
    const QString indent = QStringLiteral("  ");
    QStringList lines{
        myLoadString(texts.checking) + name + QStringLiteral("..."),
        myLoadString(connectedTo) + server,
        myLoadString(retrievingFrom) + server,
        myLoadString(ensuring) + name + myLoadString(canBeDeletedFrom) + server + QStringLiteral("..."),
    };
    // The first refusal ends the check: an object that cannot be deleted is not looked
    // at any further.
    bool refused = object.value(K::Undeletable);
    if (refused) {
        lines.append(indent + name + myLoadString(cannotBeDeleted));
    } else {
        lines.append(indent + name + myLoadString(canBeDeleted));
        refused = isExampleSubscriberMoved(object);
        if (refused)
            lines.append(name + myLoadString(cannotBeMoved));
    }
    setStatus(lines.join(QLatin1Char('\n')));
    if (!refused)
        passed();
}

void WelcomePage::checkEveryObject()
{
    QString status;
    for (const WizardContext& object : std::as_const(run().objectRecords)) {
        const QString name = object.value(K::ObjectName);
        // An undeletable object adds its line and the loop goes on, so every one is listed; two
        // undeletable objects give two lines, then the refusal summary.
        if (object.value(K::Undeletable))
            status += name + myLoadString(cannotBeDeleted) + QLatin1Char('\n');
        // The example subscriber stops the whole check at once, without a summary.
        if (isExampleSubscriberMoved(object)) {
            // The lines gathered so far stay above the refusal, with a blank line between.
            setStatus(status + QLatin1Char('\n') + name + myLoadString(cannotBeMoved));
            return;
        }
    }
    const WizardTexts& texts = run().isMove() ? moveTexts : deleteTexts;
    // Only the undeletable check adds to the status, so an empty status means no object was
    // refused.
    if (status.isEmpty()) {
        setStatus(myLoadString(texts.allPass));
        passed();
        return;
    }
    // A blank line, then the refusal texts; Next stays disabled.
    setStatus(status + QStringList{QString(), myLoadString(texts.someRefused), myLoadString(removeFromSelection),
                                   myLoadString(tryAgain)}
                           .join(QLatin1Char('\n')));
}

bool WelcomePage::isExampleSubscriberMoved(const WizardContext& object) const
{
    // Compared in lower case, so any casing of the alias matches; a delete run never refuses on
    // it.
    return run().isMove() && object.value(K::Alias).toLower() == exampleSubscriberAlias;
}

void WelcomePage::passed()
{
    setNextEnabled(true);
    emit nextFocusRequested();
}

void WelcomePage::setStatus(const QString& status)
{
    m_status = status;
    emit changed();
}

} // namespace talvo::objectcontrol
