/*
 * Turns wizard data into display texts and web administration links. formatAction writes a
 * decision's text, and contextItemText chooses between it and fixed labels by the variant's meta
 * type. generateHREF builds the address of an object's page on a server from a table of type, page
 * and two-digit code. It shares serverAddress and the navigation width suffix with
 * routingRulesAddress. emptyToNull and zeroToNull map an empty or zero value to a null QVariant.
 */
#include "objectcontrol/wizard/ActionTexts.h"

#include "common/localize/Localize.h"
#include "objectcontrol/interface/MarroTVC.h"
#include "objectcontrol/wizard/WizardContext.h"

#include <QUrl>

namespace talvo::objectcontrol {
namespace {

using namespace MarroTVC;

constexpr int sendToGreetingNote = 1174;
constexpr int attemptTransferNote = 1175;

const QString navigationWidth = QStringLiteral("&NavWidth=205");

// Percent-encodes everything except letters, digits and "-._~". The result is ASCII, so Latin-1
// decoding keeps it unchanged.
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString serverAddress(const QString& server)
{
    return QStringLiteral("http://") + encoded(server) + QStringLiteral("/Web/SA/");
}

// The page and the two-digit type code of an object type with a page of its own.
struct ObjectPage {
    qint32 type;
    const char* page;
    const char* typeCode;
};
constexpr ObjectPage objectPages[] = {
    {objecttypeSubscriber, "SubsFrame.asp", "01"},
    {objecttypePublicDistributionList, "DListFrame.asp", "02"},
    {objecttypeCallHandler, "HandFrame.asp", "03"},
    {objecttypeInterviewHandler, "IntHFrame.asp", "05"},
    {objecttypeDirectoryHandler, "DirHFrame.asp", "06"},
    {objecttypeSubscriberTemplate, "TempFrame.asp", "0A"},
    {objecttypeCOS, "COSFrame.asp", "08"},
};

} // namespace

QString formatAction(const classTVC& decision)
{
    if (decision.nCustomAction == actionNoAction)
        return QLatin1Char(' ') + decision.strName;
    const QString action = QStringLiteral(" -- ") + objGlobals().getCustomAction(decision.nCustomAction);
    // Relies on the order of the action numbers: any action below actionSendCallerTo gets no
    // target.
    if (decision.nCustomAction < actionSendCallerTo)
        return action;
    QString text = action + QLatin1Char(' ')
                   + (decision.nObjectType == objecttypeNull ? decision.strConversation : decision.strName);
    // The note is added only when the conversation name matches exactly.
    if (decision.strConversation == QLatin1String("PHGreeting"))
        text += QStringLiteral(" (") + myLoadString(sendToGreetingNote) + QLatin1Char(')');
    else if (decision.strConversation == QLatin1String("PHTransfer"))
        text += QStringLiteral(" (") + myLoadString(attemptTransferNote) + QLatin1Char(')');
    return text;
}

std::optional<QString> contextItemText(const QVariant& item)
{
    if (item.metaType() == QMetaType::fromType<classTVC>())
        return formatAction(item.value<classTVC>());
    if (item.metaType() == QMetaType::fromType<ChangedItems>())
        return QStringLiteral("Dictionary...");
    if (item.metaType() == QMetaType::fromType<std::shared_ptr<xml::XmlDocument>>())
        return QStringLiteral("XML document");
    return std::nullopt;
}

QString urlEncodeGuid(const QString& id)
{
    // With nothing excluded and "-._~" included, even those normally unreserved characters are
    // encoded, and only letters and digits stay as they are.
    return QString::fromLatin1(QUrl::toPercentEncoding(id, {}, "-._~"));
}

QString generateHREF(const QString& strName, const QString& strObjectId, const QString& server, qint32 nObjectType)
{
    if (nObjectType == objecttypeTalvoServer)
        return serverAddress(server);
    // A schedule is addressed by its name, encoded by encoded(), which keeps hyphens.
    if (nObjectType == objecttypeSchedule)
        return serverAddress(server) + QStringLiteral("FrameASP/SchedFrame.asp?id=") + encoded(strName)
               + navigationWidth;
    // The first entry of a matching type wins, and a type with no entry falls through to the empty
    // result.
    for (const ObjectPage& page : objectPages)
        if (page.type == nObjectType)
            return serverAddress(server) + QStringLiteral("FrameASP/") + QLatin1String(page.page)
                   + QStringLiteral("?id=%01%07") + QLatin1String(page.typeCode) + QStringLiteral("%3A")
                   + urlEncodeGuid(strObjectId) + navigationWidth;
    return {};
}

QString routingRulesAddress(const QString& server)
{
    // NavWidth is the first query parameter here, so it follows "?" instead of the "&" of
    // navigationWidth.
    return serverAddress(server) + QStringLiteral("FrameASP/RteFrame.asp?NavWidth=205");
}

QVariant emptyToNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Zero becomes null, while any other number, negative ones included, is passed as it is.
QVariant zeroToNull(qint32 number)
{
    return number == 0 ? QVariant() : QVariant(number);
}

} // namespace talvo::objectcontrol
