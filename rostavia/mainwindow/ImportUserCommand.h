#pragma once

#include "importcontrol/control/TalvoDirImport.h"
#include "rostavia/mainwindow/frmImport.h"
#include "rostavia/startup/classRSV.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace talvo::rostavia {

// The question put to the import control about a server node: the server, the Talvo
// version installed on this computer and whether the program runs on that server (both
// only when the node's text is this computer's name, exactly), and the server's own
// message-store type.
TalvoDirImport::tSupportInformation importSupportQuestion(const QString& serverName);

// Import User: asks the import control whether the selected server takes imports. Yes
// shows the import window on the server, modeless; no says so and stops offering the
// command on that node. The window is loaded for the question and kept, hidden, after a
// refusal; closing it ends it, and the next Import User loads a new one.
class ImportUserCommand {
public:
    // Loads a new import window, not yet shown; throws a Failure when its control
    // cannot be loaded.
    using WindowLoader = std::function<frmImport*()>;

    explicit ImportUserCommand(WindowLoader loadWindow);

    void mnuImportUser_Click(const QString& serverName, classRSV& node);

    // The import window loaded now; none before the first command and after it closed.
    frmImport* window() const { return m_window; }

private:
    frmImport* loadedWindow();

    WindowLoader m_loadWindow;
    QPointer<frmImport> m_window;
};

} // namespace talvo::rostavia
