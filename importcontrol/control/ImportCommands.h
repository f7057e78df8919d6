#pragma once

#include "common/util/Dictionary.h"
#include "importcontrol/control/ImportSubscriberEditor.h"

#include <QObject>
#include <QString>

#include <functional>

namespace talvo::importcontrol {

class DirectoryAccess;
class UserGridModel;

// The two commands of the user grid's popup menu. Import User has the administrator
// complete the user in the Import Subscriber dialog and makes the user a subscriber of
// the import server; the user's row is then greyed and marked "Imported", and the status
// bar says whether the user was imported. Remove Subscriber Properties clears the user's
// subscriber attribute in the directory.
class ImportCommands : public QObject {
    Q_OBJECT
public:
    using StatusWriter = std::function<void(const QString& text, int panel)>;
    // Shows the Import Subscriber dialog for the editor, modally, until it is finished.
    using DialogRunner = std::function<void(ImportSubscriberEditor& editor)>;

    ImportCommands(DirectoryAccess& directory, UserGridModel& grid, StatusWriter status, DialogRunner showDialog,
                   QObject* parent = nullptr);

    // At least one user was imported.
    bool fImported() const { return m_fImported; }

    // Imports the user at the path, whose data the dictionary holds; the dialog's choices
    // are written into the dictionary.
    void mnuImport_Click(const QString& userPath, Dictionary& dictUserInfo);
    void mnuRemoveSubscriberProperties_Click(const QString& userPath);

signals:
    // An import runs: the control shows the wait cursor meanwhile.
    void waitingChanged(bool waiting);

private:
    DirectoryAccess& m_directory;
    UserGridModel& m_grid;
    StatusWriter m_status;
    DialogRunner m_showDialog;
    ImportSubscriberEditor m_editor;
    bool m_fImported = false;
};

} // namespace talvo::importcontrol
