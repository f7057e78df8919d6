/*
 * Checks that AgencyCreation builds an agency on a server: an Admin side and a Client side, each
 * with a class of service, a subscriber template and a distribution list, then the Agency row that
 * links them and any pending extension ranges. The create helper records each status text the
 * creation reports, and the tests read the database, the server's procedure journal and the
 * message boxes to judge the result. The failure cases first arrange a fault through SQL or the
 * server controls. They then check that the outcome names the failed step, that every table's row
 * count equals its count before, and that reportAgencyCreation shows the matching box.
 */
#include "rostavia/agencies/AgencyCreation.h"

#include "server/demo/DemoIds.h"
#include "tests/rostavia/agencies/AgencyFixture.h"

namespace talvo::rostavia::test {
namespace {

using server::demo::ObjectKind;
using server::demo::objectId;

class AgencyCreationTest : public AgencyFixture {
protected:
    // Each call builds a fresh AgencyCreation on the program's TALVO connection; the lambda
    // appends every status, so a test can compare the order of the steps.
    AgencyCreationOutcome create(const QString& name, const PendingRanges& ranges = {})
    {
        AgencyCreation creation(programState().connTalvo, [this](const QString& text) { statuses.append(text); });
        return creation.createAgency(name, ranges);
    }

    // The tickets each call was given, in the order of the calls.
    static QStringList tickets()
    {
        QStringList given;
        // Argument names are compared without case, and a call that passes no such argument adds
        // nothing, so the count equals the calls that carried one.
        for (const server::JournalEntry& entry : server::ServerControls::forServer(talvo1).journal())
            for (const db::ArgumentValue& argument : entry.arguments)
                if (argument.name.compare(QStringLiteral("@DirectorySyncTicket"), Qt::CaseInsensitive) == 0)
                    given.append(argument.value.toString());
        return given;
    }

    // Status texts from every create() call of the test, in the order given.
    QStringList statuses;
};

TEST_F(AgencyCreationTest, MakesBothSidesAndTheAgencyRowThatTiesThem)
{
    const AgencyCreationOutcome outcome = create(QStringLiteral("East"));

    // The failure text is streamed so that a failed assertion shows why creation stopped.
    ASSERT_TRUE(outcome.created) << outcome.failure.toStdString();
    EXPECT_EQ(outcome.unconfirmedDirectoryUpdates, 0);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(statuses, (QStringList{"Creating Classes of Service...", "Creating Subscriber Templates...",
                                     "Creating Admin Distribution List...", "Creating Client Distribution List...",
                                     "Creating Agency Record..."}));
    // Per side, a template is created and a menu entry modified, then the two lists are created;
    // the classes of service and the Agency row do not appear among the procedures called.
    EXPECT_EQ(proceduresCalled(),
              (QStringList{"csp_SubscriberTemplateCreate", "sp_ModifyMenuEntry", "csp_SubscriberTemplateCreate",
                           "sp_ModifyMenuEntry", "csp_DistributionListCreate", "csp_DistributionListCreate"}));
    // Two distinct sync tickets were passed and none is left in DirectorySyncTicket once creation
    // ends.
    const QStringList given = tickets();
    ASSERT_EQ(given.size(), 2);
    EXPECT_NE(given.at(0), given.at(1));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DirectorySyncTicket")), QStringLiteral("0"));

    // The eadmin subscriber's object id, expected below as the administrator of both sides' lists.
    const QString administrator = objectId(talvo1, ObjectKind::Subscriber, QStringLiteral("eadmin"));
    // The four ids come back as one '|'-joined row: side 0 is Admin and side 1 is Client, so
    // ids.at(side * 2) is the class of service and side * 2 + 1 the template; for side 1 these are
    // ids 2 and 3.
    const QStringList agency = values(
        QStringLiteral("SELECT AdministratorCOSObjectId || '|' || AdministratorTemplateObjectId || '|' || "
                       "ClientCOSObjectId || '|' || ClientTemplateObjectId FROM Agency WHERE TextName = 'East'"));
    ASSERT_EQ(agency.size(), 1);
    const QStringList ids = agency.first().split(QLatin1Char('|'));
    for (int side = 0; side < 2; ++side) {
        const bool clients = side == 1;
        const QString alias = clients ? QStringLiteral("East-Client") : QStringLiteral("East-Admin");
        const QString cosId = ids.at(side * 2);
        const QString templateId = ids.at(side * 2 + 1);
        SCOPED_TRACE(alias.toStdString());

        // The class of service is the default one under the side's name.
        EXPECT_EQ(values(QStringLiteral("SELECT Alias || '|' || TextName || '|' || Undeletable || '|' || "
                                        "ListInDirectoryStatus || '|' || MaxMsgLen || '|' || MaxGreetingLen || '|' "
                                        "|| CanRecordName || '|' || IFNULL(Uid, 'null') FROM Cos WHERE CosObjectId = ?"),
                         {cosId}),
                  QStringList{alias + QLatin1Char('|') + alias + QStringLiteral("|0|0|300|90|1|null")});

        // The template gives that class of service and the side's settings.
        EXPECT_EQ(values(QStringLiteral("SELECT Alias || '|' || TextName || '|' || CosObjectId || '|' || "
                                        "Undeletable || '|' || ListInDirectory || '|' || AddressMode || '|' || "
                                        "ConversationName FROM SubscriberTemplate WHERE SubscriberTemplateObjectId = ?"),
                         {templateId}),
                  QStringList{alias + QLatin1Char('|') + alias + QStringLiteral(" Template|") + cosId
                              + (clients ? QStringLiteral("|0|0|0|ConvCVM") : QStringLiteral("|0|0|1|SubSignIn"))});
        // The template carries no message-waiting notification.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM NotificationMwi WHERE ParentObjectId = ?"), {templateId}),
                  QStringLiteral("0"));
        // Key 0 of the template's call handler has action 0, no conversation, no destination and
        // is locked.
        EXPECT_EQ(values(QStringLiteral("SELECT m.Action || '|' || IFNULL(m.ConversationName, 'null') || '|' || "
                                        "IFNULL(m.DestinationObjectId, 'null') || '|' || m.Locked FROM MenuEntry m "
                                        "JOIN SubscriberTemplate t ON t.CallHandlerObjectId = m.ParentObjectId "
                                        "WHERE t.SubscriberTemplateObjectId = ? AND m.Alias = '0'"),
                         {templateId}),
                  QStringList{QStringLiteral("0|null|null|1")});

        // The side's list, without an extension, is the template's one default list.
        EXPECT_EQ(values(QStringLiteral("SELECT l.Alias || '|' || l.AdministratorObjectId || '|' || "
                                        "IFNULL(l.DtmfAccessId, 'none') FROM vw_DefaultDlistMembership d "
                                        "JOIN vw_DistributionList l ON l.SystemDListObjectId = d.ObjectId "
                                        "WHERE d.ParentObjectId = ?"),
                         {templateId}),
                  QStringList{alias + QLatin1Char('|') + administrator + QStringLiteral("|none")});
    }
    // Without pending ranges no extension range is stored for the agency.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AgencyExtensionRange a JOIN Agency g "
                                   "ON g.AgencyObjectId = a.AgencyObjectId WHERE g.TextName = 'East'")),
              QStringLiteral("0"));
    // The log line names the agency and its Admin class of service id.
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Creating Agency: East Admin COS: ") + ids.at(0)));
}

TEST_F(AgencyCreationTest, NewRangesAreStoredInTheirOrderForTheNewAgency)
{
    PendingRanges ranges;
    ranges.insert({QString(), RangeAction::Add, QStringLiteral("7000"), QStringLiteral("7099")});
    // The Unchanged entry has an object id and is not stored for a new agency; only the Add
    // entries are written.
    ranges.insert({QStringLiteral("{00000000-0000-0000-0000-000000000001}"), RangeAction::Unchanged,
                   QStringLiteral("7100"), QStringLiteral("7199")});
    ranges.insert({QString(), RangeAction::Add, QStringLiteral("0065"), QStringLiteral("0069")});

    ASSERT_TRUE(create(QStringLiteral("East"), ranges).created);

    // ORDER BY rowid gives insertion order, and "0065" keeps its leading zeros because the numbers
    // are stored as text.
    EXPECT_EQ(values(QStringLiteral("SELECT a.MinExtensionNumber || ' - ' || a.MaxExtensionNumber FROM "
                                    "AgencyExtensionRange a JOIN Agency g ON g.AgencyObjectId = a.AgencyObjectId "
                                    "WHERE g.TextName = 'East' ORDER BY a.rowid")),
              (QStringList{"7000 - 7099", "0065 - 0069"}));
}

TEST_F(AgencyCreationTest, LongNamesWithApostrophesAreWrittenAsTheyAre)
{
    const QString name = QStringLiteral("O'Brien & Sons, Plumbing and Heating of the Valley");
    // Fifty is the most the name box keeps (a 60-character name is cut to 50 in the dialog test),
    // so this is the longest name a user can enter.
    ASSERT_EQ(name.size(), 50);

    ASSERT_TRUE(create(name).created);

    // The doubled quote is the SQL literal's own escaping; "-Admin" sorts before "-Client", which
    // fixes the expected order.
    EXPECT_EQ(values(QStringLiteral("SELECT Alias FROM Cos WHERE Alias LIKE 'O''Brien%' ORDER BY Alias")),
              (QStringList{name + QStringLiteral("-Admin"), name + QStringLiteral("-Client")}));
    EXPECT_EQ(values(QStringLiteral("SELECT TextName FROM SubscriberTemplate WHERE Alias LIKE 'O''Brien%' "
                                    "ORDER BY Alias")),
              (QStringList{name + QStringLiteral("-Admin Template"), name + QStringLiteral("-Client Template")}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Agency WHERE TextName = ?"), {name}), QStringLiteral("1"));
}

// Each failed step takes away what the earlier ones made and tells why.
TEST_F(AgencyCreationTest, AFailedStepLeavesNothingOfTheAgency)
{
    // One fault to arrange and the start of the failure text it must produce.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString failure;
    };
    // Each failure is matched as a prefix, so for a procedure that raises, the server's message
    // after the colon is not compared.
    const Case cases[] = {
        {"no default class of service",
         [] { run(QStringLiteral("UPDATE Cos SET Alias = 'retired' WHERE Alias = 'defaultsubscriber'")); },
         QStringLiteral("Making the class of service East-Admin failed: The server has no class of service "
                        "\"defaultsubscriber\" to copy.")},
        {"client class of service taken", [] { run(QStringLiteral("INSERT INTO Cos (Alias) VALUES ('East-Client')")); },
         QStringLiteral("Making the class of service East-Client failed: An object of that name exists already.")},
        {"template procedure fails",
         [] {
             // The named procedure is set to raise an error when called.
             server::ServerControls::forServer(talvo1).setRaisesError(QStringLiteral("csp_SubscriberTemplateCreate"),
                                                                      50000);
         },
         QStringLiteral("Making the subscriber template East-Admin failed: ")},
        {"key 0 cannot be locked",
         [] { server::ServerControls::forServer(talvo1).setRaisesError(QStringLiteral("sp_ModifyMenuEntry"), 50000); },
         QStringLiteral("Making the subscriber template East-Admin failed: ")},
        {"client list taken",
         [] {
             run(QStringLiteral("INSERT INTO SystemDList (SystemDListObjectId, Alias) VALUES "
                                "('{00000000-0000-0000-0000-00000000EA57}', 'East-Client')"));
         },
         QStringLiteral("Making the distribution list East-Client failed: ")},
        {"agency named meanwhile", [] { run(QStringLiteral("INSERT INTO Agency (TextName) VALUES ('east')")); },
         QStringLiteral("Making the agency East failed: An agency named East exists already.")},
    };
    // The cases share one fixture, so each iteration undoes its own arrangement at the end; every
    // cleanup statement runs each time and matches nothing when its case did not apply.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.arrange();
        // Counts are taken after arranging, so the arranged row itself is not seen as a leftover.
        const QMap<QString, int> before = rowCounts();

        const AgencyCreationOutcome outcome = create(QStringLiteral("East"));

        EXPECT_FALSE(outcome.created);
        EXPECT_TRUE(outcome.failure.startsWith(test.failure)) << outcome.failure.toStdString();
        // An empty list means every part made before the failure was taken away again.
        EXPECT_TRUE(outcome.leftBehind.isEmpty());
        EXPECT_EQ(rowCounts(), before);

        // The report shows one Critical box whose text places the failure between two fixed
        // sentences separated by CRLF pairs.
        reportAgencyCreation(outcome, QStringLiteral("East"));
        const QList<platform::MessageBoxRequest> boxes = shown();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes.first().title, QStringLiteral("Create New Agency"));
        EXPECT_EQ(boxes.first().icon, platform::MessageIcon::Critical);
        EXPECT_EQ(boxes.first().text, QStringLiteral("The agency East could not be created.\r\n\r\n") + outcome.failure
                                          + QStringLiteral("\r\n\r\nNothing of the agency was left on the server."));

        // reset() is called so the next case starts without this case's raising procedure.
        server::ServerControls::forServer(talvo1).reset();
        run(QStringLiteral("UPDATE Cos SET Alias = 'defaultsubscriber' WHERE Alias = 'retired'"));
        run(QStringLiteral("DELETE FROM Cos WHERE Alias = 'East-Client'"));
        run(QStringLiteral("DELETE FROM SystemDList WHERE Alias = 'East-Client'"));
        run(QStringLiteral("DELETE FROM Agency WHERE TextName = 'east'"));
    }
}

TEST_F(AgencyCreationTest, WhatCannotBeTakenAwayIsNamed)
{
    // A client list of the same alias makes the second list fail after the Admin list exists, and
    // deleting that Admin list raises too.
    run(QStringLiteral("INSERT INTO SystemDList (SystemDListObjectId, Alias) VALUES "
                       "('{00000000-0000-0000-0000-00000000EA57}', 'East-Client')"));
    server::ServerControls::forServer(talvo1).setRaisesError(QStringLiteral("csp_DistributionListDelete"), 50000);

    const AgencyCreationOutcome outcome = create(QStringLiteral("East"));

    EXPECT_FALSE(outcome.created);
    // Only the Admin list is named; the templates made earlier were still removed.
    EXPECT_EQ(outcome.leftBehind, QStringList{QStringLiteral("the distribution list East-Admin")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SubscriberTemplate WHERE Alias LIKE 'East-%'")),
              QStringLiteral("0"));
    reportAgencyCreation(outcome, QStringLiteral("East"));
    // The box ends by naming each leftover part with the same words as leftBehind.
    EXPECT_TRUE(shown().first().text.endsWith(QStringLiteral(
        "These parts could not be taken away again and are still on the server: the distribution list East-Admin")));
}

TEST_F(AgencyCreationTest, ARowWrittenWhoseIdCannotBeReadBackIsNamedAsLeft)
{
    // A second row of the name makes the new agency's id ambiguous.
    run(QStringLiteral("CREATE TRIGGER twin AFTER INSERT ON Agency WHEN NEW.TextName = 'East' "
                       "BEGIN INSERT INTO Agency (TextName) VALUES ('East'); END"));

    // The Agency row is written but its id cannot be read back, so the other parts are removed
    // while the row itself is named as left.
    const AgencyCreationOutcome outcome = create(QStringLiteral("East"));

    EXPECT_FALSE(outcome.created);
    EXPECT_EQ(outcome.leftBehind, QStringList{QStringLiteral("the agency East")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Cos WHERE Alias LIKE 'East-%'")), QStringLiteral("0"));
    // The trigger is dropped so later inserts into Agency in this fixture write a single row.
    run(QStringLiteral("DROP TRIGGER twin"));
}

TEST_F(AgencyCreationTest, AnUnconfirmedDirectoryUpdateIsToldButKeepsTheAgency)
{
    // The next directory change is scripted never to be confirmed, so creation still succeeds but
    // counts one unconfirmed update.
    server::KvSqlChangeWriter::forServer(talvo1).scriptNext({server::SyncOutcome::never()});

    const AgencyCreationOutcome outcome = create(QStringLiteral("East"));

    EXPECT_TRUE(outcome.created);
    EXPECT_EQ(outcome.unconfirmedDirectoryUpdates, 1);
    reportAgencyCreation(outcome, QStringLiteral("East"));
    const QList<platform::MessageBoxRequest> boxes = shown();
    ASSERT_EQ(boxes.size(), 1);
    // An unconfirmed update gives an Exclamation box, not a Critical one, with the count written
    // into the text.
    EXPECT_EQ(boxes.first().icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(boxes.first().text, QStringLiteral("The agency East was created, but the directory did not confirm 1 "
                                                 "of its changes; it may not show them yet."));
}

} // namespace
} // namespace talvo::rostavia::test
