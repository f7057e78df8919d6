/*
 * Tests the import control's logic: listing domains, building the container tree, filling the user
 * grid, choosing popup entries, importing through the dialog, removing subscriber properties and
 * starting Tidemark on Terminate. The fixture links the real Sitewalk and writes a Tidemark script
 * that records its arguments. The inDialog member decides what the administrator does in the
 * dialog and cancels by default, and tests reassign it before triggering an import. Several tests
 * then build a second ImportController to check how the directory's changed state looks in a fresh
 * listing.
 */
#include "importcontrol/control/ImportController.h"

#include "importcontrol/control/ControlState.h"
#include "importcontrol/control/PanelStatusBar.h"
#include "importcontrol/database/UserInfoKeys.h"
#include "platform/directory/DirectoryConnection.h"
#include "tests/importcontrol/ImportControlFixture.h"
#include "tests/support/QtPrinters.h"

#include <QSignalSpy>

namespace talvo::importcontrol::test {
namespace {

using platform::MessageAnswer;
using platform::MessageBoxService;

// The import control's logic on TALVO1 with the test directory, Sitewalk beside the
// control and a Tidemark that notes how it was started.
class ImportControllerTest : public ImportControlFixture {
protected:
    ImportControllerTest()
    {
        QFile::link(QStringLiteral(TALVO_BINARY_DIR "/bin/Sitewalk"), folder.filePath(QStringLiteral("Sitewalk")));
        // "$0.ran" places the record beside the script as Tidemark.ran, which tidemarkArguments
        // reads back.
        const QString tidemark = folder.write(QStringLiteral("Tidemark"), "#!/bin/sh\necho \"$@\" > \"$0.ran\"\n");
        QFile::setPermissions(tidemark, QFile::permissions(tidemark) | QFileDevice::ExeOwner);
    }

    void importUsers(const QString& server = QStringLiteral("TALVO1")) { controller.ImportUsers(server); }

    static QModelIndex container(const ImportController& lister, const QString& distinguishedName)
    {
        const ContainerTree& tree = lister.tree();
        const QModelIndex rootNode = tree.index(0, 0);
        // Only the root's direct children are searched, matching the tag against
        // gc(distinguishedName) without regard to case. A miss gives an invalid index.
        for (int row = 0; row < tree.rowCount(rootNode); ++row)
            if (tree.tag(tree.index(row, 0, rootNode)).compare(gc(distinguishedName), Qt::CaseInsensitive) == 0)
                return tree.index(row, 0, rootNode);
        return {};
    }

    QStringList childTexts(const QModelIndex& node) const
    {
        QStringList texts;
        for (int row = 0; row < controller.tree().rowCount(node); ++row)
            texts.append(controller.tree().text(controller.tree().index(row, 0, node)));
        return texts;
    }

    void listUsersOf(const QString& distinguishedName) { listUsersOf(controller, distinguishedName); }

    void listUsersOf(ImportController& lister, const QString& distinguishedName) const
    {
        // The spy is created before the click so a listingEnded emitted during the click is still
        // caught.
        QSignalSpy ended(&lister.listing(), &UserListing::listingEnded);
        lister.treeviewAD_NodeClick(container(lister, distinguishedName));
        // A failing ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(ended.wait(10000));
    }

    // Lists the users of CN=Users and right-clicks the user's row; the row and what the
    // popup offers for it.
    std::pair<int, PopupEntries> pointAtUser(const QString& alias)
    {
        importUsers();
        listUsersOf(users);
        const int row = rowOf(alias);
        return {row, controller.vsfgridUsers_RightClick(row)};
    }

    int rowOf(const QString& alias) const { return rowOf(controller, alias); }

    // Whether the row is drawn greyed.
    static bool greyed(const ImportController& lister, int row)
    {
        // Column 1 having any foreground colour is what marks a row as greyed.
        return lister.grid().data(lister.grid().index(row, 1), Qt::ForegroundRole).isValid();
    }

    static int rowOf(const ImportController& lister, const QString& alias)
    {
        const UserGridModel& grid = lister.grid();
        // Rows are matched on the mailNickname column, and -1 means the alias is not listed.
        for (int row = 0; row < grid.rowCount(); ++row)
            if (grid.cell(row, grid.columnIndex(QStringLiteral("mailNickname"))) == alias)
                return row;
        return -1;
    }

    QString tidemarkArguments() const
    {
        QFile ran(folder.filePath(QStringLiteral("Tidemark.ran")));
        // "(not run)" stands for a missing Tidemark.ran, so a test can show that Tidemark was
        // never started.
        return ran.open(QIODevice::ReadOnly) ? QString::fromUtf8(ran.readAll()).trimmed() : QStringLiteral("(not run)");
    }

    PanelStatusBar statusBar{2};
    // What the administrator does in the Import Subscriber dialog.
    std::function<void(ImportSubscriberEditor& editor)> inDialog = [](ImportSubscriberEditor& editor) {
        editor.cancel();
    };
    // The controller is declared after statusBar and inDialog so both exist when it is built. Its
    // callback goes through this->inDialog, so a test that reassigns inDialog changes the dialog's
    // behaviour.
    ImportController controller{statusBar, [this](ImportSubscriberEditor& editor) { inDialog(editor); }};
};

TEST_F(ImportControllerTest, ImportUsersListsTheDomainsAndShowsTheFirstOnesContainers)
{
    importUsers();

    EXPECT_EQ(controller.domainList().stringList(), (QStringList{"talvo.test", "west.talvo.test"}));
    // The first domain is chosen, so the tree shows its root with the root's containers already
    // read.
    EXPECT_EQ(controller.chosenDomain(), 0);
    const QModelIndex rootNode = controller.tree().index(0, 0);
    EXPECT_EQ(controller.tree().text(rootNode), QStringLiteral("talvo.test"));
    EXPECT_EQ(controller.tree().tag(rootNode), gc(root));
    EXPECT_EQ(childTexts(rootNode), (QStringList{"cn=Users", "ou=Sales"}));
    EXPECT_EQ(controlState().cnTalvo.state(), db::ObjectState::Open);
    EXPECT_TRUE(controlState().fBridgeNetworking);
    EXPECT_EQ(controller.grid().columnKeys().size(), GridColumn::Count);
    const QString log = newLogText();
    EXPECT_TRUE(logged(QStringLiteral("[adImport]ImportUsers"), QStringLiteral("Importing to Talvo Server: TALVO1")));
    EXPECT_TRUE(log.contains(QStringLiteral("ComputerName = ")));

    // Choosing the second domain replaces the tree with that domain's root.
    controller.comboDomainList_Click(1);
    EXPECT_EQ(controller.tree().text(controller.tree().index(0, 0)), QStringLiteral("west.talvo.test"));
    // A container is read once; one without containers below is left collapsed.
    const QModelIndex westRoot = controller.tree().index(0, 0);
    EXPECT_EQ(childTexts(westRoot), (QStringList{"cn=Users", "ou=Field"}));
    const QModelIndex field = controller.tree().index(1, 0, westRoot);
    // Expand returns false for a container with no containers below it. For westRoot it returns
    // true but adds nothing, because its children were already read.
    EXPECT_FALSE(controller.treeviewAD_Expand(field));
    EXPECT_TRUE(controller.treeviewAD_Expand(westRoot));
    EXPECT_EQ(childTexts(westRoot).size(), 2);
}

TEST_F(ImportControllerTest, AServerAndADirectoryThatCannotBeReachedAreToldAtOnce)
{
    // Both the directory and the server fail. Only the database message is shown, yet the domain
    // list, status panel and grid still reach a defined state.
    directory.stop();
    importUsers(QStringLiteral("TALVO9"));

    const QList<platform::MessageBoxRequest> shown = MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, QStringLiteral("The database of the Talvo server TALVO9 could not be opened; no user can "
                                            "be imported into it.  See the log file."));
    EXPECT_TRUE(controller.domainList().stringList().isEmpty());
    EXPECT_EQ(statusBar.panelText(1), QStringLiteral("No directory domains were found."));
    EXPECT_EQ(controller.grid().columnKeys().size(), GridColumn::Count) << "the grid is still set up";
}

TEST_F(ImportControllerTest, PopupEntriesFollowTheRowUnderThePointer)
{
    importUsers();
    listUsersOf(users);
    struct Case {
        int row;
        bool importUser;
        bool removeProperties;
    };
    // asmith is already a subscriber and bjones is not. Row -1 and the row just past the end fall
    // outside the grid and offer nothing.
    const Case cases[] = {
        {rowOf(QStringLiteral("asmith")), false, true},
        {rowOf(QStringLiteral("bjones")), true, false},
        {-1, false, false},
        {controller.grid().rowCount(), false, false},
    };
    for (const Case& c : cases) {
        const PopupEntries entries = controller.vsfgridUsers_RightClick(c.row);
        EXPECT_EQ(entries.importUser, c.importUser) << c.row;
        EXPECT_EQ(entries.removeSubscriberProperties, c.removeProperties) << c.row;
    }
    // The last data row clicked is the user the commands act on.
    EXPECT_EQ(controller.dictUserInfo().item(UserInfoKey::Alias), QStringLiteral("bjones"));
    // A row carrying importedMark offers neither entry, whatever the second argument is.
    EXPECT_EQ(updateGridMenus(UserGridModel::importedMark, false).importUser, false);
    EXPECT_EQ(updateGridMenus(UserGridModel::importedMark, true).removeSubscriberProperties, false);
}

TEST_F(ImportControllerTest, ImportingAUserMakesItASubscriberAndMarksItsRow)
{
    const auto [row, entries] = pointAtUser(QStringLiteral("jsmith"));
    ASSERT_TRUE(entries.importUser);
    // The dialog checks that the user's telephone number was proposed as the extension, queues a
    // Yes for the question the import asks, and presses Import.
    inDialog = [](ImportSubscriberEditor& editor) {
        EXPECT_EQ(editor.extension(), QStringLiteral("1041"));
        MessageBoxService::script({MessageAnswer::Yes});
        editor.import();
    };

    controller.mnuImport_Click();

    EXPECT_EQ(valueOf(importServer, QStringLiteral("SELECT DisplayName FROM Subscriber WHERE Alias = 'jsmith'")),
              QStringLiteral("Jo Smith"));
    // A successful import marks the grid row with importedMark, greys it and clears status panel
    // 2.
    EXPECT_EQ(controller.grid().rowData(row), UserGridModel::importedMark);
    EXPECT_TRUE(controller.grid().data(controller.grid().index(row, 1), Qt::ForegroundRole).isValid());
    EXPECT_EQ(statusBar.panelText(1), QStringLiteral("Jo Smith imported successfully."));
    EXPECT_EQ(statusBar.panelText(2), QString());
    EXPECT_EQ(controller.dictUserInfo().item(UserInfoKey::Template), QStringLiteral("defaulttemplate"));
    const PopupEntries again = controller.vsfgridUsers_RightClick(row);
    EXPECT_FALSE(again.importUser || again.removeSubscriberProperties);

    controller.Terminate();
    // After an import, Terminate starts Tidemark with these two switches.
    EXPECT_EQ(tidemarkArguments(), QStringLiteral("/hidden /lists"));

    // The server's synchronisation marked the user in the directory: the next import
    // window shows a subscriber, greyed, whose properties can be removed.
    ImportController next{statusBar, [](ImportSubscriberEditor& editor) { editor.cancel(); }};
    next.ImportUsers(QStringLiteral("TALVO1"));
    listUsersOf(next, users);
    const int listed = rowOf(next, QStringLiteral("jsmith"));
    EXPECT_EQ(next.grid().cell(listed, GridColumn::ObjectType), QStringLiteral("1"));
    EXPECT_TRUE(next.grid().data(next.grid().index(listed, 1), Qt::ForegroundRole).isValid());
    const PopupEntries offered = next.vsfgridUsers_RightClick(listed);
    EXPECT_FALSE(offered.importUser);
    EXPECT_TRUE(offered.removeSubscriberProperties);
    EXPECT_FALSE(next.grid().data(next.grid().index(rowOf(next, QStringLiteral("bjones")), 1), Qt::ForegroundRole)
                     .isValid());
}

TEST_F(ImportControllerTest, AFailedImportSaysSoInTheStatusBar)
{
    const int row = pointAtUser(QStringLiteral("jsmith")).first;
    // The next synchronisation is scripted to fail with code 3.
    server::KvSqlChangeWriter::forServer(talvo1).scriptNext({server::SyncOutcome::error(3, QStringLiteral("denied"))});
    inDialog = [](ImportSubscriberEditor& editor) {
        MessageBoxService::script({MessageAnswer::Yes});
        editor.import();
    };

    controller.mnuImport_Click();

    EXPECT_EQ(MessageBoxService::takeShown().constLast().title, QStringLiteral("Error During Directory Sync."));
    EXPECT_EQ(statusBar.panelText(1), QStringLiteral("Jo Smith was not imported."));
    EXPECT_EQ(statusBar.panelText(2), QString());
    // On failure the row stays unmarked, so the popup still offers the import.
    EXPECT_EQ(controller.grid().rowData(row), QString());
    EXPECT_TRUE(controller.vsfgridUsers_RightClick(row).importUser);
}

TEST_F(ImportControllerTest, ACancelledDialogImportsNothingAndStartsNoSynchronisation)
{
    const int row = pointAtUser(QStringLiteral("jsmith")).first;

    // inDialog still cancels by default.
    controller.mnuImport_Click();

    EXPECT_EQ(countOf(importServer, QStringLiteral("Subscriber WHERE Alias = 'jsmith'")), 0);
    EXPECT_EQ(controller.grid().rowData(row), QString());
    // No LegacyMailbox key shows that nothing from the dialog reached the user's info. The "(not
    // run)" below shows that Terminate starts Tidemark only after an import.
    EXPECT_FALSE(controller.dictUserInfo().exists(UserInfoKey::LegacyMailbox));
    controller.Terminate();
    EXPECT_EQ(tidemarkArguments(), QStringLiteral("(not run)"));
}

TEST_F(ImportControllerTest, RemovingSubscriberPropertiesClearsTheUsersAttributeAndObjectType)
{
    const auto [row, entries] = pointAtUser(QStringLiteral("asmith"));
    ASSERT_TRUE(entries.removeSubscriberProperties);
    EXPECT_EQ(controller.grid().cell(row, GridColumn::ObjectType), QStringLiteral("1"));
    QString ldapPath = controller.grid().cell(row, GridColumn::AdsPath);
    // The grid holds global catalog paths, while the log names the LDAP path the change was
    // written to.
    ldapPath.replace(QStringLiteral("GC://"), QStringLiteral("LDAP://"));
    MessageBoxService::script({MessageAnswer::Yes});

    controller.mnuRemoveSubscriberProperties_Click();

    EXPECT_EQ(controller.grid().cell(row, GridColumn::ObjectType), QString());
    EXPECT_TRUE(logged(QStringLiteral("[adImport]mnuRemoveSubscriberProperties_Click"),
                       QStringLiteral("Successfully removed subscriber settings from ") + ldapPath));
    EXPECT_FALSE(greyed(controller, row));
    // The right-click reads the user again from the directory, and now offers the import.
    EXPECT_TRUE(controller.vsfgridUsers_RightClick(row).importUser) << "the user is read afresh";

    // The directory keeps the user's object type; listed again, the user still looks as
    // its popup acts: an ordinary user to import.
    ImportController next{statusBar, [](ImportSubscriberEditor& editor) { editor.cancel(); }};
    next.ImportUsers(QStringLiteral("TALVO1"));
    listUsersOf(next, users);
    const int listed = rowOf(next, QStringLiteral("asmith"));
    // The fresh listing still shows ObjectType "1". The row is not greyed, and a right-click does
    // not grey it, because greying follows the subscriber attribute that was cleared.
    EXPECT_EQ(next.grid().cell(listed, GridColumn::ObjectType), QStringLiteral("1"));
    EXPECT_FALSE(greyed(next, listed));
    EXPECT_TRUE(next.vsfgridUsers_RightClick(listed).importUser);
    EXPECT_FALSE(greyed(next, listed));
}

TEST_F(ImportControllerTest, ARowChangedInTheDirectorySinceTheListingLooksAsItsPopupActsOnceRead)
{
    importUsers();
    listUsersOf(users);
    const int asmith = rowOf(QStringLiteral("asmith"));
    const int bjones = rowOf(QStringLiteral("bjones"));
    ASSERT_TRUE(greyed(controller, asmith));
    ASSERT_FALSE(greyed(controller, bjones));

    // Another administrator swaps the two users' subscriber attribute meanwhile.
    directory::DirectoryConnection elsewhere(directory.settings());
    const auto ldap = [&](int row) {
        return controller.grid()
            .cell(row, GridColumn::AdsPath)
            .replace(QStringLiteral("GC://"), QStringLiteral("LDAP://"));
    };
    directory::DirectoryObject wasSubscriber = elsewhere.bindObject(ldap(asmith));
    // asmith loses the subscriber attribute.
    wasSubscriber.clear(subscriberAttribute);
    wasSubscriber.setInfo();
    directory::DirectoryObject becomesSubscriber = elsewhere.bindObject(ldap(bjones));
    const QStringList classes = becomesSubscriber.get(QStringLiteral("objectClass")).toStringList();
    // bjones gains the subscriber object class and attribute together.
    becomesSubscriber.put(QStringLiteral("objectClass"), classes + QStringList{QStringLiteral("marroOvluSubscriber")});
    becomesSubscriber.put(subscriberAttribute, {QStringLiteral("{3F2B8C1E-5A47-4D6B-9E21-0C7D8A4B6F10}")});
    becomesSubscriber.setInfo();

    // Each right-click reads its row afresh, so the popup entries and the greying both swap to the
    // directory's new state.
    const PopupEntries forAsmith = controller.vsfgridUsers_RightClick(asmith);
    EXPECT_TRUE(forAsmith.importUser);
    EXPECT_FALSE(greyed(controller, asmith));
    const PopupEntries forBjones = controller.vsfgridUsers_RightClick(bjones);
    EXPECT_TRUE(forBjones.removeSubscriberProperties);
    EXPECT_TRUE(greyed(controller, bjones));
}

} // namespace
} // namespace talvo::importcontrol::test
