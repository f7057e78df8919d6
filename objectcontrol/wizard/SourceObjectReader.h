#pragma once

#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"

#include <QString>

namespace talvo {
class Routine;
}

namespace talvo::objectcontrol {

class WizardContext;

// One object of a wizard run as the host names it.
struct RequestedObject {
    QString id;
    qint32 type = 0;
    QString directoryId;
};

// Reads the keys of a wizard's objects from their rows on the source server: a
// subscriber's by its directory id, a call, interview or directory handler's by its id.
// A column that cannot be read is logged by the routine and its key left out.
class SourceObjectReader {
public:
    // withMoveKeys: also the keys a move needs of a subscriber (its mail store and, on a
    // source whose schema is newer than 003.010, its legacy mailbox and remote node).
    SourceObjectReader(Routine& routine, const db::Connection& connection, QString server, bool withMoveKeys);

    // Writes the object's keys; false, and nothing written, for a subscriber that is not
    // on the server. The dialing domain is looked up while it is empty, so that the
    // objects of one run need it once.
    bool read(const RequestedObject& object, WizardContext& keys, QString& dialingDomain);

private:
    void readMoveKeys(WizardContext& keys);

    Routine& m_routine;
    const db::Connection& m_connection;
    QString m_server;
    bool m_withMoveKeys;
    bool m_schemaRead = false;
    bool m_newerSchema = false;
    db::Recordset m_row;
};

} // namespace talvo::objectcontrol
