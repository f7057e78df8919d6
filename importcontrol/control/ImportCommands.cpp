/*
 * Carries out the grid popup's two commands for one user. mnuImport_Click fills the editor from
 * the user's dictionary and runs the dialog; unless it was cancelled, it writes the dialog's
 * choices back into that dictionary and creates the subscriber from a copy. On success it marks
 * the grid row imported, and status panels 1 and 2 report progress and result.
 * mnuRemoveSubscriberProperties_Click removes the subscriber properties in the directory and, on
 * success, clears the row's object type and subscriber flag.
 */
#include "importcontrol/control/ImportCommands.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/util/Utilities.h"
#include "importcontrol/control/ControlState.h"
#include "importcontrol/control/DirectoryAccess.h"
#include "importcontrol/control/UserGridModel.h"
#include "importcontrol/database/SubscriberCreation.h"

namespace talvo::importcontrol {
namespace {

constexpr int importedSuccessfullyText = 1002;
constexpr int importingText = 1026;
constexpr int notImportedText = 1125;

} // namespace

ImportCommands::ImportCommands(DirectoryAccess& directory, UserGridModel& grid, StatusWriter status,
                               DialogRunner showDialog, QObject* parent)
    : QObject(parent), m_directory(directory), m_grid(grid), m_status(std::move(status)),
      m_showDialog(std::move(showDialog))
{
}

void ImportCommands::mnuImport_Click(const QString& userPath, Dictionary& dictUserInfo)
{
    ControlState& control = controlState();
    Routine routine(QStringLiteral("mnuImport_Click"), ErrorForm::Unbounded);
    routine.run([&] {
        // If initForm fails the dialog is not shown, and nothing is imported when either step
        // fails or fCancel is still set; initForm sets it and only a completed import clears it.
        if (!routine.step([&] { m_editor.initForm(dictUserInfo, control.cnTalvo, control.fBridgeNetworking); })
            || !routine.step([&] { m_showDialog(m_editor); }) || m_editor.fCancel)
            return;
        emit waitingChanged(true);
        const QString displayName = dictUserInfo.item(UserInfoKey::DisplayName).toString();
        m_status(myLoadString(importingText) + displayName, 1);
        // The choices go into the caller's dictionary itself, so the controller's m_dictUserInfo
        // keeps them after the import.
        setDictItem(dictUserInfo, UserInfoKey::Extension, m_editor.strExtension);
        setDictItem(dictUserInfo, UserInfoKey::Template, m_editor.strSelectedTemplateAlias);
        setDictItem(dictUserInfo, UserInfoKey::LegacyMailbox, m_editor.strLegacyMailbox);
        setDictItem(dictUserInfo, UserInfoKey::RemoteNodeId, m_editor.strRemoteNodeId);
        oLog().dumpDictionary(dictUserInfo, QStringLiteral("dictUserInfo"));

        // Each import takes a dictionary of its own: the import adds its ticket to it.
        Dictionary imported = dictUserInfo;
        bool created = false;
        // created stays false if the step fails, so a failed creation is reported as not imported
        // and the wait cursor is still turned off.
        routine.step([&] { created = createSubscriber(imported, control.cnTalvo, control.fBridgeNetworking); });
        if (created) {
            m_grid.markImported(m_grid.rowOfPath(userPath));
            m_fImported = true;
        }
        m_status(displayName + myLoadString(created ? importedSuccessfullyText : notImportedText), 1);
        m_status(QString(), 2);
        emit waitingChanged(false);
    });
}

void ImportCommands::mnuRemoveSubscriberProperties_Click(const QString& userPath)
{
    Routine routine(QStringLiteral("mnuRemoveSubscriberProperties_Click"), ErrorForm::Unbounded);
    routine.run([&] {
        // The directory call gets its own copy of the path; the log line reports that copy, while
        // the grid row is found by the clicked path.
        QString writtenPath = userPath;
        bool removed = false;
        routine.step([&] { removed = m_directory.removeTalvoPropertiesFromUser(writtenPath, controlState().cnTalvo); });
        if (!removed)
            return;
        const int row = m_grid.rowOfPath(userPath);
        m_grid.setCell(row, GridColumn::ObjectType, QString());
        m_grid.setSubscriber(row, false);
        routine.log().log(QStringLiteral("Successfully removed subscriber settings from ") + writtenPath, LogLevel::Info,
                          QStringLiteral("[adImport]mnuRemoveSubscriberProperties_Click"));
    });
}

} // namespace talvo::importcontrol
