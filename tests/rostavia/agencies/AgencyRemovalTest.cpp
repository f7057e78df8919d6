/*
 * Drives the Remove Agency command through AgencyCommands with scripted message-box answers, then
 * inspects TALVO1 directly: which rows remain, which server procedures ran, and which boxes and
 * log lines appeared. Failures are forced by BEFORE DELETE triggers named refused, or by making
 * the server's list-deletion procedure raise an error. Each forced failure is then retried once
 * the cause is gone, to show the agency can still be removed. danglingReferences() checks that a
 * partial removal leaves no row naming an object that was already deleted.
 */
#include "rostavia/agencies/AgencyCommands.h"
#include "rostavia/agencies/AgencyCreation.h"

#include "server/demo/DemoIds.h"
#include "tests/rostavia/agencies/AgencyFixture.h"

namespace talvo::rostavia::test {
namespace {

using platform::MessageAnswer;
using platform::MessageBoxService;

class AgencyRemovalTest : public AgencyFixture {
protected:
    // Remove Agency on the node of that agency.
    void removeAgency(const QString& name)
    {
        // The command gets the agency name as its selected node, and each refresh it asks for
        // bumps refreshes; the third callback ignores its text.
        AgencyCommands commands([name] { return name; }, [this] { ++refreshes; }, [](const QString&) {});
        commands.mnuAgencyRemove_Click();
    }

    // Lists the agency's classes of service, templates and lists, found by the alias prefix
    // "name-", as "kind alias" and sorted, so a case can compare exactly what remains. The pattern
    // is bound three times, once for each SELECT.
    static QStringList objectsOf(const QString& name)
    {
        const QList<QVariant> pattern{name + QStringLiteral("-%")};
        return values(QStringLiteral("SELECT 'cos ' || Alias FROM Cos WHERE Alias LIKE ? UNION ALL "
                                     "SELECT 'template ' || Alias FROM SubscriberTemplate WHERE Alias LIKE ? UNION ALL "
                                     "SELECT 'list ' || Alias FROM SystemDList WHERE Alias LIKE ? ORDER BY 1"),
                      pattern + pattern + pattern);
    }
    // Returned as text because value() reads the first column as a string; a count is compared
    // with "0" or "1".
    static QString agencyRows(const QString& name)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM Agency WHERE TextName = ?"), {name});
    }
    static QString rangeRows(const QString& name)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM AgencyExtensionRange a JOIN Agency g "
                                    "ON g.AgencyObjectId = a.AgencyObjectId WHERE g.TextName = ?"),
                     {name});
    }

    // Rows of the agency tables that name an object the server no longer has, one a line.
    static std::string danglingReferences()
    {
        // Each SELECT gives one line per offending row. Joined with newlines, an empty string
        // means nothing dangles, and a failing EXPECT prints each line.
        return values(QStringLiteral(
            "SELECT 'agency ' || TextName || ' names a missing class of service' FROM Agency "
            "WHERE AdministratorCOSObjectId NOT IN (SELECT CosObjectId FROM Cos) "
            "OR ClientCOSObjectId NOT IN (SELECT CosObjectId FROM Cos) UNION ALL "
            "SELECT 'agency ' || TextName || ' names a missing template' FROM Agency "
            "WHERE AdministratorTemplateObjectId NOT IN (SELECT SubscriberTemplateObjectId FROM SubscriberTemplate) "
            "OR ClientTemplateObjectId NOT IN (SELECT SubscriberTemplateObjectId FROM SubscriberTemplate) UNION ALL "
            "SELECT 'template ' || Alias || ' names a missing class of service' FROM SubscriberTemplate "
            "WHERE CosObjectId NOT IN (SELECT CosObjectId FROM Cos) UNION ALL "
            "SELECT 'a default-list row names a missing list' FROM DefaultDlistMembership "
            "WHERE ObjectId NOT IN (SELECT SystemDListObjectId FROM SystemDList) UNION ALL "
            "SELECT 'an extension range names a missing agency' FROM AgencyExtensionRange "
            "WHERE AgencyObjectId NOT IN (SELECT AgencyObjectId FROM Agency)"))
            .join(QLatin1Char('\n'))
            .toStdString();
    }

    // A trigger that refuses deleting the table's rows that match the condition.
    static void refuseDeleting(const QString& table, const QString& condition = QStringLiteral("1"))
    {
        // Always named refused, so a case can drop it by that name before the next case creates it
        // again. With the default condition "1", every delete on the table is refused.
        run(QStringLiteral("CREATE TRIGGER refused BEFORE DELETE ON %1 WHEN %2 BEGIN SELECT RAISE(ABORT, 'refused'); "
                           "END")
                .arg(table, condition));
    }

    // Creates the agency with one extension range, as the agency dialog would.
    static void createWithRange(const QString& name)
    {
        // One pending Add with no id, 7000 - 7099. An ASSERT in this void helper only leaves the
        // helper, so the caller carries on after a failure.
        PendingRanges ranges;
        ranges.insert({QString(), RangeAction::Add, QStringLiteral("7000"), QStringLiteral("7099")});
        ASSERT_TRUE(AgencyCreation(programState().connTalvo, [](const QString&) {}).createAgency(name, ranges).created);
        ASSERT_EQ(rangeRows(name), QStringLiteral("1"));
    }

    int refreshes = 0;
};

TEST_F(AgencyRemovalTest, RemovesEverythingTheAgencyHadAndRefreshes)
{
    const QMap<QString, int> before = rowCounts();
    // Links allsubscribers to South-Client's template as a default list. The list must survive, so
    // removal deletes only the agency's own lists, not every list its templates name.
    const QString allSubscribers =
        server::demo::objectId(talvo1, server::demo::ObjectKind::PublicList, QStringLiteral("allsubscribers"));
    // Another default list of the agency's template is not the agency's own.
    run(QStringLiteral("INSERT INTO DefaultDlistMembership (ObjectId, ParentObjectId) SELECT ?, "
                       "SubscriberTemplateObjectId FROM SubscriberTemplate WHERE Alias = 'South-Client'"),
        {allSubscribers});
    // One Yes answers the confirmation question.
    MessageBoxService::script({MessageAnswer::Yes});

    removeAgency(QStringLiteral("South"));

    const QList<platform::MessageBoxRequest> boxes = shown();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().text, QStringLiteral("Are you sure you want to delete South?"));
    EXPECT_EQ(boxes.first().title, QStringLiteral("Confirm Agency Deletion"));
    EXPECT_EQ(boxes.first().buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(agencyRows(QStringLiteral("South")), QStringLiteral("0"));
    EXPECT_TRUE(objectsOf(QStringLiteral("South")).isEmpty());
    // Each of South's two lists is deleted through the server procedure; the journal shows no
    // other procedure.
    EXPECT_EQ(proceduresCalled(), (QStringList{"csp_DistributionListDelete", "csp_DistributionListDelete"}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SystemDList WHERE SystemDListObjectId = ?"), {allSubscribers}),
              QStringLiteral("1"));
    // The agency's classes of service, templates with their call handlers and
    // contents, lists, range and row are all that went.
    QMap<QString, int> after = rowCounts();
    // The counts are taken before and after, so each difference is exactly what the removal
    // deleted.
    EXPECT_EQ(before.value("Cos") - after.value("Cos"), 2);
    EXPECT_EQ(before.value("SubscriberTemplate") - after.value("SubscriberTemplate"), 2);
    EXPECT_EQ(before.value("CallHandler") - after.value("CallHandler"), 2);
    EXPECT_EQ(before.value("SystemDList") - after.value("SystemDList"), 2);
    EXPECT_EQ(before.value("DefaultDlistMembership") - after.value("DefaultDlistMembership"), 2);
    EXPECT_EQ(before.value("Agency") - after.value("Agency"), 1);
    EXPECT_EQ(before.value("AgencyExtensionRange") - after.value("AgencyExtensionRange"), 1);
    EXPECT_EQ(after.value("DirectorySyncTicket"), 0);
    // No menu entry is left under a call handler that went with the templates.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM MenuEntry WHERE ParentObjectId NOT IN "
                                   "(SELECT CallHandlerObjectId FROM CallHandler)")),
              QStringLiteral("0"));
    // North keeps its six objects: two each of classes of service, templates and lists.
    EXPECT_EQ(objectsOf(QStringLiteral("North")).size(), 6);
    const QString log = newLogText();
    EXPECT_TRUE(log.contains(QStringLiteral("User selected to delete agency: South")));
    EXPECT_TRUE(log.contains(QStringLiteral("Deleting Distribution List: South-Client")));
}

TEST_F(AgencyRemovalTest, AnAgencyWithSubscribersIsKept)
{
    struct Case {
        const char* name;
        QString arrange;
        QString text;
    };
    // The wording follows the count. 3 gives "there are 3 subscribers … these subscribers" and 1
    // gives "there is 1 subscriber … this subscriber". The second case deletes both clients and
    // leaves nadmin; cases run in order on the same data.
    const Case cases[] = {
        {"three members of both sides", {},
         QStringLiteral("Cannot remove this agency because there are 3 subscribers still active.\r\n\r\nYou must "
                        "first delete these subscribers before removing this agency.")},
        {"one member",
         QStringLiteral("DELETE FROM Subscriber WHERE Alias IN ('nclient1', 'nclient2')"),
         QStringLiteral("Cannot remove this agency because there is 1 subscriber still active.\r\n\r\nYou must first "
                        "delete this subscriber before removing this agency.")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        if (!test.arrange.isEmpty())
            run(test.arrange);

        removeAgency(QStringLiteral("North"));

        const QList<platform::MessageBoxRequest> boxes = shown();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes.first().text, test.text);
        EXPECT_EQ(boxes.first().title, QStringLiteral("Cannot remove agency: North"));
        EXPECT_EQ(boxes.first().icon, platform::MessageIcon::Critical);
        // No refresh happens while the agency is kept, across both cases.
        EXPECT_EQ(refreshes, 0);
        EXPECT_EQ(agencyRows(QStringLiteral("North")), QStringLiteral("1"));
        EXPECT_EQ(objectsOf(QStringLiteral("North")).size(), 6);
    }
}

TEST_F(AgencyRemovalTest, RemovalIsRefusedWhenTheAgencyIsNotClear)
{
    struct Case {
        const char* name;
        QString agency;
        std::function<void()> arrange;
        QString text;
    };
    // Each case stops before the question: an unknown name, a duplicate name, and a closed
    // connection. Only the prefix of the text is compared, because the last case appends the
    // database error.
    const Case cases[] = {
        {"no such agency", QStringLiteral("West"), [] {}, QStringLiteral("There is no agency named West.")},
        {"two agencies of the name", QStringLiteral("South"),
         [] { run(QStringLiteral("INSERT INTO Agency (TextName) VALUES ('South')")); },
         QStringLiteral("2 agencies are named South.")},
        {"subscribers cannot be counted", QStringLiteral("South"),
         [] { programState().connTalvo.close(); },
         QStringLiteral("The agency South was not removed, because its subscribers could not be counted: ")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Arranged before the counts are taken, so the extra Agency row is part of the baseline.
        test.arrange();
        const QMap<QString, int> before = rowCounts();

        removeAgency(test.agency);

        const QList<platform::MessageBoxRequest> boxes = shown();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.first().text.startsWith(test.text)) << boxes.first().text.toStdString();
        EXPECT_EQ(boxes.first().title, QStringLiteral("Cannot remove agency: ") + test.agency);
        EXPECT_EQ(rowCounts(), before);
        EXPECT_EQ(refreshes, 0);
    }
}

TEST_F(AgencyRemovalTest, NoAtTheQuestionKeepsTheAgency)
{
    MessageBoxService::script({MessageAnswer::No});

    removeAgency(QStringLiteral("South"));

    EXPECT_EQ(agencyRows(QStringLiteral("South")), QStringLiteral("1"));
    EXPECT_EQ(refreshes, 0);
    // Answering No runs no server procedure at all.
    EXPECT_TRUE(proceduresCalled().isEmpty());
    EXPECT_TRUE(newLogText().contains(QStringLiteral("User selected not to delete agency: South")));
}

// Each refused step stops the removal with no row left naming one already removed; the
// agency stays listed, and a second removal finishes the job.
TEST_F(AgencyRemovalTest, AFailedStepLeavesEveryRowWholeAndTheAgencyListed)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString failedStep;
        QStringList left;
    };
    // Builds an arrange step that refuses deleting only the row with that alias, so other rows of
    // the same table still go.
    const auto refuseDeletingAlias = [](const char* table, const char* alias) {
        return [table, alias] {
            refuseDeleting(QLatin1String(table), QStringLiteral("OLD.Alias = '%1'").arg(QLatin1String(alias)));
        };
    };
    const QStringList classesAndTemplates{"cos East-Admin", "cos East-Client", "template East-Admin",
                                          "template East-Client"};
    const QStringList everything =
        QStringList{"cos East-Admin", "cos East-Client", "list East-Admin", "list East-Client", "template East-Admin",
                    "template East-Client"};
    // Cases follow the order in which removal takes its steps, as their left lists show: ranges,
    // client list, administrators' list, agency row, client template, client class of service,
    // administrators' template, administrators' class of service. Each left list is what survives
    // when that step fails. The agency row is expected back even after its own step succeeded, so
    // a later failure must list the agency again.
    const Case cases[] = {
        {"extension ranges", [] { refuseDeleting(QStringLiteral("AgencyExtensionRange")); },
         QStringLiteral("the extension ranges of the agency East"), everything},
        {"client list",
         [] {
             // The client list is deleted through the server procedure, so its failure is forced
             // there rather than by a trigger.
             server::ServerControls::forServer(talvo1).setRaisesError(QStringLiteral("csp_DistributionListDelete"),
                                                                      50000);
         },
         QStringLiteral("the distribution list East-Client"), everything},
        {"administrators' list", refuseDeletingAlias("SystemDList", "East-Admin"),
         QStringLiteral("the distribution list East-Admin"), QStringList{"cos East-Admin", "cos East-Client",
                                                                         "list East-Admin", "template East-Admin",
                                                                         "template East-Client"}},
        {"agency row", [] { refuseDeleting(QStringLiteral("Agency")); },
         QStringLiteral("the agency East"), classesAndTemplates},
        {"client template", refuseDeletingAlias("SubscriberTemplate", "East-Client"),
         QStringLiteral("the subscriber template East-Client"), classesAndTemplates},
        {"client class of service", refuseDeletingAlias("Cos", "East-Client"),
         QStringLiteral("the class of service East-Client"), {"cos East-Admin", "cos East-Client", "template East-Admin"}},
        {"administrators' template", refuseDeletingAlias("SubscriberTemplate", "East-Admin"),
         QStringLiteral("the subscriber template East-Admin"), {"cos East-Admin", "template East-Admin"}},
        {"administrators' class of service", refuseDeletingAlias("Cos", "East-Admin"),
         QStringLiteral("the class of service East-Admin"), {"cos East-Admin"}},
    };
    const QString name = QStringLiteral("East");
    // The demo data starts with nothing dangling, so any later line comes from the removal.
    ASSERT_EQ(danglingReferences(), "");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // East is made afresh in every case, because each case finishes by removing it completely.
        createWithRange(name);
        ASSERT_EQ(objectsOf(name), everything);
        test.arrange();
        MessageBoxService::script({MessageAnswer::Yes});

        removeAgency(name);

        const QList<platform::MessageBoxRequest> boxes = shown();
        // Two boxes: the confirmation and the report of the failed step.
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_TRUE(boxes.at(1).text.startsWith(
            QStringLiteral("The agency East was not removed completely.\r\n\r\nDeleting ") + test.failedStep
            + QStringLiteral(" failed: ")))
            << boxes.at(1).text.toStdString();
        EXPECT_TRUE(boxes.at(1).text.endsWith(
            QStringLiteral("\r\n\r\nThe agency stays listed, so that its removal can be tried again.")));
        EXPECT_EQ(objectsOf(name), test.left);
        EXPECT_EQ(danglingReferences(), "");
        EXPECT_EQ(agencyRows(name), QStringLiteral("1"));

        // Tried again once the server works, the removal finishes.
        server::ServerControls::forServer(talvo1).reset();
        run(QStringLiteral("DROP TRIGGER IF EXISTS refused"));
        MessageBoxService::script({MessageAnswer::Yes});
        removeAgency(name);
        EXPECT_EQ(shown().size(), 1);
        EXPECT_EQ(agencyRows(name), QStringLiteral("0"));
        EXPECT_TRUE(objectsOf(name).isEmpty());
        EXPECT_EQ(danglingReferences(), "");
    }
}

TEST_F(AgencyRemovalTest, WhatCannotBeListedAgainIsNamed)
{
    // Refusing both the client class of service and any new Agency row means the agency cannot be
    // listed again. The report then names each remaining part instead: the class of service that
    // failed and the administrators' steps after it.
    refuseDeleting(QStringLiteral("Cos"), QStringLiteral("OLD.Alias = 'South-Client'"));
    run(QStringLiteral("CREATE TRIGGER unlisted BEFORE INSERT ON Agency BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    MessageBoxService::script({MessageAnswer::Yes});

    removeAgency(QStringLiteral("South"));

    const QList<platform::MessageBoxRequest> boxes = shown();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.at(1).text.endsWith(
        QStringLiteral("\r\n\r\nThe agency is no longer listed; these parts of it are still on the server: the class "
                       "of service South-Client, the subscriber template South-Admin, the class of service "
                       "South-Admin")))
        << boxes.at(1).text.toStdString();
    // The agency row stays deleted, and nothing left behind names it.
    EXPECT_EQ(agencyRows(QStringLiteral("South")), QStringLiteral("0"));
    EXPECT_EQ(danglingReferences(), "");
}

TEST_F(AgencyRemovalTest, AnAgencyMadeHereIsRemovedWhole)
{
    const QMap<QString, int> before = rowCounts();
    // An apostrophe in the name must not break any step of creation or removal.
    const QString name = QStringLiteral("O'Brien");
    ASSERT_TRUE(AgencyCreation(programState().connTalvo, [](const QString&) {}).createAgency(name, {}).created);
    MessageBoxService::script({MessageAnswer::Yes});

    removeAgency(name);

    // Creating with no ranges and then removing returns every agency table to its earlier count.
    EXPECT_EQ(rowCounts(), before);
}

} // namespace
} // namespace talvo::rostavia::test
