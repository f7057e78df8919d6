/*
 * Drives the agency dialog's state apart from its widgets, and each call ends by emitting changed
 * so the dialog redraws. activate copies nAction into m_mode, clears everything and, in edit mode,
 * loads the agency's stored ranges. Name edits pass through takeName into updateControlStates,
 * which enables OK outside edit mode only for a trimmed name that no agency on the server has. The
 * range commands loop on the injected prompt, check digits, order, free extensions and clients in
 * the way, and keep m_lines and m_pending in step. ok hands the name and pending records to
 * AgencyCreation or AgencyExtensionRanges.
 */
#include "rostavia/agencies/AgencyEditor.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "platform/EventPump.h"
#include "rostavia/agencies/AgencyCreation.h"
#include "rostavia/agencies/AgencyDatabase.h"
#include "rostavia/agencies/AgencyMessages.h"
#include "rostavia/startup/ProgramState.h"

#include <algorithm>

namespace talvo::rostavia {
namespace {

// Ids of localized texts loaded through myLoadString.
constexpr int editAgencyCaption = 1154;
constexpr int removeAgencyCaption = 1155;
constexpr int creatingAgency = 1156;
constexpr int newRangeCaption = 1157;
constexpr int endBeforeStart = 1158;
constexpr int invalidRangeTitle = 1159;
constexpr int rangeConflict = 1160;
constexpr int rangeConflictTitle = 1161;
constexpr int changeRangeCaption = 1162;
constexpr int nameConflictStart = 1177;
constexpr int nameConflictEnd = 1178;
constexpr int nameConflictAdvice = 1179;
constexpr int nameConflictTitle = 1180;
constexpr int noAgencyOfName = 1341;
constexpr int namesUnreadable = 1349;
constexpr int rangeNotDigits = 1350;
constexpr int rangeUncheckable = 1351;
constexpr int clientsUncounted = 1352;
constexpr int rangesUnreadable = 1353;
constexpr int rangeChangesFailed = 1354;
constexpr int agencyNotFoundForRanges = 1355;
constexpr int nameControlCharacters = 1356;

// Unlike the other captions, the create caption is a fixed English text rather than a loaded one.
const QString createCaption = QStringLiteral("Create New Agency");

// The refusals of a range edit because of the agency's clients.
constexpr SubscriberCountRefusal shrinkRefusal{1163, 1164, 1165, 1167, 1168, 1169, 1166};
constexpr SubscriberCountRefusal removeRefusal{1170, 1171, 1172, 1174, 1175, 1176, 1173};

void showError(const QString& text, const QString& title)
{
    tellAdministrator(text, title, platform::MessageIcon::Critical);
}

// False, after telling the administrator, when clients stand in the way.
bool noClientsInTheWay(int clients, const SubscriberCountRefusal& refusal, const QString& line)
{
    // Zero or a negative count means nothing blocks the change.
    if (clients <= 0)
        return true;
    tellSubscriberCountRefusal(clients, refusal, line);
    return false;
}

// Tabs, line breaks, NUL and the like have no place in a name that lists and menus show.
bool holdsControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar character) {
        // Other_Control covers tab, line feed and NUL, and the two separators are U+2028 and
        // U+2029; an ordinary space passes.
        const QChar::Category category = character.category();
        return category == QChar::Other_Control || category == QChar::Separator_Line
               || category == QChar::Separator_Paragraph;
    });
}

QString formTag(const char* routine)
{
    // Tags log entries of the dialog's routines, as agencyTag does for the module.
    return QStringLiteral("[dlgAgency]") + QLatin1String(routine);
}

} // namespace

AgencyEditor::AgencyEditor(RangePrompt prompt, QObject* parent) : QObject(parent), m_prompt(std::move(prompt)) {}

void AgencyEditor::activate()
{
    Routine routine(formTag("Form_Activate"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        // The mode is copied once, so changing nAction while the dialog shows has no effect until
        // the next activate.
        m_mode = nAction;
        m_createdAgency.clear();
        m_status.clear();
        m_statusTellsName = false;
        m_pending.clear();
        m_lines.clear();
        // Lines and selection are cleared first, because populateExtensionRanges only appends.
        m_selected = -1;
        switch (m_mode) {
        case AgencyDialogMode::Create:
            m_caption = createCaption;
            // Only create mode clears the name; edit and remove keep the one setName put in before
            // the showing.
            m_name.clear();
            break;
        case AgencyDialogMode::Edit:
            m_caption = myLoadString(editAgencyCaption);
            // Reads the ranges by m_name, so the name must already be set before the showing.
            populateExtensionRanges();
            break;
        case AgencyDialogMode::Remove:
            m_caption = myLoadString(removeAgencyCaption);
            break;
        }
        updateControlStates();
    });
    emit changed();
}

void AgencyEditor::setName(const QString& name)
{
    // When the name is already held, nothing is emitted and the server is not asked.
    if (takeName(name))
        emit changed();
}

void AgencyEditor::editName(const QString& typed)
{
    // Text with a control character is refused whole: m_name stays as it was, and changed is still
    // emitted so the box shows the held name again.
    if (holdsControlCharacter(typed)) {
        m_status = myLoadString(nameControlCharacters);
        m_statusTellsName = true;
    } else {
        // Only a status that concerns the name is cleared; other status text stays.
        if (m_statusTellsName) {
            m_status.clear();
            m_statusTellsName = false;
        }
        QString name = typed;
        // Apostrophes are dropped before comparing, so "Main's Office" becomes "Mains Office".
        takeName(name.remove(QLatin1Char('\'')));
    }
    emit changed();
}

bool AgencyEditor::takeName(const QString& name)
{
    // An unchanged name skips updateControlStates and its server query.
    if (name == m_name)
        return false;
    m_name = name;
    updateControlStates();
    return true;
}

void AgencyEditor::updateControlStates()
{
    // While the create work runs, OK stays off in every mode.
    if (m_busy) {
        m_okEnabled = false;
        return;
    }
    // Edit mode's name is fixed, so OK needs no check.
    if (m_mode == AgencyDialogMode::Edit) {
        m_okEnabled = true;
        return;
    }
    // In the other modes OK starts off and is turned on only by a successful uniqueness check; an
    // empty or all-blank name stops here without a query.
    m_okEnabled = false;
    const QString name = newAgencyName();
    if (name.isEmpty())
        return;
    Routine routine(formTag("updateControlStates"), ErrorForm::Unbounded, Tracing::Untraced);
    QString failure;
    // Keeps the failure's text for the status line, and step then returns false.
    routine.setSpecialHandler([&](const Failure& met) {
        failure = met.description();
        return false;
    });
    routine.run([&] {
        const bool checked = routine.step([&] { m_okEnabled = isAgencyNameUnique(programState().connTalvo, name); });
        // A name that could not be checked is not taken as unique: OK stays disabled.
        if (!checked) {
            // The failure's text fills the loaded message's placeholder.
            m_status = myLoadString(namesUnreadable).arg(failure);
            m_statusTellsName = true;
        } else if (m_statusTellsName) {
            m_status.clear();
            m_statusTellsName = false;
        }
    });
}

bool AgencyEditor::validateName()
{
    // Edit and remove modes, and a create that is running, never hold the focus.
    if (m_mode != AgencyDialogMode::Create || m_busy)
        return true;
    const QString name = newAgencyName();
    bool unique = true;
    Routine routine(formTag("txtAgencyName_Validate"), ErrorForm::Unbounded, Tracing::Untraced);
    // A name that could not be checked keeps OK disabled but does not hold the focus.
    routine.run([&] { routine.step([&] { unique = isAgencyNameUnique(programState().connTalvo, name); }); });
    if (unique)
        return true;
    showError(myLoadString(nameConflictStart) + name + myLoadString(nameConflictEnd) + paragraphBreak
                  + myLoadString(nameConflictAdvice),
              myLoadString(nameConflictTitle));
    return false;
}

void AgencyEditor::displayStatus(const QString& text)
{
    m_status = text;
    emit changed();
    // Pumps events so the status line repaints during blocking work, as when createAgency reports
    // its steps through this method.
    platform::EventPump::pump();
}

void AgencyEditor::ok()
{
    // A second OK while busy, or one while OK is disabled, does nothing.
    if (!m_okEnabled || m_busy)
        return;
    if (m_mode == AgencyDialogMode::Create) {
        const QString name = newAgencyName();
        displayStatus(myLoadString(creatingAgency) + name + QStringLiteral("..."));
        // While busy is set the name is locked, Cancel is disabled and updateControlStates keeps
        // OK off.
        m_busy = true;
        m_okEnabled = false;
        emit changed();
        emit waitingChanged(true);
        // Runs to completion here; the status text of each step reaches the line through
        // displayStatus.
        const AgencyCreationOutcome outcome =
            AgencyCreation(programState().connTalvo, [this](const QString& text) { displayStatus(text); })
                .createAgency(name, m_pending);
        emit waitingChanged(false);
        m_busy = false;
        emit changed();
        // Only a created agency is recorded, so createdAgency stays empty after a failure.
        if (outcome.created)
            m_createdAgency = name;
        reportAgencyCreation(outcome, name);
    } else if (m_mode == AgencyDialogMode::Edit) {
        applyChanges();
    }
    // Remove mode reaches here with nothing done; every mode ends the showing with fCancel false,
    // even when creation or the range changes failed.
    fCancel = false;
    emit finished();
}

void AgencyEditor::applyChanges()
{
    emit waitingChanged(true);
    const RangeChangesOutcome outcome = AgencyExtensionRanges(programState().connTalvo).changeAgency(m_name, m_pending);
    emit waitingChanged(false);
    // A missing agency is reported by name; otherwise the number of failed range records, if any,
    // is reported.
    if (!outcome.agencyFound)
        showError(myLoadString(agencyNotFoundForRanges).arg(m_name), m_caption);
    else if (outcome.failed > 0)
        showError(myLoadString(rangeChangesFailed).arg(outcome.failed), m_caption);
}

void AgencyEditor::cancel()
{
    // Cancel is ignored while the create work runs.
    if (m_busy)
        return;
    fCancel = true;
    emit finished();
}

void AgencyEditor::populateExtensionRanges()
{
    Routine routine(formTag("populateExtensionRanges"), ErrorForm::BoundedWithStep);
    QString failure;
    routine.setSpecialHandler([&](const Failure& met) {
        failure = met.description();
        return false;
    });
    routine.run([&] {
        QList<StoredRange> stored;
        // On failure the status names the agency and the failure, and the list stays empty as
        // activate left it.
        if (!routine.step([&] {
                stored = AgencyExtensionRanges(programState().connTalvo).getAgencyExtensionRanges(m_name);
            })) {
            m_status = myLoadString(rangesUnreadable).arg(m_name, failure);
            return;
        }
        for (const StoredRange& range : stored) {
            // Stored ranges enter as Unchanged records with their ends as decimal text, so a
            // stored 100 lists as "100"; lines and records follow the server's order by first
            // extension.
            const classAgency record{range.objectId, RangeAction::Unchanged, QString::number(range.first),
                                     QString::number(range.last)};
            m_lines.append(PendingRanges::lineOf(record));
            m_pending.insert(record);
        }
    });
}

void AgencyEditor::selectRange(int line)
{
    // Anything outside the list, e.g. 3 with three lines, clears the selection to -1.
    m_selected = line >= 0 && line < m_lines.size() ? line : -1;
    updateControlStates();
    emit changed();
}

std::optional<AgencyEditor::TypedRange> AgencyEditor::readTypedRange(const RangeTexts& typed) const
{
    // Blanks are trimmed before parsing, and from the texts that are kept.
    const QString start = typed.start.trimmed();
    const QString end = typed.end.trimmed();
    const std::optional<qint64> first = extensionNumber(start);
    const std::optional<qint64> last = extensionNumber(end);
    // Empty text, anything but digits, or more than 18 digits fails here.
    if (!first || !last) {
        showError(myLoadString(rangeNotDigits), myLoadString(invalidRangeTitle));
        return std::nullopt;
    }
    // Equal ends pass, so a range may hold a single extension, such as 150 to 150.
    if (*last < *first) {
        showError(myLoadString(endBeforeStart), myLoadString(invalidRangeTitle));
        return std::nullopt;
    }
    // The texts stay as typed: "0100" keeps its zero while its interval starts at 100.
    return TypedRange{start, end, {*first, *last}};
}

bool AgencyEditor::confirmFree(const ExtensionInterval& interval, const std::optional<QString>& changedRangeId)
{
    emit waitingChanged(true);
    // Events are pumped before the query so the wait cursor shows, and after it so the cursor
    // goes.
    platform::EventPump::pump();
    const RangeAvailability availability = AgencyExtensionRanges(programState().connTalvo)
                                               .checkExtensionRangeAvailability(interval, m_pending, changedRangeId);
    platform::EventPump::pump();
    emit waitingChanged(false);
    switch (availability.status) {
    case RangeAvailability::Status::Free:
        return true;
    case RangeAvailability::Status::Taken:
        showError(myLoadString(rangeConflict), myLoadString(rangeConflictTitle));
        break;
    // The check itself failed, so the message carries its reason.
    case RangeAvailability::Status::Unknown:
        showError(myLoadString(rangeUncheckable).arg(availability.reason), myLoadString(rangeConflictTitle));
        break;
    }
    return false;
}

bool AgencyEditor::lineIsFree(const classAgency& range) const
{
    // Compares the line text, so a range typed exactly like a listed one is refused even after the
    // server check passed.
    if (!m_pending.listed(PendingRanges::lineOf(range)))
        return true;
    showError(myLoadString(rangeConflict), myLoadString(rangeConflictTitle));
    return false;
}

std::optional<int> AgencyEditor::countClients(const ExtensionInterval& interval)
{
    std::optional<QList<AgencyClient>> clients;
    // Preset because getAgencySubscribers gives nullopt, with no failure, when no agency has the
    // name; a failure replaces this text through the handler.
    QString failure = myLoadString(noAgencyOfName).arg(m_name);
    Routine routine(formTag("getAgencySubscribers"), ErrorForm::BoundedWithStep, Tracing::Untraced);
    routine.setSpecialHandler([&](const Failure& met) {
        failure = met.description();
        return false;
    });
    routine.run([&] {
        routine.step([&] {
            clients = AgencyExtensionRanges(programState().connTalvo).getAgencySubscribers(m_name, interval);
        });
    });
    if (!clients) {
        showError(myLoadString(clientsUncounted).arg(failure), m_caption);
        return std::nullopt;
    }
    // The number of clients in the interval; 0 lets the change go ahead.
    return static_cast<int>(clients->size());
}

void AgencyEditor::addRange()
{
    Routine routine(formTag("cmdExtensionRangeAdd_Click"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        // Start and end open empty, and the start is editable for a new range.
        RangePromptRequest request{myLoadString(newRangeCaption), QString(), QString(), true};
        while (const std::optional<RangeTexts> typed = m_prompt(request)) {
            // After a refusal the prompt shows the last typed texts again.
            request.start = typed->start;
            request.end = typed->end;
            const std::optional<TypedRange> range = readTypedRange(*typed);
            // Any refusal reopens the prompt; only Cancel, where the prompt gives nullopt, leaves
            // the loop without a range.
            if (!range || !confirmFree(range->interval, std::nullopt))
                continue;
            // A new range has no object id and the Add action, so applying it writes a new row.
            const classAgency record{QString(), RangeAction::Add, range->start, range->end};
            if (!lineIsFree(record))
                continue;
            // Both lists grow together, so the line just appended matches the record.
            m_pending.insert(record);
            m_lines.append(PendingRanges::lineOf(record));
            break;
        }
        updateControlStates();
    });
    emit changed();
}

void AgencyEditor::changeRange()
{
    if (m_selected < 0)
        return;
    Routine routine(formTag("cmdExtensionRangeChange_Click"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        // The selected line names its record in pending; a line not listed there ends the command.
        const QString line = selectedLine();
        const classAgency* listed = m_pending.listed(line);
        if (!listed)
            return;
        const classAgency old = *listed;
        const std::optional<qint64> oldEnd = extensionNumber(old.MaxExtension);
        // Only the end can change: the start shown comes from the line, and the start checked
        // below comes from the record.
        RangePromptRequest request{myLoadString(changeRangeCaption), line.section(PendingRanges::separator, 0, 0),
                                   line.section(PendingRanges::separator, 1), false};
        while (const std::optional<RangeTexts> typed = m_prompt(request)) {
            request.end = typed->end;
            // Reads the old start with the new end, so readTypedRange refuses an end below the
            // start.
            const std::optional<TypedRange> range = readTypedRange({old.MinExtension, typed->end});
            if (!range)
                continue;
            // An unreadable old end, or an end left as it was, ends the loop with nothing changed.
            if (!oldEnd || range->interval.last == *oldEnd)
                break;
            const qint64 newEnd = range->interval.last;
            const bool shrinking = newEnd < *oldEnd;
            // Only the extensions gained or lost are checked: changing 100-199 to end at 149 gives
            // 150-199, and to end at 249 gives 200-249.
            const ExtensionInterval changedPart =
                shrinking ? ExtensionInterval{newEnd + 1, *oldEnd} : ExtensionInterval{*oldEnd + 1, newEnd};
            // Outside create mode the agency exists, and its clients must keep their range.
            if (shrinking && m_mode != AgencyDialogMode::Create) {
                // Clients in the lost part block the shrink; a failed count also reopens the
                // prompt.
                const std::optional<int> clients = countClients(changedPart);
                if (!clients || !noClientsInTheWay(*clients, shrinkRefusal, line))
                    continue;
            }
            // A stored range becomes ChangeEnd under its id; a range not yet stored stays an Add
            // with the new end.
            const classAgency changed{old.ObjectId,
                                      old.ObjectId.isEmpty() ? RangeAction::Add : RangeAction::ChangeEnd,
                                      range->start, range->end};
            // The changed part is checked with this range's own id left out, then the new line is
            // checked against the list.
            if (!confirmFree(changedPart, old.ObjectId) || !lineIsFree(changed))
                continue;
            // The old record is replaced and its line rewritten in place, so the selection stays
            // on it.
            m_pending.drop(line);
            m_pending.insert(changed);
            m_lines[m_selected] = PendingRanges::lineOf(changed);
            break;
        }
        updateControlStates();
    });
    emit changed();
}

void AgencyEditor::removeRange()
{
    if (m_selected < 0)
        return;
    Routine routine(formTag("cmdExtensionRangeRemove_Click"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        const QString line = selectedLine();
        // In create mode a range exists only in the list, so it is dropped without asking the
        // server.
        if (m_mode == AgencyDialogMode::Create) {
            m_pending.drop(line);
        } else {
            const classAgency* listed = m_pending.listed(line);
            const std::optional<qint64> first = listed ? extensionNumber(listed->MinExtension) : std::nullopt;
            const std::optional<qint64> last = listed ? extensionNumber(listed->MaxExtension) : std::nullopt;
            if (!first || !last)
                return;
            // Any client of the agency within the whole range blocks its removal.
            const std::optional<int> clients = countClients({*first, *last});
            if (!clients || !noClientsInTheWay(*clients, removeRefusal, line))
                return;
            // Marked rather than dropped, so OK deletes the stored row; a range added in this
            // showing has no id, and changeAgency skips Remove records that have none.
            m_pending.markRemoved(line);
        }
        // Reached only after the range was dropped or marked; the selection is cleared because the
        // lines below it shift.
        m_lines.removeAt(m_selected);
        m_selected = -1;
    });
    updateControlStates();
    emit changed();
}

} // namespace talvo::rostavia
