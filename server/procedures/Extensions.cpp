/*
 * Gives an object one row in DtmfAccessId, after checking that the text is all digits and not yet
 * used by any row of that table.
 */
#include "server/procedures/Extensions.h"

#include "server/embedded/CommandError.h"
#include "server/embedded/SqliteDatabase.h"
#include "server/procedures/RowLookup.h"
#include "server/procedures/RowWrites.h"

#include <QRegularExpression>

namespace talvo::server {

void addExtension(SqliteDatabase& database, const QVariant& extension, const QVariant& parentId, int parentType,
                  bool isPrimary)
{
    // The agency range checks read every extension as a number.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString text = extension.toString();
    if (!digits.match(text).hasMatch())
        raiseCommandError(QStringLiteral("'%1' is not an extension: an extension is made of digits.").arg(text));
    // Uniqueness covers the whole DtmfAccessId table, whatever the parent or parent type of the
    // existing row.
    if (rowExists(database, QStringLiteral("SELECT 1 FROM DtmfAccessId WHERE DtmfAccessId = ?"), {text}))
        raiseCommandError(QStringLiteral("The extension %1 is already in use.").arg(text));
    // The extension is stored as the converted text rather than the original QVariant, so the
    // value stored is the value that was checked.
    insertRow(database, QStringLiteral("DtmfAccessId"),
              {{QStringLiteral("DtmfAccessId"), text},
               {QStringLiteral("ParentObjectId"), parentId},
               {QStringLiteral("ParentObjectIdType"), parentType},
               {QStringLiteral("IsPrimaryId"), isPrimary}});
}

} // namespace talvo::server
