#pragma once

#include <QMetaType>
#include <QString>

namespace talvo::rostavia {

// One column of the subscriber grid as the column definitions file describes it.
class classColumns {
public:
    // A recordset search criterion; when set, the column shows only when a row meets it.
    void setSDisplayCriteria(const QString& criteria) { m_sDisplayCriteria = criteria; }
    QString sDisplayCriteria() const { return m_sDisplayCriteria; }

    // String id of the caption; 0 keeps the field name as caption.
    void setLStringId(qint32 id) { m_lStringId = id; }
    qint32 lStringId() const { return m_lStringId; }

    // The column is always hidden.
    void setFHide(bool hide) { m_fHide = hide; }
    bool fHide() const { return m_fHide; }

    // The recordset field the column shows.
    void setSFieldValue(const QString& field) { m_sFieldValue = field; }
    QString sFieldValue() const { return m_sFieldValue; }

private:
    QString m_sDisplayCriteria;
    qint32 m_lStringId = 0;
    bool m_fHide = false;
    QString m_sFieldValue;
};

} // namespace talvo::rostavia

Q_DECLARE_METATYPE(talvo::rostavia::classColumns)
