#pragma once

#include "objectcontrol/wizard/WizardPageLists.h"
#include "server/demo/DemoIds.h"
#include "tests/objectcontrol/wizard/TestPages.h"
#include "tests/objectcontrol/wizard/TestWizards.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace talvo::objectcontrol::test {

using server::demo::ObjectKind;

// The report style sheets in the folder, where the control looks for them beside itself.
inline void copyReportStyleSheets(const QDir& folder)
{
    const QDir sheets(QStringLiteral(TALVO_SOURCE_DIR "/resources/stylesheets"));
    for (const QString& sheet : sheets.entryList({QStringLiteral("*.xsl")}))
        QFile::copy(sheets.filePath(sheet), folder.filePath(sheet));
}

// Decision pages that decide nothing: the tests file the decisions in the run.
inline SourceDecisionPages silentDecisionPages(WizardRun& run)
{
    const auto page = [&run](const char* name) { return std::make_shared<RecordingPage>(run, QLatin1String(name)); };
    return {page("frmCallerInput"), page("frmAfterMessage"),     page("frmGreetings"),
            page("frmSubscriber"),  page("frmDirectoryHandler"), page("frmOwnersRecipients")};
}

inline QString talvo1Id(ObjectKind kind, const char* alias)
{
    return server::demo::objectId(QStringLiteral("TALVO1"), kind, QLatin1String(alias));
}

// The administrator's decisions of a delete, as the pages file them.
struct Decisions {
    classTVC owner = decisionOf(MarroTVC::actionNoAction, QStringLiteral("Bob Jones"), MarroTVC::objecttypeSubscriber,
                                talvo1Id(ObjectKind::Subscriber, "bjones"));
    classTVC recipient = decisionOf(MarroTVC::actionNoAction, QStringLiteral("Sales Team"),
                                    MarroTVC::objecttypePublicDistributionList,
                                    talvo1Id(ObjectKind::PublicList, "salesteam"));
    classTVC callerInput = decisionOf(MarroTVC::actionSendCallerTo, QStringLiteral("Operator"),
                                      MarroTVC::objecttypeCallHandler, talvo1Id(ObjectKind::CallHandler, "operatorch"),
                                      QStringLiteral("PHTransfer"));
    classTVC afterMessage = decisionOf(MarroTVC::actionHangup);
    classTVC afterGreeting = decisionOf(MarroTVC::actionSendCallerTo, {}, 0, {}, QStringLiteral("GreetingsAdministrator"));
    classTVC subscriberExit = decisionOf(MarroTVC::actionSendCallerTo, QStringLiteral("Goodbye"),
                                         MarroTVC::objecttypeCallHandler,
                                         talvo1Id(ObjectKind::CallHandler, "goodbyech"), QStringLiteral("PHGreeting"));
    classTVC directoryHandler = decisionOf(MarroTVC::actionHangup);

    void fileIn(WizardContext& context) const
    {
        using K = WizardKeys;
        context.set(K::SourceSystem_Owner, owner);
        context.set(K::SourceSystem_Recipient, recipient);
        context.set(K::SourceSystem_CallerInput, callerInput);
        context.set(K::SourceSystem_AfterMessage, afterMessage);
        context.set(K::SourceSystem_AfterGreeting, afterGreeting);
        context.set(K::SourceSystem_SubscriberExit, subscriberExit);
        context.set(K::SourceSystem_DirectoryHandler, directoryHandler);
    }
};

// The administrator of a delete wizard shown headlessly: steps to the progress page,
// files the decisions there, starts the delete and, once the caller has looked at the
// finished page, presses Finish.
inline void answerDeleteWizard(WizardRun& run, const Decisions& decisions = {},
                               const std::function<void(WizardRun&)>& atFinish = {})
{
    PageList& pages = run.pages();
    nextUntil(run, pages.stateCount() - 2);
    decisions.fileIn(run.context);
    pages.currentPage().next();
    if (atFinish)
        atFinish(run);
    pages.currentPage().next();
}

} // namespace talvo::objectcontrol::test
