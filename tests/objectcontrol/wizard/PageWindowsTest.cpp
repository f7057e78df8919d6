/*
 * Shows the real page windows of a subscriber move and checks their controls by object name,
 * saving a screenshot of each page. The fixture files Alice Smith's move from TALVO1 and lays out
 * six states: welcome, destination, transition (the boundary), a class of service decision double,
 * a progress page driven by an engine double, and finished. It then starts the list. Each test
 * advances the run to a state, takes that page's shown window and drives its controls. The last
 * test separately checks the routing rule warning dialog, with a recording `DesktopOpener` handler
 * standing in for opening the page.
 */
#include "objectcontrol/interface/TalvoObjectControl.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/wizard/dlgWarning.h"
#include "objectcontrol/wizard/frmFinished.h"
#include "objectcontrol/wizard/frmSelectDestination.h"
#include "objectcontrol/wizard/frmTVCProgress.h"
#include "objectcontrol/wizard/frmTransition.h"
#include "objectcontrol/wizard/frmWelcome.h"
#include "platform/DesktopOpener.h"
#include "tests/objectcontrol/ObjectControlFixture.h"
#include "tests/objectcontrol/wizard/TestWizards.h"
#include "tests/objectcontrol/wizard/WindowControls.h"
#include "tests/rostavia/mainwindow/Screenshot.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using K = WizardKeys;
using rostavia::test::saveScreenshot;

// Collects the text of each row in list order.
QStringList rowsOf(const QListWidget& list)
{
    QStringList rows;
    for (int row = 0; row < list.count(); ++row)
        rows.append(list.item(row)->text());
    return rows;
}

// The frame's pages of Alice Smith's move from TALVO1, shown one at a time as the page
// list reaches them, each in its window.
class PageWindowsTest : public ObjectControlFixture {
protected:
    PageWindowsTest()
    {
        EXPECT_TRUE(openTalvoDB(run.sourceConnection, talvo1));
        WizardContext& context = run.context;
        context.set(K::SourceSystem, talvo1);
        context.set(K::ObjectName, QStringLiteral("Alice Smith"));
        context.set(K::ObjectIdType, objecttypeSubscriber);
        context.set(K::Alias, QStringLiteral("asmith"));
        context.set(K::DialingDomainName, QStringLiteral("East"));
        context.set(K::SubscriberType, 1);
        context.set(K::SubscriberHomeServer, QStringLiteral("MAIL01"));
        PageList& pages = run.pages();
        pages.addState(welcome, WizardSide::Source);
        pages.addState(destination, WizardSide::Source);
        pages.addState(transition, WizardSide::Source, StateMark::Boundary);
        // The decision preset here appears as the "COS" line on the progress and finished pages.
        pages.addState(std::make_shared<DecisionPageDouble>(
                           run, QStringLiteral("frmCOS"), DecisionTopic::ClassOfService,
                           decisionOf(actionUseExistingCOS, QStringLiteral("Default Subscriber"), objecttypeCOS)),
                       WizardSide::Destination);
        pages.addState(progress, WizardSide::Destination);
        pages.addState(finished, WizardSide::Destination);
        pages.start();
    }

    // Members are built in declaration order, so the run and the engine exist before the pages
    // that take them.
    std::shared_ptr<EngineDouble> engine = std::make_shared<EngineDouble>();
    WizardRun run{actionmove, false};
    std::shared_ptr<WelcomePage> welcome = makePage<frmWelcome>(run);
    std::shared_ptr<DestinationPage> destination = makePage<frmSelectDestination>(run);
    std::shared_ptr<TransitionPage> transition = makePage<frmTransition>(run);
    std::shared_ptr<ProgressPage> progress = makePage<frmTVCProgress>(run, engine);
    std::shared_ptr<FinishedPage> finished = makePage<frmFinished>(run);
};

TEST_F(PageWindowsTest, TheWelcomePageShowsThePassedChecksAndOpensNext)
{
    auto window = shownWindowOf(*welcome);
    // Next stays off until the welcome page's delay runs out. `fireHeld` fires the one held timer.
    EXPECT_FALSE(control<QPushButton>(*window, "cmdNext").isEnabled());
    // The page's half second after loading runs out.
    EXPECT_EQ(platform::DelayTimer::fireHeld(), 1);

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Move Object Wizard"));
    EXPECT_EQ(control<QLabel>(*window, "lblWelcome").text(), QStringLiteral("Welcome to the Move Object Wizard"));
    EXPECT_TRUE(control<QPlainTextEdit>(*window, "txtStatus")
                    .toPlainText()
                    .endsWith(QStringLiteral("  Alice Smith can be deleted.")));
    EXPECT_TRUE(control<QPushButton>(*window, "cmdNext").isEnabled());
    EXPECT_FALSE(control<QPushButton>(*window, "cmdBack").isEnabled());
    EXPECT_EQ(control<QPushButton>(*window, "cmdNext").toolTip(), QStringLiteral("Start wizard"));
    EXPECT_TRUE(saveScreenshot(*window, QStringLiteral("wizard_welcome")));
}

TEST_F(PageWindowsTest, TheDestinationPageListsTheLocationsOfOtherServersAndSaysWhyOneIsRefused)
{
    // The checks run before Next, so the welcome page lets the run reach the destination state.
    welcome->runPreChecks();
    welcome->next();
    auto window = shownWindowOf(*destination);
    QListWidget& list = control<QListWidget>(*window, "lstDestinationSystems");
    EXPECT_EQ(rowsOf(list), QStringList{"TALVO2 [TALVO2 Primary]"});
    EXPECT_EQ(control<QLabel>(*window, "lblTitle").text(), QStringLiteral("Select the destination system."));
    EXPECT_EQ(control<QLabel>(*window, "lblInstruction").text(),
              QStringLiteral("Select the destination system from the list below."));
    EXPECT_FALSE(control<QPushButton>(*window, "cmdNext").isEnabled());

    // Switching to MAIL02, which TALVO2 cannot reach, after the list is built makes the click a
    // refusal. The run stays at state 1 and the reason goes to `txtStatus`.
    run.context.set(K::SubscriberHomeServer, QStringLiteral("MAIL02"));
    list.setCurrentRow(0);
    EXPECT_TRUE(control<QPushButton>(*window, "cmdNext").isEnabled());
    control<QPushButton>(*window, "cmdNext").click();

    EXPECT_EQ(run.pages().currentState(), 1);
    EXPECT_TRUE(control<QPlainTextEdit>(*window, "txtStatus")
                    .toPlainText()
                    .startsWith(QStringLiteral("The selected destination system can not access")));
    EXPECT_TRUE(saveScreenshot(*window, QStringLiteral("wizard_destination")));
}

TEST_F(PageWindowsTest, TheProgressPageListsThePendingActionsAndFollowsTheEngine)
{
    run.context.set(K::DestinationSystem, talvo2);
    // Decisions are filed straight into the context. The progress page lists them as pending
    // "Change" lines, while the finished page uses "Changed".
    run.context.set(K::SourceSystem_Owner, decisionOf(actionNoAction, QStringLiteral("Bob Jones"), 1));
    run.context.set(K::SourceSystem_CallerInput,
                    decisionOf(actionSendCallerTo, QStringLiteral("Operator"), 3, {}, QStringLiteral("PHTransfer")));
    nextUntil(run, 4);
    auto window = shownWindowOf(*progress);
    // The first call sets the bar's maximum to 16 without stepping. Each of the six stepping calls
    // adds one, which gives a value of 6.
    progress->updateStatus(QStringLiteral("Copying greetings for Alice Smith"), false, 16);
    for (int step = 0; step < 6; ++step)
        progress->updateStatus(QStringLiteral("Copying greetings for Alice Smith"), true);

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Move Object Wizard - Perform Move"));
    EXPECT_EQ(control<QPlainTextEdit>(*window, "lstActions").toPlainText().toStdString(),
              "Moving object Alice Smith from TALVO1 to TALVO2\nSource System Changes\n\tChange owner  Bob Jones\n"
              "\tChange caller input keys action  -- Send Caller To Operator (Attempt transfer for)\n"
              "Destination System Changes\n\tChange COS  -- Use Existing COS Default Subscriber");
    EXPECT_EQ(control<QLineEdit>(*window, "txtStatus").text(), QStringLiteral("Copying greetings for Alice Smith"));
    EXPECT_EQ(control<QProgressBar>(*window, "pgbarOverall").value(), 6);
    EXPECT_EQ(control<QProgressBar>(*window, "pgbarOverall").maximum(), 16);
    EXPECT_TRUE(saveScreenshot(*window, QStringLiteral("wizard_progress")));
}

TEST_F(PageWindowsTest, TheFinishedPageSumsUpTheRunAndOnlyFinishes)
{
    run.context.set(K::DestinationSystem, talvo2);
    run.context.set(K::SourceSystem_AfterMessage, decisionOf(actionHangup));
    nextUntil(run, 5);
    auto window = shownWindowOf(*finished);

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Move Object Wizard Finished"));
    EXPECT_EQ(control<QLabel>(*window, "lblFinished").text(), QStringLiteral("You finished the move object wizard."));
    EXPECT_EQ(control<QPlainTextEdit>(*window, "txtChangesMade").toPlainText().toStdString(),
              "Moved object Alice Smith from TALVO1 to TALVO2\nSource System Changes\n"
              "\tChanged after message action  -- Hangup\nDestination System Changes\n"
              "\tChanged COS  -- Use Existing COS Default Subscriber\n");
    EXPECT_EQ(control<QPushButton>(*window, "cmdFinish").text(), QStringLiteral("Finish"));
    // Back and Cancel are off, so Finish is the only way on. Clicking it ends the run without
    // cancelling.
    EXPECT_FALSE(control<QPushButton>(*window, "cmdBack").isEnabled());
    EXPECT_FALSE(control<QPushButton>(*window, "cmdCancel").isEnabled());
    EXPECT_TRUE(saveScreenshot(*window, QStringLiteral("wizard_finished")));

    control<QPushButton>(*window, "cmdFinish").click();
    EXPECT_TRUE(run.pages().hasEnded());
    EXPECT_FALSE(run.cancelled);
}

// A decision names objects in full, and what tells one decision from another may come last.
TEST_F(PageWindowsTest, TheProgressAndFinishedPagesShowALongDecisionWholeWithinTheirWidth)
{
    const QString owner = QStringLiteral("Bob Jones (Send to greetings of the Eastern Regional Sales Administrators "
                                         "and of the Western Regional GreetingsAdministrators)");
    run.context.set(K::DestinationSystem, talvo2);
    run.context.set(K::SourceSystem_Owner, decisionOf(actionNoAction, owner, 1));
    const struct {
        int state;
        WizardPage* page;
        const char* box;
    } pages[] = {{4, progress.get(), "lstActions"}, {5, finished.get(), "txtChangesMade"}};
    // Each page must wrap the long owner line over more than one line, each wrapped line must fit
    // the viewport, and no horizontal scroll range may appear.
    for (const auto& [state, page, boxName] : pages) {
        nextUntil(run, state);
        auto window = shownWindowOf(*page);
        // The box is checked first as a scroll area for its scroll bar, then cast to
        // `QPlainTextEdit` to read the layout of the owner's line.
        const auto& box = control<QAbstractScrollArea>(*window, boxName);
        EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0) << boxName;
        const auto* text = qobject_cast<const QPlainTextEdit*>(&box);
        ASSERT_NE(text, nullptr) << boxName;
        const QTextBlock line = text->document()->find(owner).block();
        ASSERT_TRUE(line.isValid()) << boxName << ": " << text->toPlainText().toStdString();
        EXPECT_GT(line.layout()->lineCount(), 1) << boxName;
        for (int row = 0; row < line.layout()->lineCount(); ++row)
            EXPECT_LE(line.layout()->lineAt(row).naturalTextWidth(), text->viewport()->width()) << boxName;
    }
}

TEST_F(PageWindowsTest, TheTransitionPageTakesTheRunsTextsWhenShownAndItsCaptionsOnALanguageSwitch)
{
    // Before the run reaches the transition state, the body label still holds its placeholder
    // text. At state 2 the page fills in the destination-side text.
    auto window = shownWindowOf(*transition);
    EXPECT_EQ(control<QLabel>(*window, "lblBody").text(), QStringLiteral("Description body goes here."));
    nextUntil(run, 2);
    EXPECT_EQ(control<QLabel>(*window, "lblWelcome").text(),
              QStringLiteral("You are now going to make decisions concerning the Destination system."));

    control<QPushButton>(*window, "cmdNext").setText(QStringLiteral("stale"));
    // A language switch resets button captions at once, but leaves the run's texts as they are.
    TalvoObjectControl().setLanguage(1033);
    EXPECT_EQ(control<QPushButton>(*window, "cmdNext").text(), QStringLiteral("&Next >"));
    // Until the page is shown again.
    EXPECT_EQ(control<QLabel>(*window, "lblBody").text(), QStringLiteral("Description body goes here."));
}

TEST(RoutingRuleWarningTest, NamesTheRulesAsTextAndOpensTheirPageAsAnAddress)
{
    QStringList opened;
    // Records each open request as program and target instead of opening anything.
    platform::DesktopOpener::setHandler([&](const platform::DesktopOpener::Request& request) {
        opened.append(request.program + QLatin1Char('|') + request.target);
        return true;
    });
    dlgWarning one({QStringLiteral("SRV1"), {QStringLiteral("VIP Line")}});
    EXPECT_EQ(control<QLabel>(one, "lblRules").text(), QStringLiteral("VIP Line"));
    EXPECT_EQ(one.windowTitle(), QStringLiteral("Warning!"));

    dlgWarning three({QStringLiteral("SRV1"),
                      {QStringLiteral("VIP Line"), QStringLiteral("<b>After</b> Hours"), QStringLiteral("Night")}});
    QLabel& rules = control<QLabel>(three, "lblRules");
    EXPECT_EQ(rules.text(), QStringLiteral("VIP Line, <b>After</b> Hours, Night"));
    EXPECT_EQ(rules.textFormat(), Qt::PlainText);
    three.show();
    // Clicking the rules label opens an address built from the server name, with no program given.
    QTest::mouseClick(&rules, Qt::LeftButton);
    // Clears the handler so later tests do not record into this local list.
    platform::DesktopOpener::setHandler({});

    EXPECT_EQ(opened, QStringList{"|http://SRV1/Web/SA/FrameASP/RteFrame.asp?NavWidth=205"});
    control<QPushButton>(three, "OKButton").click();
    EXPECT_FALSE(three.isVisible());
}

} // namespace
} // namespace talvo::objectcontrol::test
