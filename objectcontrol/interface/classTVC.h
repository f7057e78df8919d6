#pragma once

#include "objectcontrol/interface/MarroTVC.h"

#include <QMetaType>
#include <QObject>
#include <QString>

namespace talvo::objectcontrol {

// One decision of a wizard page: what replaces a reference to the moved or deleted
// object. Its properties are reachable by name, as the engines read them.
class classTVC {
    Q_GADGET
    Q_PROPERTY(QString strName MEMBER strName)
    Q_PROPERTY(QString strObjectId MEMBER strObjectId)
    Q_PROPERTY(qint32 nObjectType MEMBER nObjectType)
    Q_PROPERTY(qint32 nCustomAction MEMBER nCustomAction)
    Q_PROPERTY(QString strConversation MEMBER strConversation)

public:
    // Display name and id of the object the decision points to.
    QString strName;
    QString strObjectId;
    // 0 when the decision points to no object.
    qint32 nObjectType = MarroTVC::objecttypeNull;
    qint32 nCustomAction = MarroTVC::actionNoAction;
    // The conversation the action starts, such as "PHGreeting"; empty for none.
    QString strConversation;
};

// One object the server's procedures changed while a reference was re-pointed.
class classChangedObjects {
    Q_GADGET
    Q_PROPERTY(qint32 nTable MEMBER nTable)
    Q_PROPERTY(qint32 nOperation MEMBER nOperation)
    Q_PROPERTY(qint32 nObjectType MEMBER nObjectType)
    Q_PROPERTY(QString strURL MEMBER strURL)
    Q_PROPERTY(QString strName MEMBER strName)
    Q_PROPERTY(QString strObjectId MEMBER strObjectId)

public:
    qint32 nTable = 0;
    qint32 nOperation = 0;
    qint32 nObjectType = 0;
    // The object's page of the source server's web administration.
    QString strURL;
    QString strName;
    QString strObjectId;

    // "operation_table_objectid": equal for two changes of one object by one operation.
    QString generateKey() const;
};

// Texts of custom actions, operations and tables, and the conversation an action
// implies. The custom-action texts from the string table stay in the language of the
// instance's making.
class classGlobals {
public:
    classGlobals();

    QString getCustomAction(qint32 nCustomAction) const;
    QString getOperation(qint32 nOperation) const;
    QString getTable(qint32 nTable) const;
    // May turn the action into another: a live record is sent to the caller instead.
    QString getConversation(qint32& nAfterMessageAction, qint32 nObjectType) const;

private:
    QStringList m_customActions;
};

// The control's own instance, made at first use and kept.
const classGlobals& objGlobals();

} // namespace talvo::objectcontrol

Q_DECLARE_METATYPE(talvo::objectcontrol::classTVC)
Q_DECLARE_METATYPE(talvo::objectcontrol::classChangedObjects)
