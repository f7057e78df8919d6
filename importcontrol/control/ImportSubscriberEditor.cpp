/*
 * Holds the Import Subscriber dialog's state and rules, without its widgets. initForm loads a
 * user's values and the server's templates, and also the node serial numbers when bridge
 * networking is on. The setters keep the extension and legacy mailbox within their digit masks,
 * recompute whether Import is enabled and emit changed. import runs its checks in order: node
 * serial, bridge values, then extension. Each check can show a message and request focus for a
 * field; only when all pass are the choices copied into the public str fields, fCancel cleared and
 * finished emitted.
 */
#include "importcontrol/control/ImportSubscriberEditor.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "importcontrol/database/ConflictChecks.h"
#include "importcontrol/database/TalvoDbQueries.h"
#include "importcontrol/database/UserInfoKeys.h"
#include "platform/MessageBoxService.h"

#include <algorithm>

namespace talvo::importcontrol {
namespace {

using platform::MessageAnswer;
using platform::MessageBoxRequest;
using platform::MessageBoxService;
using platform::MessageButtons;
using platform::MessageIcon;

constexpr int conflictsWithText = 1005;
constexpr int extensionConflictTitle = 1019;
constexpr int enterNewExtensionText = 1031;
constexpr int extensionEnteredText = 1037;
constexpr int bridgeMatchText = 1045;
constexpr int enterNewBridgeValuesText = 1046;
constexpr int bridgeConflictTitle = 1047;
constexpr int bridgeValuesRequiredText = 1048;
constexpr int proceedWithoutText = 1049;
constexpr int bridgeValuesMissingTitle = 1050;
constexpr int truncatingText = 1051;
constexpr int validationTitle = 1052;
constexpr int onlyDigitsText = 1053;
constexpr int extensionNotCheckedText = 1111;
constexpr int bridgeNotCheckedText = 1112;
constexpr int checkFailedTitle = 1113;

const QString newLine = QStringLiteral("\r\n");

// Only the title is loaded from resources, because callers pass text they have already built; the
// answer is returned so YesNo questions can be tested.
MessageAnswer tell(const QString& text, int title, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok)
{
    MessageBoxRequest request;
    request.text = text;
    request.title = myLoadString(title);
    request.icon = icon;
    request.buttons = buttons;
    return MessageBoxService::ask(request);
}

QString textOf(const Dictionary& user, const QString& key)
{
    return user.item(key).toString();
}

// Only ASCII digits count, and an empty string passes, because all_of over no characters is true.
bool isDigits(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar character) {
        return character >= QLatin1Char('0') && character <= QLatin1Char('9');
    });
}

// The node serial numbers the import server's network uses, in order.
QStringList nodeSerialNumbersOf(const db::Connection& importServer)
{
    // numbers is filled inside the step, so if the query fails partway, the numbers read before
    // the failure are returned.
    QStringList numbers;
    Routine routine(QStringLiteral("[frmImportSubscriber]fillNodeSerialNumbers"), ErrorForm::Bounded,
                    Tracing::Untraced);
    routine.run([&] {
        routine.step([&] {
            for (db::Recordset rows =
                     importServer.execute(QStringLiteral("SELECT DISTINCT RemoteNodeId FROM vw_subscriber_global "
                                                         "WHERE RemoteNodeId IS NOT NULL ORDER BY RemoteNodeId"));
                 !rows.eof(); rows.moveNext())
                numbers.append(rows.fields().item(0).value().toString());
        });
    });
    return numbers;
}

} // namespace

ImportSubscriberEditor::ImportSubscriberEditor(QObject* parent) : QObject(parent) {}

bool ImportSubscriberEditor::fitsDigitMask(const QString& text, int places)
{
    // The length is checked before the characters: with places 4, "" and "0123" fit, while "12345"
    // and "12a" do not.
    return text.size() <= places && isDigits(text);
}

void ImportSubscriberEditor::initForm(const Dictionary& user, const db::Connection& importServer,
                                      bool bridgeNetworking)
{
    // The caller's connection is kept as a pointer and dereferenced later by the extension and
    // bridge checks, so it must outlive the dialog's use.
    m_importServer = &importServer;
    m_bridgeNetworking = bridgeNetworking;
    m_alias = textOf(user, UserInfoKey::Alias);
    m_firstName = textOf(user, UserInfoKey::FirstName);
    m_lastName = textOf(user, UserInfoKey::LastName);
    m_displayName = textOf(user, UserInfoKey::DisplayName);
    // A telephone number that the extension's mask cannot hold is no proposal.
    const QString proposal = textOf(user, UserInfoKey::Extension).trimmed();
    // For example, " 2345 " is trimmed to "2345" and kept when it fits the mask, while "+1 555
    // 0100" is dropped because of its space and plus sign.
    m_extension = fitsDigitMask(proposal, extensionPlaces) ? proposal : QString();
    m_mailstore = textOf(user, UserInfoKey::Mailstore);
    m_server = textOf(user, UserInfoKey::Server);
    m_templates = getTemplates(importServer);
    // With no templates there is no selection, and Import stays disabled.
    m_selectedTemplate = m_templates.isEmpty() ? -1 : 0;
    m_nodeSerialNumbers = bridgeNetworking ? nodeSerialNumbersOf(importServer) : QStringList();
    m_nodeSerialNumber.clear();
    m_legacyMailbox.clear();

    // Results from an earlier run are reset, and fCancel starts set, so the dialog counts as
    // cancelled unless import completes.
    fCancel = true;
    strSelectedTemplateAlias.clear();
    strExtension.clear();
    strLegacyMailbox.clear();
    strRemoteNodeId.clear();
    updateImportButton();
}

QStringList ImportSubscriberEditor::templateNames() const
{
    QStringList names;
    for (const auto& [name, found] : m_templates)
        names.append(name);
    return names;
}

void ImportSubscriberEditor::setExtension(const QString& text)
{
    // Text the mask cannot hold is ignored and the earlier value stays, but the button state is
    // still recomputed and changed is emitted.
    if (fitsDigitMask(text, extensionPlaces))
        m_extension = text;
    updateImportButton();
}

void ImportSubscriberEditor::setLegacyMailbox(const QString& text)
{
    if (fitsDigitMask(text, legacyMailboxPlaces))
        m_legacyMailbox = text;
    updateImportButton();
}

void ImportSubscriberEditor::setNodeSerialNumber(const QString& text)
{
    // Taken unchecked; the digit and length rules apply only in checkNodeSerialNumber.
    m_nodeSerialNumber = text;
    updateImportButton();
}

void ImportSubscriberEditor::selectTemplate(int position)
{
    // A position outside the list, such as -1, clears the selection and disables Import.
    m_selectedTemplate = position >= 0 && position < m_templates.size() ? position : -1;
    updateImportButton();
}

bool ImportSubscriberEditor::nodeSerialKeyPasses(int keyCode) const
{
    // Only digits, backspace, paste and copy are allowed. Once the number holds
    // longestNodeSerialNumber characters, only backspace passes, so a paste is then refused.
    const bool allowed = (keyCode >= '0' && keyCode <= '9') || keyCode == backspaceKey || keyCode == pasteKey
                         || keyCode == copyKey;
    if (!allowed)
        return false;
    return m_nodeSerialNumber.size() < longestNodeSerialNumber || keyCode == backspaceKey;
}

bool ImportSubscriberEditor::validateNodeSerialNumber()
{
    const NodeSerialCheck check = checkNodeSerialNumber();
    updateImportButton();
    // Cut still counts as passing here, because the shortened number stays in the box.
    return check != NodeSerialCheck::Refused;
}

ImportSubscriberEditor::NodeSerialCheck ImportSubscriberEditor::checkNodeSerialNumber()
{
    NodeSerialCheck check = NodeSerialCheck::Accepted;
    // Truncation comes before the digit test, so a number that is too long and holds a non-digit
    // gets both messages and is refused.
    if (m_nodeSerialNumber.size() > longestNodeSerialNumber) {
        tell(myLoadString(truncatingText), validationTitle, MessageIcon::Exclamation);
        m_nodeSerialNumber.truncate(longestNodeSerialNumber);
        check = NodeSerialCheck::Cut;
    }
    // An empty number passes here; bridgeValuesAccepted then asks whether to go on without bridge
    // values.
    if (!m_nodeSerialNumber.isEmpty() && !isDigits(m_nodeSerialNumber)) {
        tell(myLoadString(onlyDigitsText), validationTitle, MessageIcon::Exclamation);
        check = NodeSerialCheck::Refused;
    }
    return check;
}

void ImportSubscriberEditor::updateImportButton()
{
    // Node serial and legacy mailbox must be both filled or both empty; a serial of "12" with an
    // empty mailbox disables Import even with an extension and a template.
    const bool serialWithoutMailbox = !m_nodeSerialNumber.isEmpty() && m_legacyMailbox.trimmed().isEmpty();
    const bool mailboxWithoutSerial = !m_legacyMailbox.trimmed().isEmpty() && m_nodeSerialNumber.isEmpty();
    m_importEnabled = !serialWithoutMailbox && !mailboxWithoutSerial && !m_extension.trimmed().isEmpty()
                      && m_selectedTemplate >= 0;
    emit changed();
}

bool ImportSubscriberEditor::nodeSerialNumberTakenAsItIs()
{
    // A number pasted and confirmed with Enter never left its box: the rule is applied
    // here, and a number it had to cut is shown before anything is imported.
    const NodeSerialCheck check = checkNodeSerialNumber();
    updateImportButton();
    if (check == NodeSerialCheck::Accepted)
        return true;
    emit focusRequested(Field::NodeSerialNumber);
    return false;
}

bool ImportSubscriberEditor::bridgeValuesAccepted()
{
    // The pair is checked against the server; only the first of its current holders is named in
    // the message.
    const ConflictCheck holder =
        verifyUniqueLegacyMailboxNodeId(m_legacyMailbox.trimmed(), m_nodeSerialNumber, *m_importServer);
    // A check that could not finish counts as a refusal, and the import stops.
    if (!holder.complete) {
        tell(myLoadString(bridgeNotCheckedText), checkFailedTitle, MessageIcon::Critical);
        return false;
    }
    if (!holder.holders.isEmpty()) {
        tell(myLoadString(bridgeMatchText) + holder.holders.constFirst() + newLine
                 + myLoadString(enterNewBridgeValuesText),
             bridgeConflictTitle, MessageIcon::Information);
        emit focusRequested(Field::NodeSerialNumber);
        return false;
    }
    // The administrator is asked only when both values are empty, and any answer but Yes returns
    // focus to the node serial number.
    if (m_nodeSerialNumber.isEmpty() && m_legacyMailbox.trimmed().isEmpty()
        && tell(myLoadString(bridgeValuesRequiredText) + newLine + myLoadString(proceedWithoutText),
                bridgeValuesMissingTitle, MessageIcon::None, MessageButtons::YesNo)
               != MessageAnswer::Yes) {
        emit focusRequested(Field::NodeSerialNumber);
        return false;
    }
    return true;
}

bool ImportSubscriberEditor::extensionAccepted()
{
    const QString extension = m_extension.trimmed();
    const ConflictCheck conflicts = verifyUniqueExtension(extension, *m_importServer, true);
    if (!conflicts.complete) {
        tell(myLoadString(extensionNotCheckedText), checkFailedTitle, MessageIcon::Critical);
        return false;
    }
    if (conflicts.holders.isEmpty())
        return true;
    tell(myLoadString(extensionEnteredText) + extension + myLoadString(conflictsWithText)
             + conflicts.holders.constFirst() + QStringLiteral(".") + newLine + myLoadString(enterNewExtensionText),
         extensionConflictTitle, MessageIcon::Information);
    // On a conflict the extension is cleared, which disables Import until a new one is entered.
    m_extension.clear();
    updateImportButton();
    emit focusRequested(Field::Extension);
    return false;
}

void ImportSubscriberEditor::import()
{
    // Does nothing while the button rule is unmet or before initForm has set the server.
    if (!m_importEnabled || m_importServer == nullptr)
        return;
    Routine routine(QStringLiteral("[frmImportSubscriber]cmdImport_Click"), ErrorForm::BoundedWithStep);
    routine.run([&] {
        // The node serial is checked, and possibly cut, before bridgeValuesAccepted compares it
        // with the server's values; the extension check runs last whether or not bridge networking
        // is on.
        if (m_bridgeNetworking && !nodeSerialNumberTakenAsItIs())
            return;
        if (m_bridgeNetworking && !bridgeValuesAccepted())
            return;
        if (!extensionAccepted())
            return;
        fCancel = false;
        // The index is valid here because m_importEnabled requires a non-negative selection, and
        // selectTemplate keeps it within the templates.
        strSelectedTemplateAlias = m_templates.at(m_selectedTemplate).second.strAlias;
        strExtension = m_extension.trimmed();
        strLegacyMailbox = m_legacyMailbox.trimmed();
        // The node serial is copied untrimmed, unlike the other values.
        strRemoteNodeId = m_nodeSerialNumber;
        emit finished();
    });
}

void ImportSubscriberEditor::cancel()
{
    // The editor's state is kept; only the flag tells the caller to skip the import.
    fCancel = true;
    emit finished();
}

} // namespace talvo::importcontrol
