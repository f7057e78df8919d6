#pragma once

#include "common/util/Dictionary.h"
#include "common/workstation/WSInfo.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "rostavia/startup/classRSV.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace talvo::rostavia {

// The tree's arrangement below the servers.
enum class ViewMode : qint32 { Normal = 0, Bridge = 1, Agency = 2 };

// Rostavia's program-wide values: the connected server with its connection, grid data
// and capability flags, the view mode, and the tables built once per language.
class ProgramState {
public:
    db::Connection connTalvo;
    db::Recordset rsSubscribers;
    QString strCurrentServer;

    // True after Cancel in the search dialog or the server picker.
    bool fDialogCanceled = false;
    // A recent enough server is installed on this computer, or the check was waived.
    bool fOnBoxServer = false;
    // Capabilities of the connected server.
    bool fViewsSupported = false;
    bool fBridgeNetworking = false;
    bool fTypeTenLocations = false;
    bool fAgencySupport = false;

    ViewMode nViewMode = ViewMode::Normal;
    QString strReportsFolder;

    // Lower-case field name to its classColumns.
    Dictionary dictColumnDefinitions;
    // Subscriber-type name in the current language to its SubscriberType number.
    Dictionary dictSubscriberTypes;
    // DestinationType 0 to 10 to its name in the current language; empty for unnamed types.
    QStringList vLocationTypeNames;

    // Facts of this workstation, read when first asked for.
    WSInfo& oWSInfo();
    void replaceWSInfo(std::unique_ptr<WSInfo> facts) { m_oWSInfo = std::move(facts); }

    // The search request; the search-results node holds a copy of it as its tag.
    const std::shared_ptr<classRSV>& oSearchRequest();

private:
    std::unique_ptr<WSInfo> m_oWSInfo;
    std::shared_ptr<classRSV> m_oSearchRequest;
};

// The one program state, made at first use.
ProgramState& programState();

} // namespace talvo::rostavia
