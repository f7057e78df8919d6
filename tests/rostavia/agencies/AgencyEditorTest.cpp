/*
 * Checks AgencyEditor, the state behind the agency dialog without any widgets: its mode in
 * nAction, the name and the rules it must follow, OK and Cancel, and the pending extension ranges
 * that OK writes. The fixture gives the editor a prompt callback that answers from a queue of
 * scripted range texts and records each request it gets. It also keeps every distinct status the
 * editor shows on its changed signal. A separate test covers PendingRanges on its own, which keys
 * ranges by their "start - end" line, marks stored ranges removed in place and drops new ones.
 * Each editor test starts with open(), which sets the mode and name and then activates the editor.
 */
#include "rostavia/agencies/AgencyEditor.h"

#include "tests/rostavia/agencies/AgencyFixture.h"

#include <deque>

namespace talvo::rostavia::test {
namespace {

using platform::MessageBoxRequest;

class AgencyEditorTest : public AgencyFixture {
protected:
    AgencyEditorTest()
    {
        QObject::connect(&editor, &AgencyEditor::changed, [this] {
            // A status is recorded only when it differs from the last one, so repeated changed
            // signals with the same status count once, and an empty status can be the first entry.
            if (statuses.isEmpty() || statuses.last() != editor.status())
                statuses.append(editor.status());
        });
    }

    // The range dialog answers from the script, in order; a request past its end is cancelled.
    std::optional<RangeTexts> answer(const RangePromptRequest& request)
    {
        requests.append(request);
        if (answers.empty())
            return std::nullopt;
        // The front is copied before pop_front() destroys it.
        const std::optional<RangeTexts> next = answers.front();
        answers.pop_front();
        return next;
    }

    void open(AgencyDialogMode mode, const QString& name = {})
    {
        // The mode and name are set before activate(), which then prepares the editor for that
        // mode; in edit mode the named agency's stored ranges are listed.
        editor.nAction = mode;
        editor.setName(name);
        editor.activate();
    }
    // Selects the listed line.
    void select(const QString& line) { editor.selectRange(static_cast<int>(editor.rangeLines().indexOf(line))); }

    static QStringList texts(const QList<MessageBoxRequest>& boxes)
    {
        QStringList shownTexts;
        for (const MessageBoxRequest& box : boxes)
            shownTexts.append(box.text);
        return shownTexts;
    }

    // Scripted answers for the prompt callback, taken from the front.
    std::deque<std::optional<RangeTexts>> answers;
    QList<RangePromptRequest> requests;
    QStringList statuses;
    // The editor is declared last, so answers, requests and statuses already exist when its
    // callback, which uses them through this, can first be called.
    AgencyEditor editor{[this](const RangePromptRequest& request) { return answer(request); }};
};

TEST(PendingRangesTest, ALineIsListedOnceAndRemovedRangesStayInTheirPlace)
{
    PendingRanges pending;
    EXPECT_TRUE(pending.insert({QStringLiteral("{id}"), RangeAction::Unchanged, QStringLiteral("100"),
                                QStringLiteral("199")}));
    // A new range with a line already listed is refused and insert() returns false.
    EXPECT_FALSE(pending.insert({QString(), RangeAction::Add, QStringLiteral("100"), QStringLiteral("199")}));
    // The stored range is not dropped but marked Remove, and it is no longer listed under its
    // line.
    pending.markRemoved(QStringLiteral("100 - 199"));
    EXPECT_EQ(pending.listed(QStringLiteral("100 - 199")), nullptr);
    // Once the line is free, the same range can be added again as a new entry.
    EXPECT_TRUE(pending.insert({QString(), RangeAction::Add, QStringLiteral("100"), QStringLiteral("199")}));
    pending.insert({QString(), RangeAction::Add, QStringLiteral("007"), QStringLiteral("010")});
    // A new range that is dropped leaves no entry at all.
    pending.drop(QStringLiteral("007 - 010"));

    // Two entries remain: the stored one, marked Remove, still in first place, and the re-added
    // one after it.
    ASSERT_EQ(pending.ranges().size(), 2);
    EXPECT_EQ(pending.ranges().at(0).Action, RangeAction::Remove);
    EXPECT_EQ(pending.ranges().at(0).ObjectId, QStringLiteral("{id}"));
    EXPECT_EQ(pending.listed(QStringLiteral("100 - 199"))->Action, RangeAction::Add);
}

TEST_F(AgencyEditorTest, OkTakesOnlyANameNoAgencyHas)
{
    open(AgencyDialogMode::Create);
    EXPECT_EQ(editor.caption(), QStringLiteral("Create New Agency"));
    EXPECT_FALSE(editor.nameLocked());

    struct Case {
        QString name;
        bool okEnabled;
    };
    // The check ignores case and trailing blanks, so "north" and "North " are refused like
    // "North"; an apostrophe in a set name does not block OK.
    const Case cases[] = {
        {QString(), false},
        {QStringLiteral("North"), false},
        {QStringLiteral("north"), false},
        {QStringLiteral("North "), false}, // the server ignores trailing blanks
        {QStringLiteral("East"), true},
        {QStringLiteral("O'Brien"), true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name.toStdString());
        editor.setName(test.name);
        EXPECT_EQ(editor.okEnabled(), test.okEnabled);
    }
}

TEST_F(AgencyEditorTest, WhateverReachesTheNameBoxFollowsTheNameRule)
{
    open(AgencyDialogMode::Create);
    const QString refusal = QStringLiteral("An agency name cannot hold tabs, line breaks or other control characters.");
    struct Case {
        const char* name;
        QString typed;
        QString boxShows;
        bool okEnabled;
    };
    const QString before = QStringLiteral("West");
    // Blanks stay in the box but are set aside for the check; apostrophes are stripped, so "''"
    // leaves an empty box; any control character refuses the whole edit and the box keeps the
    // earlier name.
    const Case cases[] = {
        {"blanks only", QStringLiteral("   "), QStringLiteral("   "), false},
        {"a taken name behind a blank", QStringLiteral(" North"), QStringLiteral(" North"), false},
        {"a taken name behind a wide blank", QStringLiteral("\u3000South\u00a0"), QStringLiteral("\u3000South\u00a0"),
         false},
        {"a new name between blanks", QStringLiteral("  East  "), QStringLiteral("  East  "), true},
        {"apostrophes", QStringLiteral("O'Brien's"), QStringLiteral("OBriens"), true},
        {"nothing but apostrophes", QStringLiteral("''"), QString(), false},
        {"a tab", QStringLiteral("East\tWing"), before, true},
        {"a line break", QStringLiteral("East\r\nWing"), before, true},
        {"a trailing line feed", QStringLiteral("East\n"), before, true},
        {"NUL", QStringLiteral("East") + QChar(0) + QStringLiteral("Wing"), before, true},
        {"a line separator", QStringLiteral("East\u2028Wing"), before, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from "West", so a refused edit shows as "West" still in the box.
        editor.editName(before);

        editor.editName(test.typed);

        EXPECT_EQ(editor.name(), test.boxShows);
        EXPECT_EQ(editor.okEnabled(), test.okEnabled);
        // The refusal is shown exactly when the box kept the earlier name, and the status is empty
        // otherwise.
        EXPECT_EQ(editor.status(), test.boxShows == before ? refusal : QString());
    }

    // OK creates the agency under its name without the blanks around it.
    editor.editName(QStringLiteral(" East Wing "));
    editor.ok();
    EXPECT_TRUE(statuses.contains(QStringLiteral("Creating Agency East Wing...")));
    // The brackets show that neither the agency nor its classes of service kept the surrounding
    // blanks.
    EXPECT_EQ(values(QStringLiteral("SELECT '[' || TextName || ']' FROM Agency WHERE TextName LIKE '%East%'")),
              QStringList{QStringLiteral("[East Wing]")});
    EXPECT_EQ(values(QStringLiteral("SELECT '[' || Alias || ']' FROM Cos WHERE Alias LIKE '%East%' ORDER BY 1")),
              (QStringList{QStringLiteral("[East Wing-Admin]"), QStringLiteral("[East Wing-Client]")}));
}

TEST_F(AgencyEditorTest, LeavingTheBoxWithATakenNameIsRefusedInCreateModeOnly)
{
    open(AgencyDialogMode::Create);
    editor.setName(QStringLiteral("South"));

    // validateName() refuses a taken name in create mode and shows one Critical box that names it.
    EXPECT_FALSE(editor.validateName());
    const QList<MessageBoxRequest> boxes = shown();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().title, QStringLiteral("Agency name is not unique."));
    EXPECT_EQ(boxes.first().text, QStringLiteral("The agency name: South conflicts with an existing agency.  Agency "
                                                 "names must be unique.\r\n\r\nEnter a new agency name."));
    EXPECT_EQ(boxes.first().icon, platform::MessageIcon::Critical);
    // The name is checked as it would be created.
    editor.editName(QStringLiteral(" South "));
    EXPECT_FALSE(editor.validateName());
    EXPECT_TRUE(shown().first().text.startsWith(QStringLiteral("The agency name: South conflicts")));

    // An empty name passes, so leaving an empty box is not refused.
    editor.setName(QString());
    EXPECT_TRUE(editor.validateName());
    // In Remove mode the name is locked, OK is disabled and no check or box is made.
    open(AgencyDialogMode::Remove, QStringLiteral("South"));
    EXPECT_TRUE(editor.validateName());
    EXPECT_EQ(editor.caption(), QStringLiteral("Remove Agency"));
    EXPECT_TRUE(editor.nameLocked());
    EXPECT_FALSE(editor.okEnabled());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(AgencyEditorTest, ANameCheckThatFailsKeepsOkDisabledAndSaysSo)
{
    open(AgencyDialogMode::Create);
    // With the connection closed, the check of the names cannot run.
    programState().connTalvo.close();

    editor.setName(QStringLiteral("East"));

    // A failed check keeps OK disabled and puts the reason in the status, yet validateName() does
    // not hold the user in the box, and the log line carries the dialog's tag.
    EXPECT_FALSE(editor.okEnabled());
    EXPECT_TRUE(editor.status().startsWith(QStringLiteral("The agency names could not be read: ")));
    EXPECT_TRUE(editor.validateName());
    EXPECT_TRUE(newLogText().contains(QStringLiteral("[dlgAgency]updateControlStates")));

    // After reconnecting, a new name is checked normally again.
    programState().connTalvo = connectTo(talvo1);
    editor.setName(QStringLiteral("East 2"));
    EXPECT_TRUE(editor.okEnabled());
    EXPECT_TRUE(editor.status().isEmpty());
}

TEST_F(AgencyEditorTest, OkCreatesTheAgencyStepByStepAndAShowingStartsAfresh)
{
    int finished = 0;
    // finished counts the ends of the dialog, once for OK and once for Cancel.
    QObject::connect(&editor, &AgencyEditor::finished, [&] { ++finished; });
    open(AgencyDialogMode::Create);
    editor.setName(QStringLiteral("East"));

    editor.ok();

    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(editor.fCancel);
    // The empty status comes from open(), then the editor's own "Creating Agency East..." is
    // followed by each step AgencyCreation reports.
    EXPECT_EQ(statuses, (QStringList{"", "Creating Agency East...", "Creating Classes of Service...",
                                     "Creating Subscriber Templates...", "Creating Admin Distribution List...",
                                     "Creating Client Distribution List...", "Creating Agency Record..."}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Agency WHERE TextName = 'East'")), QStringLiteral("1"));
    // After OK succeeds, OK is disabled while Cancel stays available.
    EXPECT_FALSE(editor.okEnabled());
    EXPECT_TRUE(editor.cancelEnabled());

    // A new activation clears the name, the status and the pending ranges left from the last
    // showing.
    editor.activate();
    EXPECT_TRUE(editor.name().isEmpty());
    EXPECT_TRUE(editor.status().isEmpty());
    EXPECT_TRUE(editor.pending().isEmpty());
    EXPECT_FALSE(editor.okEnabled());

    editor.cancel();
    EXPECT_TRUE(editor.fCancel);
    EXPECT_EQ(finished, 2);
}

TEST_F(AgencyEditorTest, EditModeListsTheStoredRangesAndOkWritesTheChanges)
{
    open(AgencyDialogMode::Edit, QStringLiteral("South"));
    EXPECT_EQ(editor.caption(), QStringLiteral("Edit Agency"));
    EXPECT_TRUE(editor.nameLocked());
    EXPECT_TRUE(editor.okEnabled());
    EXPECT_EQ(editor.rangeLines(), QStringList{QStringLiteral("5100 - 5199")});

    // The blanks around " 007" and "010 " are trimmed, giving the line "007 - 010".
    answers = {RangeTexts{QStringLiteral(" 007"), QStringLiteral("010 ")}};
    editor.addRange();
    select(QStringLiteral("5100 - 5199"));
    answers = {RangeTexts{QStringLiteral("5100"), QStringLiteral("5299")}};
    // Change keeps the start 5100 and takes the new end 5299; the selection stays on that line,
    // index 0.
    editor.changeRange();
    EXPECT_EQ(editor.rangeLines(), (QStringList{"5100 - 5299", "007 - 010"}));
    EXPECT_EQ(editor.selectedRange(), 0);
    editor.ok();

    // OK writes the ranges in list order, with the text as typed.
    EXPECT_EQ(values(QStringLiteral("SELECT a.MinExtensionNumber || ' - ' || a.MaxExtensionNumber FROM "
                                    "AgencyExtensionRange a JOIN Agency g ON g.AgencyObjectId = a.AgencyObjectId "
                                    "WHERE g.TextName = 'South' ORDER BY a.rowid")),
              (QStringList{"5100 - 5299", "007 - 010"}));
    open(AgencyDialogMode::Edit, QStringLiteral("South"));
    // Reopened, the ranges are listed as numbers without leading zeros and in the order of their
    // start: 7 before 5100.
    EXPECT_EQ(editor.rangeLines(), (QStringList{"7 - 10", "5100 - 5299"}));
}

TEST_F(AgencyEditorTest, AddAsksAgainUntilTheRangeIsAcceptedOrCancelled)
{
    open(AgencyDialogMode::Edit, QStringLiteral("South"));
    // The answers are an end below its start, an empty start, a range overlapping 5100 - 5199, and
    // finally a single extension, which is accepted because its start equals its end.
    answers = {RangeTexts{QStringLiteral("7100"), QStringLiteral("7099")}, RangeTexts{QString(), QStringLiteral("1")},
               RangeTexts{QStringLiteral("5150"), QStringLiteral("5300")},
               RangeTexts{QStringLiteral("7100"), QStringLiteral("7100")}};

    editor.addRange();

    const QList<MessageBoxRequest> boxes = shown();
    EXPECT_EQ(texts(boxes), (QStringList{"The ending extension must be greater then the starting extension.",
                                         "Enter the starting and the ending extension in digits.",
                                         "The specified extension range conflicts with one or more existing ranges "
                                         "or subscribers.  Please enter a different extension range."}));
    EXPECT_EQ(boxes.at(0).title, QStringLiteral("Invalid Extension Range"));
    EXPECT_EQ(boxes.at(2).title, QStringLiteral("Extension Range Conflict"));
    // There is one request per answer, the last accepted.
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests.at(0).caption, QStringLiteral("Enter New Extension Range"));
    EXPECT_TRUE(requests.at(0).start.isEmpty());
    // A refused range comes back as it was typed.
    EXPECT_EQ(requests.at(1).start, QStringLiteral("7100"));
    EXPECT_EQ(requests.at(1).end, QStringLiteral("7099"));
    EXPECT_EQ(editor.rangeLines(), (QStringList{"5100 - 5199", "7100 - 7100"}));
    ASSERT_EQ(editor.pending().ranges().size(), 2);
    EXPECT_EQ(editor.pending().ranges().last().Action, RangeAction::Add);

    // With no answers left the prompt is cancelled: one request and nothing added.
    requests.clear();
    editor.addRange();
    EXPECT_EQ(requests.size(), 1);
    EXPECT_EQ(editor.rangeLines().size(), 2);
}

TEST_F(AgencyEditorTest, ARangeRemovedAndAddedAgainIsKept)
{
    open(AgencyDialogMode::Edit, QStringLiteral("South"));
    const RangeTexts range{QStringLiteral("7000"), QStringLiteral("7099")};
    answers = {range};
    editor.addRange();
    select(QStringLiteral("7000 - 7099"));
    // A range added in this session is dropped on removal, so nothing of it is left for OK.
    editor.removeRange();
    EXPECT_EQ(editor.rangeLines(), QStringList{QStringLiteral("5100 - 5199")});
    // After the removal no range is selected, so Change and Remove are disabled.
    EXPECT_FALSE(editor.changeRemoveEnabled());
    answers = {range};
    editor.addRange();

    EXPECT_EQ(editor.rangeLines(), (QStringList{"5100 - 5199", "7000 - 7099"}));
    // OK writes the re-added range once.
    editor.ok();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AgencyExtensionRange WHERE MinExtensionNumber = '7000'")),
              QStringLiteral("1"));
}

TEST_F(AgencyEditorTest, ClientsInARangeStopItsRemovalOrShrinking)
{
    open(AgencyDialogMode::Edit, QStringLiteral("North"));
    struct Case {
        const char* name;
        QString line;
        std::optional<QString> newEnd; // none: the range is removed
        QString text;
        QString title;
    };
    // North's range 5000 - 5049 holds two clients: ending it at 5001 orphans one of them, ending
    // it at 5000 orphans both, and removing it would orphan both.
    const Case cases[] = {
        {"removing a range of two clients", QStringLiteral("5000 - 5049"), std::nullopt,
         QStringLiteral("Cannot remove this extension range because there are 2 clients within this range of "
                        "extensions.\r\n\r\nYou must first delete these clients before removing this extension range."),
         QStringLiteral("Cannot remove extension range: 5000 - 5049")},
        {"shrinking past one client", QStringLiteral("5000 - 5049"), QStringLiteral("5001"),
         QStringLiteral("Cannot change this extension range because there is 1 client that would be orphaned by this "
                        "change.\r\n\r\nYou must first delete this client before changing this extension range."),
         QStringLiteral("Cannot change extension range: 5000 - 5049")},
        {"shrinking past two clients", QStringLiteral("5000 - 5049"), QStringLiteral("5000"),
         QStringLiteral("Cannot change this extension range because there are 2 clients that would be orphaned by this "
                        "change.\r\n\r\nYou must first delete these clients before changing this extension range."),
         QStringLiteral("Cannot change extension range: 5000 - 5049")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        select(test.line);
        if (test.newEnd) {
            answers = {RangeTexts{QStringLiteral("5000"), *test.newEnd}};
            editor.changeRange();
        } else {
            editor.removeRange();
        }
        const QList<MessageBoxRequest> boxes = shown();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes.first().text, test.text);
        EXPECT_EQ(boxes.first().title, test.title);
        // A refused removal or change leaves the list as it was and the stored range Unchanged.
        EXPECT_EQ(editor.rangeLines(), (QStringList{"5000 - 5049", "5050 - 5099"}));
        EXPECT_EQ(editor.pending().listed(test.line)->Action, RangeAction::Unchanged);
    }

    // The administrator's range holds no client: it goes, and its record stays for OK.
    select(QStringLiteral("5050 - 5099"));
    editor.removeRange();
    EXPECT_EQ(editor.rangeLines(), QStringList{QStringLiteral("5000 - 5049")});
    // The removed stored range stays in pending with Remove for OK to write.
    EXPECT_EQ(editor.pending().ranges().last().Action, RangeAction::Remove);
}

TEST_F(AgencyEditorTest, ChangeKeepsTheStartAndMarksWhatOkIsToWrite)
{
    open(AgencyDialogMode::Create);
    answers = {RangeTexts{QStringLiteral("7000"), QStringLiteral("7099")}};
    editor.addRange();
    select(QStringLiteral("7000 - 7099"));
    answers = {RangeTexts{QStringLiteral("6000"), QStringLiteral("7050")}};
    editor.changeRange();

    // Change shows the start but does not let it be edited, so the typed 6000 is ignored and only
    // the new end 7050 is taken.
    EXPECT_FALSE(requests.last().startEditable);
    EXPECT_EQ(requests.last().caption, QStringLiteral("Change Extension Range"));
    EXPECT_EQ(editor.rangeLines(), QStringList{QStringLiteral("7000 - 7050")});
    ASSERT_EQ(editor.pending().ranges().size(), 1);
    // A range that is still new stays Add after a change; there is no stored row to update.
    EXPECT_EQ(editor.pending().ranges().first().Action, RangeAction::Add);

    // Changing to the same end changes nothing; in create mode Remove drops the range.
    answers = {RangeTexts{QStringLiteral("7000"), QStringLiteral("7050")}};
    // The same end leaves the line and the entry as they were.
    editor.changeRange();
    EXPECT_EQ(editor.rangeLines(), QStringList{QStringLiteral("7000 - 7050")});
    // In create mode every range is new, so removal drops it and pending becomes empty.
    editor.removeRange();
    EXPECT_TRUE(editor.rangeLines().isEmpty());
    EXPECT_TRUE(editor.pending().isEmpty());
}

} // namespace
} // namespace talvo::rostavia::test
