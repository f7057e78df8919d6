#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace talvo::rostavia {

// SQL text whose values stand as "?" marks, with those values in the order of the
// marks. Conditions and statements travel in this form, so that nothing typed or read
// from a database can change what a statement does.
struct BoundSql {
    QString text;
    QList<QVariant> values;

    friend bool operator==(const BoundSql&, const BoundSql&) = default;
};

} // namespace talvo::rostavia

Q_DECLARE_METATYPE(talvo::rostavia::BoundSql)
