/*
 * Runs the main window's agency commands, each inside a Routine whose steps report their own
 * errors and return whether they succeeded. The window's callbacks supply the selected node's
 * text, refresh the tree and bring a node into sight. Removal asks AgencyRemoval whether the
 * agency can go, tells the administrator why not, asks for confirmation, removes the record the
 * check found and refreshes.
 */
#include "rostavia/agencies/AgencyCommands.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "rostavia/agencies/AgencyMessages.h"
#include "rostavia/agencies/AgencyRemoval.h"
#include "rostavia/agencies/dlgAgency.h"
#include "rostavia/startup/ProgramState.h"

namespace talvo::rostavia {
namespace {

constexpr int cannotRemoveTitle = 1197;
// The title id is shared with tellCannotRemove, so both kinds of refusal carry the same title.
constexpr SubscriberCountRefusal subscribersLeft{1194, 1195, 1196, 1198, 1199, 1200, cannotRemoveTitle};

QString formTag(const char* routine)
{
    // Example: "mnuAgencyRemove_Click" gives the tag "[frmMain]mnuAgencyRemove_Click".
    return QStringLiteral("[frmMain]") + QLatin1String(routine);
}

void tellCannotRemove(const QString& text, const QString& name)
{
    tellAdministrator(text, myLoadString(cannotRemoveTitle) + name, platform::MessageIcon::Critical);
}

} // namespace

AgencyCommands::AgencyCommands(std::function<QString()> selectedNodeText, std::function<void()> refresh,
                               std::function<void(const QString& agency)> showAgency)
    : m_selectedNodeText(std::move(selectedNodeText)), m_refresh(std::move(refresh)),
      m_showAgency(std::move(showAgency))
{
}

void AgencyCommands::mnuAgencyCreateNew_Click()
{
    Routine routine(formTag("mnuAgencyCreateNew_Click"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        dlgAgency& dialog = agencyDialog();
        dialog.editor().nAction = AgencyDialogMode::Create;
        routine.step([&] { dialog.exec(); });
        // A cancelled dialog leaves the tree unrefreshed and brings nothing into sight.
        if (dialog.editor().fCancel)
            return;
        routine.step(m_refresh);
        // The refresh closes the server's node, which would hide what was just made.
        if (const QString created = dialog.editor().createdAgency(); !created.isEmpty())
            routine.step([&] { m_showAgency(created); });
    });
}

void AgencyCommands::mnuAgencyRemove_Click()
{
    Routine routine(formTag("mnuAgencyRemove_Click"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        QString name;
        // If reading the selected node fails, nothing is checked or removed.
        if (!routine.step([&] { name = m_selectedNodeText(); }))
            return;
        AgencyRemoval removal(programState().connTalvo);
        const AgencyRemovalCheck check = removal.check(name);
        // Only Removable continues; each other status has already told the administrator why and
        // stops the command.
        switch (check.status) {
        case AgencyRemovalCheck::Status::HasSubscribers:
            tellSubscriberCountRefusal(check.subscribers, subscribersLeft, name);
            return;
        case AgencyRemovalCheck::Status::NotFound:
        case AgencyRemovalCheck::Status::Unreadable:
            tellCannotRemove(check.reason, name);
            return;
        case AgencyRemovalCheck::Status::Removable:
            break;
        }
        // Any answer but Yes cancels; either choice is logged with the agency's name.
        if (tellAdministrator(QStringLiteral("Are you sure you want to delete ") + name + QStringLiteral("?"),
                              QStringLiteral("Confirm Agency Deletion"), platform::MessageIcon::None,
                              platform::MessageButtons::YesNo)
            != platform::MessageAnswer::Yes) {
            routine.log().log(QStringLiteral("User selected not to delete agency: ") + name, LogLevel::Info,
                              routine.tag());
            return;
        }
        routine.log().log(QStringLiteral("User selected to delete agency: ") + name, LogLevel::Info, routine.tag());
        // The agency the check found is removed, with no second lookup by name.
        const AgencyRemovalOutcome outcome = removal.removeAgency(check.agency);
        reportAgencyRemoval(outcome, name);
        // The tree is refreshed after the outcome is reported, whether or not the removal
        // succeeded.
        routine.step(m_refresh);
    });
}

void AgencyCommands::mnuAgencyEdit_Click()
{
    Routine routine(formTag("mnuAgencyEdit_Click"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        dlgAgency& dialog = agencyDialog();
        dialog.editor().nAction = AgencyDialogMode::Edit;
        // The dialog is not shown when the selected name cannot be read, and no refresh follows an
        // edit.
        if (!routine.step([&] { dialog.editor().setName(m_selectedNodeText()); }))
            return;
        routine.step([&] { dialog.exec(); });
    });
}

} // namespace talvo::rostavia
