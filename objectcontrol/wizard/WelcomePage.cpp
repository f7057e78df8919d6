#include "objectcontrol/wizard/WelcomePage.h"

#include "common/localize/Localize.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

constexpr int initialDelayMilliseconds = 500;
// The example subscriber every server has; it may not be moved.
const QString exampleSubscriberAlias = QStringLiteral("esubscriber");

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
    m_timer.setSingleShot(true);
    m_timer.setInterval(initialDelayMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] { runPreChecks(); });
}

void WelcomePage::onLoad()
{
    setStatus({});
    setButtons({.back = false, .next = false, .cancel = true, .help = true});
    m_timer.start();
}

void WelcomePage::onUnload()
{
    m_timer.stop();
}

void WelcomePage::onActivate()
{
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

QStringList WelcomePage::refusalsOf(const WizardContext& object, const QString& indent) const
{
    QStringList refusals;
    const QString name = object.value(K::ObjectName);
    if (object.value(K::Undeletable))
        refusals.append(indent + name + myLoadString(cannotBeDeleted));
    if (run().isMove() && object.value(K::Alias).toLower() == exampleSubscriberAlias)
        refusals.append(name + myLoadString(cannotBeMoved));
    return refusals;
}

void WelcomePage::checkSingleObject()
{
    const WizardContext& object = run().context;
    const QString name = object.value(K::ObjectName);
    const QString server = object.value(K::SourceSystem);
    const WizardTexts& texts = run().isMove() ? moveTexts : deleteTexts;
    QStringList lines{
        myLoadString(texts.checking) + name + QStringLiteral("..."),
        myLoadString(connectedTo) + server,
        myLoadString(retrievingFrom) + server,
        myLoadString(ensuring) + name + myLoadString(canBeDeletedFrom) + server + QStringLiteral("..."),
    };
    const QString indent = QStringLiteral("  ");
    const QStringList refusals = refusalsOf(object, indent);
    if (!object.value(K::Undeletable))
        lines.append(indent + name + myLoadString(canBeDeleted));
    lines += refusals;
    setStatus(lines.join(QLatin1Char('\n')));
    setNextEnabled(refusals.isEmpty());
    if (refusals.isEmpty())
        emit nextFocusRequested();
}

void WelcomePage::checkEveryObject()
{
    QStringList refusals;
    for (const WizardContext& object : std::as_const(run().objectRecords))
        refusals += refusalsOf(object, {});
    const WizardTexts& texts = run().isMove() ? moveTexts : deleteTexts;
    if (refusals.isEmpty()) {
        setStatus(myLoadString(texts.allPass));
        setNextEnabled(true);
        emit nextFocusRequested();
        return;
    }
    refusals += {QString(), myLoadString(texts.someRefused), myLoadString(removeFromSelection), myLoadString(tryAgain)};
    setStatus(refusals.join(QLatin1Char('\n')));
}

void WelcomePage::setStatus(const QString& status)
{
    m_status = status;
    emit changed();
}

} // namespace talvo::objectcontrol
