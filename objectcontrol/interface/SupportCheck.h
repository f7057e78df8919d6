#pragma once

#include "objectcontrol/interface/MarroTVC.h"
#include "platform/database/Connection.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace talvo::objectcontrol {

// Whether a server can take part in a move or a delete, in one of its roles: the server
// of a delete, the source of a move (fSourceSystemForMove; the record's action becomes
// actionDelete) or the destination of a move. 0, or the enumTVCErrors bits of what
// failed; a test that cannot be carried out counts as failed. The destination's version
// is compared with the source server's, which only that role needs.
qint16 internalisSupported(MarroTVC::tSupportInformation& supportInfo, const QString& sourceSystem = {});

// The log text of an answer.
QString supportResultText(qint16 result);

// The fields of a version text such as "3.1(5.0)": numbers split by ".", "(" and ")".
// Raises a Failure for a number that does not fit 16 bits.
MarroTVC::tTalvoVersion parseVersion(const QString& versionText);
// 1 when a is newer, -1 when it is older, 0 when the two agree in the first depth + 1
// fields (major, minor, revision, build).
qint16 compareVersions(const QString& a, const QString& b, qint32 depth);

// True when the procedure list holds the procedure, compared without regard to case; a
// ";n" group number after a listed name is no part of the name.
bool storedProcedureExists(const QString& name, const QStringList& procedures);

// True when the server open on the connection knows the mail store.
bool canSeeMailstore(const QString& mailstore, const db::Connection& connection);

// The release of the Talvo server behind the server's database, such as "4.0(3.123)";
// none when the server does not say (or cannot be reached).
std::optional<QString> serverVersionText(db::Connection& connection);
std::optional<QString> serverVersionText(const QString& server);

} // namespace talvo::objectcontrol
