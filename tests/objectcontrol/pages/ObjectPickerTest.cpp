/*
 * Tests ObjectPicker, the search logic behind the object dialog, driven without a window. A
 * showing begins with a PickRequest naming the type, the server and the ids to leave out. The
 * search text and field are then set, search fills the rows, and a clicked row with accept, or a
 * double click, gives the outcome. The fixture's search helper runs that whole sequence for one
 * query. The cases cover pattern rules, which types are searched, the run's own objects being left
 * out, when OK is enabled, what a later showing keeps, and how a failed search is reported.
 */
#include "objectcontrol/pages/ObjectPicker.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "tests/objectcontrol/pages/PagesFixture.h"

namespace talvo::objectcontrol::test {
namespace {

using namespace MarroTVC;
using K = WizardKeys;

// One picker serves a whole test, so each showing sees what the earlier ones left behind.
class ObjectPickerTest : public PagesFixture {
protected:
    // Begins a showing for the type on the server and searches the field for the text.
    SearchRows search(enumObjectType type, const db::Connection& server, SearchField field, const QString& text,
                      const QStringList& excludedIds = {})
    {
        PickRequest request;
        request.searchType = type;
        request.server = server;
        request.excludedIds = excludedIds;
        picker.begin(request);
        // The guard allows for a type with no search layout, such as the class of service case.
        // The field is then left unchanged and the search still runs.
        if (picker.layout() != nullptr)
            for (int entry = 0; entry < picker.layout()->searchBy.size(); ++entry)
                if (picker.layout()->searchBy.at(entry).field == field)
                    picker.chooseSearchBy(entry);
        picker.setSearchText(text);
        picker.search();
        return picker.rows();
    }

    // Builds ids on talvo1, the source server, unless another server is given.
    QString id(ObjectKind kind, const QString& alias, const QString& server = talvo1) const
    {
        return idOf(server, kind, alias);
    }

    ObjectPicker picker;
};

TEST_F(ObjectPickerTest, SearchesEachTypeForTheTextInTheChosenField)
{
    // The fifteen aliases that "*" on last name must return. By the case text, trusted internet
    // and networking subscribers are not among them.
    const QStringList offeredSubscribers{"amiscontact", "asmith",     "bjones",  "bpartner", "clee",
                                         "dfox",        "dominouser", "eadmin",  "esubscriber", "gking",
                                         "inetcontact", "nadmin",     "nclient1", "nclient2", "vpimcontact"};
    // The lists that have no extension, which the empty text on the extension field must return.
    const QStringList listsWithoutExtension{"allsubscribers", "North-Admin", "North-Client", "South-Admin",
                                            "South-Client"};
    // The text is used as given and trimmed only at the outer ends. A star matches any run of
    // characters, and "_" and "%" keep their pattern meaning. An apostrophe is matched as a
    // literal character. The quote case must match nothing and report no failure. "*" alone also
    // matches unset extensions, while " *" does not.
    const struct {
        const char* what;
        enumObjectType type;
        bool onDestination;
        SearchField field;
        QString text;
        QStringList expected;
    } cases[] = {
        {"a star finds every offered subscriber, never trusted internet or networking ones", objecttypeSubscriber,
         false, SearchField::LastName, "*", offeredSubscribers},
        {"a star with a blank finds only fields that are set", objecttypePublicDistributionList, false,
         SearchField::Extension, " *", {"salesteam"}},
        {"a star alone finds fields that are not set too", objecttypePublicDistributionList, false,
         SearchField::Extension, "*",
         {"allsubscribers", "North-Admin", "North-Client", "salesteam", "South-Admin", "South-Client"}},
        {"the empty text finds fields that are not set", objecttypePublicDistributionList, false,
         SearchField::Extension, "", listsWithoutExtension},
        {"a trailing star finds the beginning", objecttypeSubscriber, false, SearchField::Alias, "a*",
         {"amiscontact", "asmith"}},
        {"without a star only the whole value, in any case", objecttypeSubscriber, false, SearchField::LastName,
         "smith", {"asmith"}},
        {"outer blanks do not count", objecttypeSubscriber, false, SearchField::LastName, "  Smith  ", {"asmith"}},
        {"the extension", objecttypeSubscriber, false, SearchField::Extension, "1001", {"asmith"}},
        {"the first name", objecttypeSubscriber, false, SearchField::FirstName, "Alice", {"asmith"}},
        {"an underscore passes into the pattern as any one character", objecttypeSubscriber, false,
         SearchField::Alias, "_smith", {"asmith"}},
        {"a percent sign passes into the pattern as any run", objecttypeSubscriber, false, SearchField::LastName,
         "%ones", {"bjones"}},
        {"an apostrophe is part of the value", objecttypeCallHandler, true, SearchField::Name, "Visitor's*",
         {"visitorsdeskch"}},
        {"quotes cannot widen the search", objecttypeCallHandler, false, SearchField::Name, "x' OR '1'='1", {}},
        {"subscribers' own call handlers are not offered", objecttypeCallHandler, false, SearchField::Name,
         "Alice*", {}},
        {"call handlers by extension", objecttypeCallHandler, false, SearchField::Extension, "50*",
         {"salesch", "supportch"}},
        {"interview handlers", objecttypeInterviewHandler, false, SearchField::Name, "*", {"surveyih"}},
        {"directory handlers", objecttypeDirectoryHandler, false, SearchField::Name, "Directory by*",
         {"directorybyfirstname", "directorybylastname"}},
        {"a type the picker does not search", objecttypeCOS, false, SearchField::Name, "*", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the apostrophe case searches the destination server, where "Visitor's" handlers
        // exist.
        const SearchRows rows = search(c.type, c.onDestination ? destination : source, c.field, c.text);
        EXPECT_EQ(aliasesOf(rows), c.expected);
        // No case may fail, not even the class of service type, which returns no rows.
        EXPECT_TRUE(picker.failure().isEmpty()) << picker.failure().toStdString();
    }
}

TEST_F(ObjectPickerTest, RowsCarryTheNameAndIdsThePickHandsBack)
{
    search(objecttypeSubscriber, source, SearchField::Alias, "asmith");
    ASSERT_EQ(picker.rows().size(), 1);
    // A click selects row 0. OK then needs accept, and the conversation is chosen in between.
    picker.clickRow(0);
    picker.chooseConversation(PickedConversation::Transfer);
    picker.accept();

    ASSERT_TRUE(picker.outcome());
    EXPECT_EQ(picker.outcome()->objectId, id(ObjectKind::Subscriber, "asmith"));
    EXPECT_EQ(picker.outcome()->displayName, "Alice Smith");
    // A subscriber's pick also carries the id of that subscriber's primary call handler.
    EXPECT_EQ(picker.outcome()->primaryCallHandlerId, id(ObjectKind::PrimaryCallHandler, "asmith"));
    EXPECT_EQ(picker.outcome()->conversation, PickedConversation::Transfer);

    search(objecttypeInterviewHandler, source, SearchField::Name, "*");
    // A double click alone yields an outcome, without accept.
    picker.doubleClickRow(0);

    ASSERT_TRUE(picker.outcome());
    EXPECT_EQ(picker.outcome()->objectId, id(ObjectKind::InterviewHandler, "surveyih"));
    EXPECT_EQ(picker.outcome()->displayName, "Customer Survey");
    EXPECT_TRUE(picker.outcome()->primaryCallHandlerId.isEmpty());
    // An interview handler has no primary handler, and no conversation is set.
    EXPECT_FALSE(picker.outcome()->conversation);
}

TEST_F(ObjectPickerTest, TheRunsOwnObjectsAreNeverOffered)
{
    const QString alice = id(ObjectKind::Subscriber, "asmith");
    const QString bob = id(ObjectKind::Subscriber, "bjones");
    const QString sales = id(ObjectKind::CallHandler, "salesch");
    const QString salesTeam = id(ObjectKind::PublicList, "salesteam");

    WizardRun single{actionDelete, false};
    // The run holds a lower-cased id, and the expectation shows that inRun passes it on unchanged.
    single.context.set(K::ObjectId, sales.toLower());
    const PickRequest forHandler = PickRequest::inRun(single, objecttypeCallHandler, source);
    EXPECT_EQ(forHandler.excludedIds, QStringList{sales.toLower()});
    EXPECT_FALSE(aliasesOf(search(objecttypeCallHandler, source, SearchField::Name, "*", forHandler.excludedIds))
                     .contains("salesch"));
    // The same search without exclusions does find salesch, so the exclusion above is what hid it.
    EXPECT_TRUE(aliasesOf(search(objecttypeCallHandler, source, SearchField::Name, "*")).contains("salesch"));

    WizardRun several{actionmove, true};
    // A run over several objects keeps one record per object. inRun collects their ids in record
    // order.
    several.objectRecords = {WizardContext(), WizardContext()};
    several.objectRecords[0].set(K::ObjectId, alice);
    several.objectRecords[1].set(K::ObjectId, bob);
    const QStringList excluded = PickRequest::inRun(several, objecttypeSubscriber, source).excludedIds;
    EXPECT_EQ(excluded, QStringList({alice, bob}));
    const QStringList subscribers = aliasesOf(search(objecttypeSubscriber, source, SearchField::Alias, "*", excluded));
    EXPECT_FALSE(subscribers.contains("asmith"));
    EXPECT_FALSE(subscribers.contains("bjones"));
    EXPECT_TRUE(subscribers.contains("clee"));

    // A list is never the run's object: nothing is left out of a list search.
    EXPECT_TRUE(aliasesOf(search(objecttypePublicDistributionList, source, SearchField::Name, "*", {salesTeam}))
                    .contains("salesteam"));
}

TEST_F(ObjectPickerTest, OkWaitsForARowAndEveryShowingStartsWithoutRows)
{
    search(objecttypeSubscriber, source, SearchField::Alias, "b*");
    ASSERT_EQ(picker.rows().size(), 2);
    // A search alone does not enable OK. A row must be clicked first.
    EXPECT_FALSE(picker.okEnabled());
    // A click on row -1, a double click on -1 and accept with no row leave OK disabled and give no
    // outcome.
    picker.clickRow(-1);
    picker.doubleClickRow(-1);
    picker.accept();
    EXPECT_FALSE(picker.okEnabled());
    EXPECT_FALSE(picker.outcome());

    picker.clickRow(1);
    EXPECT_TRUE(picker.okEnabled());
    // Searching again clears the selection, so OK is disabled until another click.
    picker.search();
    EXPECT_FALSE(picker.okEnabled());
    EXPECT_EQ(picker.currentRow(), -1);

    picker.clickRow(0);
    picker.accept();
    ASSERT_TRUE(picker.outcome());

    // The next showing keeps the text after OK, nothing else; Cancel starts afresh.
    PickRequest request;
    // The request leaves offerConversation at its default, and the conversation is still shown
    // below, so the default asks for it.
    request.searchType = objecttypeCallHandler;
    request.server = source;
    picker.begin(request);
    EXPECT_TRUE(picker.rows().isEmpty());
    EXPECT_FALSE(picker.outcome());
    // The text from the accepted showing carries over, while the field resets to the call
    // handler's Name and the conversation to Greeting.
    EXPECT_EQ(picker.searchText(), "b*");
    EXPECT_EQ(picker.searchField(), SearchField::Name);
    EXPECT_TRUE(picker.conversationShown());
    EXPECT_EQ(picker.conversation(), PickedConversation::Greeting);

    // Cancel resets the search text to "*" for the next showing.
    picker.cancel();
    EXPECT_FALSE(picker.outcome());
    EXPECT_EQ(picker.searchText(), "*");
}

TEST_F(ObjectPickerTest, TheConversationIsOfferedForSubscribersAndCallHandlersWhenAsked)
{
    const struct {
        enumObjectType type;
        bool asked;
        bool shown;
    } cases[] = {
        {objecttypeSubscriber, true, true},           {objecttypeCallHandler, true, true},
        {objecttypeSubscriber, false, false},         {objecttypeInterviewHandler, true, false},
        {objecttypePublicDistributionList, true, false},
    };
    for (const auto& c : cases) {
        // Tracing the enum prints its numeric value.
        SCOPED_TRACE(c.type);
        PickRequest request;
        request.searchType = c.type;
        request.offerConversation = c.asked;
        // begin alone decides whether the conversation is shown, without a server or a search.
        picker.begin(request);
        EXPECT_EQ(picker.conversationShown(), c.shown);
    }
}

TEST_F(ObjectPickerTest, AFailedSearchShowsNoRowsAndSaysWhy)
{
    // A default connection cannot be searched. The picker logs the click routine and sets a
    // failure text.
    search(objecttypeSubscriber, db::Connection(), SearchField::LastName, "*");

    EXPECT_TRUE(picker.rows().isEmpty());
    EXPECT_FALSE(picker.okEnabled());
    EXPECT_FALSE(picker.failure().isEmpty());
    EXPECT_TRUE(newLogText().contains("[dialogSelect]cmdSearch_Click"));

    // A later successful search clears the failure.
    search(objecttypeSubscriber, source, SearchField::LastName, "Smith");
    EXPECT_TRUE(picker.failure().isEmpty());
    EXPECT_EQ(aliasesOf(picker.rows()), QStringList{"asmith"});
}

} // namespace
} // namespace talvo::objectcontrol::test
