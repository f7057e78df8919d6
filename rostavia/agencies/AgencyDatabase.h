#pragma once

#include "platform/database/Connection.h"
#include "rostavia/agencies/classAgency.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace talvo::rostavia {

// The log tag of a routine of the agency module: "[mdlAgency]" and the routine's name.
QString agencyTag(const QString& routine);

// Runs a routine of the agency work under the standard handler, traced: a failing step
// is logged under the routine's tag and then raised again, so that the work it belongs
// to stops there instead of going on without it.
void runStopping(const QString& tag, const std::function<void()>& body);

// Raises a failure told in the administrator's words.
[[noreturn]] void refuse(const QString& reason);

// Raises the failure of a server that did not give back the id of an object it made.
[[noreturn]] void refuseMissingId();

// An object id as a bound value: Null for an id that is empty.
QVariant idValue(const QString& objectId);

// The values of the statement's first column, row by row.
QList<QVariant> columnValues(const db::Connection& conn, const QString& sql, const QList<QVariant>& values);

// The id of an object just made, read back by the statement: refused unless the
// statement finds exactly one row.
QString readBackId(const db::Connection& conn, const QString& sql, const QList<QVariant>& values);

// Deletes the rows of the table whose key column holds the id; none for an empty id.
void deleteRows(const db::Connection& conn, const QString& table, const QString& keyColumn, const QString& id);

// Stores the range as a new extension range of the agency, its extensions as typed.
void insertExtensionRange(const db::Connection& conn, const QString& agencyId, const classAgency& range);

// The ids an Agency row ties together.
struct AgencyRecord {
    QString agencyObjectId;
    QString textName;
    QString administratorCos;
    QString administratorTemplate;
    QString clientCos;
    QString clientTemplate;
};

// Writes the agency's row; the server gives it its id unless the record has one.
void insertAgency(const db::Connection& conn, const AgencyRecord& agency);

// The Agency rows that bear the name, as the server compares names.
QList<AgencyRecord> agenciesNamed(const db::Connection& conn, const QString& name);

// True when no agency of the server has the name.
bool isAgencyNameUnique(const db::Connection& conn, const QString& name);

// The subscribers of the server whose class of service is one of the agency's two.
int countAgencySubscribers(const db::Connection& conn, const AgencyRecord& agency);

} // namespace talvo::rostavia
