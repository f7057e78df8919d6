#pragma once

#include "objectcontrol/interface/classTVC.h"
#include "objectcontrol/wizard/WizardContext.h"
#include "objectcontrol/wizard/WizardPage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvo::objectcontrol {

// Which entry a list chooses before the administrator does.
enum class Preselection {
    // The last entry whose name holds "default subscriber" in any case; else the first.
    LastDefaultSubscriber,
    First,
};

// The index of the entry the rule chooses among the names; -1 for no names.
int preselectedEntry(Preselection rule, const QStringList& names);

// What one of the move's twin destination pages lists and decides: the class of
// service or the schedule the moved subscriber gets on the destination server.
struct DestinationList {
    QString formName;
    // The names of the option and the list on the page.
    QString optionControl;
    QString listControl;
    // The routine that reads the list, as the log names it.
    QString readRoutine;
    // Two columns: the object's id, then its name.
    QString query;
    Preselection preselection = Preselection::First;
    DecisionTopic topic = DecisionTopic::ClassOfService;
    MarroTVC::enumCustomActions action = MarroTVC::actionNoAction;
    MarroTVC::enumObjectType objectType = MarroTVC::objecttypeNull;
    // The title after the destination server's name.
    QString titleEnding;
    // String numbers of the option, the description and the guidance, and of the note
    // shown when no entry could be read.
    int optionCaption = 0;
    int description = 0;
    int guidance = 0;
    int emptyNote = 0;
    // The keyboard focus goes to Next at every showing.
    bool focusOnNext = false;

    static const DestinationList classesOfService;
    static const DestinationList schedules;
};

// One name of the list with the id of its own row: two rows of one name stay two
// entries, each with its id.
struct ListEntry {
    QString name;
    QString objectId;
};

// The page logic of frmCOS and frmSchedules. At its first showing for a destination
// server it reads the server's list, chooses the default entry and enables Next; a
// later showing for the same server keeps the list and the choice, a showing for
// another server sets the page up afresh. Next files the choice for the destination.
// An empty list, or one that could not be read, leaves Next disabled.
class DestinationListPage : public WizardPage {
    Q_OBJECT
public:
    DestinationListPage(WizardRun& run, const DestinationList& list);

    const DestinationList& list() const { return m_list; }
    const QString& title() const { return m_title; }
    const QString& description() const { return m_description; }
    const QString& guidance() const { return m_guidance; }
    // Shown below the list while there is no entry to choose; empty otherwise.
    const QString& listNote() const { return m_listNote; }

    const QList<ListEntry>& entries() const { return m_entries; }
    // -1 while none is chosen.
    int chosenEntry() const { return m_chosen; }
    const classTVC& decision() const { return m_decision; }

    // The administrator chooses an entry of the list.
    void chooseEntry(int entry);

protected:
    void onActivate() override;
    void onUnload() override;
    void onNext() override;

private:
    void initText(const QString& destination);
    void setUp(const QString& destination);
    QList<ListEntry> readList();
    void selectEntry(int entry);

    const DestinationList& m_list;
    QString m_title;
    QString m_description;
    QString m_guidance;
    QString m_listNote;
    QList<ListEntry> m_entries;
    int m_chosen = -1;
    classTVC m_decision;
    // The destination server the page was set up for; none before its first showing.
    std::optional<QString> m_setUpFor;
};

} // namespace talvo::objectcontrol
