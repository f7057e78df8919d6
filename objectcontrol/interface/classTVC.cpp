/*
 * Supplies the texts behind classGlobals and the key of a changed object. Indexed look-ups turn
 * enumeration values into texts and return an error line for a value out of range, and objGlobals
 * keeps a single instance.
 */
#include "objectcontrol/interface/classTVC.h"

#include "common/localize/Localize.h"

namespace talvo::objectcontrol {
namespace {

// The position is the value of enumOperations, e.g. 0 gives "ChangeOwner".
const QStringList operationTexts = {
    QStringLiteral("ChangeOwner"),     QStringLiteral("ChangeAfterMessageAction"),
    QStringLiteral("ChangeDestinationCallerInput"), QStringLiteral("ChangeDestinationAfterGreeting"),
    QStringLiteral("ChangeRecipient"), QStringLiteral("DebugInfo"),
    QStringLiteral("ChangeSubExit"),   QStringLiteral("ChangeDirectoryHandlerExit"),
};

// Table value 0 maps to the empty text.
const QStringList tableTexts = {
    QString(),                        QStringLiteral("CallHandler"),   QStringLiteral("InterviewHandler"),
    QStringLiteral("MenuEntry"),      QStringLiteral("MessagingRule"), QStringLiteral("Subscriber"),
    QStringLiteral("NameLookupHandler"), QStringLiteral("DistributionList"),
};

// The number as the conversion to text writes it: a blank before a number that is not negative.
QString numberText(qint32 value)
{
    // E.g. 7 gives " 7" and -3 gives "-3".
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

QString lookUp(const QStringList& texts, qint32 value, const char* name, const char* enumeration)
{
    if (value >= 0 && value < texts.size())
        return texts.at(value);
    // E.g. getTable(9) gives "******ERROR****** nTable =  9 is not within the bounds of
    // enumTables", with two blanks after "=".
    return QStringLiteral("******ERROR****** ") + QLatin1String(name) + QStringLiteral(" = ") + numberText(value)
           + QStringLiteral(" is not within the bounds of ") + QLatin1String(enumeration);
}

} // namespace

QString classChangedObjects::generateKey() const
{
    // E.g. operation 0, table 5 and id "abc" give "0_5_abc".
    return QString::number(nOperation) + QLatin1Char('_') + QString::number(nTable) + QLatin1Char('_') + strObjectId;
}

classGlobals::classGlobals()
    : m_customActions{myLoadString(1079),
                      myLoadString(1064),
                      myLoadString(1129),
                      QStringLiteral("Three NOT USED*******"),
                      QStringLiteral("Take Message"),
                      QStringLiteral("Skip Greeting"),
                      QStringLiteral("Greetings Administrator"),
                      QStringLiteral("Sign In"),
                      QStringLiteral("Attempt Forward"),
                      QStringLiteral("Attempt Signin"),
                      QStringLiteral("Start Live Record"),
                      QStringLiteral("Use Existing COS"),
                      QStringLiteral("Create New COS"),
                      QStringLiteral("Use Existing Schedule"),
                      QStringLiteral("Create New Schedule"),
                      QStringLiteral("No Action")}
{
}

QString classGlobals::getCustomAction(qint32 nCustomAction) const
{
    return lookUp(m_customActions, nCustomAction, "nCustomAction", "enumCustomActions");
}

QString classGlobals::getOperation(qint32 nOperation) const
{
    return lookUp(operationTexts, nOperation, "nOperation", "enumOperations");
}

QString classGlobals::getTable(qint32 nTable) const
{
    return lookUp(tableTexts, nTable, "nTable", "enumTables");
}

QString classGlobals::getConversation(qint32& nAfterMessageAction, qint32 nObjectType) const
{
    switch (nAfterMessageAction) {
    case MarroTVC::actionSendCallerTo:
        // Only a call handler gets a conversation text for send-caller-to; any other object type
        // gets the empty text.
        return nObjectType == MarroTVC::objecttypeCallHandler ? QStringLiteral("talvodb_no_stringval") : QString();
    case MarroTVC::actionGreetingsAdministrator:
        return QStringLiteral("GreetingsAdministrator");
    case MarroTVC::actionSignIn:
        return QStringLiteral("SubSignIn");
    case MarroTVC::actionStartLiveRecord:
        // Changes the caller's action to send-caller-to and returns no conversation.
        nAfterMessageAction = MarroTVC::actionSendCallerTo;
        return {};
    default:
        return {};
    }
}

const classGlobals& objGlobals()
{
    // A function-local static is made once, on the first call, and kept for the program's life.
    static const classGlobals globals;
    return globals;
}

} // namespace talvo::objectcontrol
