/*
 * Tests the dialog that imports one directory user as a subscriber: how it is filled from a user
 * dictionary, which keys and texts its boxes take, how the node serial number is checked, when
 * Import is enabled and what Import checks against importServer. The fixture spies on finished and
 * focusRequested. A focus request without finished means the dialog stays open on that field. A
 * finished signal means the dialog ended with fCancel false and the str* fields holding the
 * accepted values. The import helper queues answers, presses Import and returns each shown message
 * as "title: text".
 */
#include "importcontrol/control/ImportSubscriberEditor.h"

#include "common/util/Utilities.h"
#include "importcontrol/control/DirectoryAccess.h"
#include "importcontrol/database/UserInfoKeys.h"
#include "tests/importcontrol/ImportDatabaseFixture.h"
#include "tests/support/QtPrinters.h"

#include <QSignalSpy>

#include <optional>

namespace talvo::importcontrol::test {
namespace {

using platform::MessageAnswer;
using platform::MessageBoxService;
using Field = ImportSubscriberEditor::Field;

// The node serial number's messages.
const QString cut = QStringLiteral("Data Validation Error: Talvo Node Serial Number can only be 64 digits long.  "
                                   "Truncating to 64 digits.");
// When a serial number is both too long and contains non-digits, the cut message comes first and
// digitsOnly second.
const QString digitsOnly = QStringLiteral("Data Validation Error: Talvo Node Serial Number must be only digits.  "
                                          "Please remove all non-digits.");

Dictionary directoryUser(const QString& telephoneNumber)
{
    Dictionary user = newUserInfoDictionary();
    setDictItem(user, UserInfoKey::Alias, QStringLiteral("jsmith"));
    setDictItem(user, UserInfoKey::FirstName, QStringLiteral("Jo"));
    setDictItem(user, UserInfoKey::LastName, QStringLiteral("Smith"));
    setDictItem(user, UserInfoKey::DisplayName, QStringLiteral("Jo Smith"));
    // The telephone number becomes the dictionary's extension, which initForm offers as the
    // proposed extension.
    setDictItem(user, UserInfoKey::Extension, telephoneNumber);
    setDictItem(user, UserInfoKey::Server, QStringLiteral("CN=MAIL01"));
    setDictItem(user, UserInfoKey::Mailstore, QStringLiteral("CN=Store1"));
    return user;
}

class ImportSubscriberEditorTest : public ImportDatabaseFixture {
protected:
    void prepare(bool bridgeNetworking, const QString& telephoneNumber = QStringLiteral("1041"))
    {
        editor.initForm(directoryUser(telephoneNumber), importServer, bridgeNetworking);
    }

    // Presses Import; the texts of the messages it showed.
    QStringList import(const QList<MessageAnswer>& answers = {})
    {
        MessageBoxService::script(answers);
        editor.import();
        QStringList texts;
        for (const platform::MessageBoxRequest& shown : MessageBoxService::takeShown())
            texts.append(shown.title + QStringLiteral(": ") + shown.text);
        return texts;
    }

    ImportSubscriberEditor editor;
    QSignalSpy finished{&editor, &ImportSubscriberEditor::finished};
    QSignalSpy focusRequests{&editor, &ImportSubscriberEditor::focusRequested};
};

TEST_F(ImportSubscriberEditorTest, PreparesTheDialogForTheUserForgettingTheLastOutcome)
{
    // Values left from a previous outcome are set so the test can show that initForm resets
    // fCancel to true and clears strExtension.
    editor.fCancel = false;
    editor.strExtension = QStringLiteral("1500");
    prepare(false);

    EXPECT_EQ(editor.displayName(), QStringLiteral("Jo Smith"));
    EXPECT_EQ(editor.extension(), QStringLiteral("1041"));
    EXPECT_EQ(editor.server(), QStringLiteral("CN=MAIL01"));
    EXPECT_EQ(editor.templateNames().constFirst(), QStringLiteral("Default Subscriber Template"));
    EXPECT_EQ(editor.selectedTemplate(), 0);
    EXPECT_FALSE(editor.bridgeSectionShown());
    EXPECT_TRUE(editor.importEnabled());
    EXPECT_TRUE(editor.fCancel);
    EXPECT_TRUE(editor.strExtension.isEmpty());

    // A telephone number the extension's digit places cannot hold is no proposal.
    for (const QString& number : {QStringLiteral("+1 425 555 0100"), QString(34, QLatin1Char('1'))}) {
        prepare(true, number);
        EXPECT_EQ(editor.extension(), QString()) << number.toStdString();
        EXPECT_FALSE(editor.importEnabled());
    }
    EXPECT_TRUE(editor.bridgeSectionShown());
    // With bridge networking the section shows the server's existing node serial numbers.
    EXPECT_EQ(editor.nodeSerialNumbers(), (QStringList{"12345"}));
}

TEST_F(ImportSubscriberEditorTest, InputRulesOfTheBoxes)
{
    prepare(true);
    struct KeyCase {
        int serialLength;
        int key;
        bool passes;
    };
    // Digits, backspace, paste and copy pass, while letters, space and Ctrl+A do not. At 64
    // characters digits and paste are refused but backspace still passes, while at 63 one more
    // digit fits.
    const KeyCase keys[] = {
        {0, '5', true},  {0, 'a', false}, {0, ' ', false}, {0, ImportSubscriberEditor::backspaceKey, true},
        {0, ImportSubscriberEditor::pasteKey, true}, {0, ImportSubscriberEditor::copyKey, true},
        {0, 1, false}, // Ctrl+A
        {63, '5', true}, {64, '5', false}, {64, ImportSubscriberEditor::pasteKey, false},
        {64, ImportSubscriberEditor::backspaceKey, true},
    };
    for (const KeyCase& c : keys) {
        editor.setNodeSerialNumber(QString(c.serialLength, QLatin1Char('1')));
        EXPECT_EQ(editor.nodeSerialKeyPasses(c.key), c.passes) << c.serialLength << " " << c.key;
    }

    struct MaskCase {
        QString text;
        int places;
        bool fits;
    };
    // An empty text fits the mask. A space or letter does not, and neither does one digit more
    // than the places.
    const MaskCase masks[] = {
        {"1234", 33, true},  {"", 33, true}, {"12a", 33, false}, {" 12", 33, false},
        {QString(33, QLatin1Char('9')), 33, true}, {QString(34, QLatin1Char('9')), 33, false},
        {QString(64, QLatin1Char('9')), 64, true},
    };
    for (const MaskCase& c : masks)
        EXPECT_EQ(ImportSubscriberEditor::fitsDigitMask(c.text, c.places), c.fits) << c.text.toStdString();
    editor.setExtension(QStringLiteral("12x"));
    EXPECT_EQ(editor.extension(), QStringLiteral("1041")) << "a text the mask refuses is not taken";

    struct SerialCase {
        QString typed;
        QString kept;
        bool focusLeaves;
        QStringList messages;
    };
    // The return value says whether focus may leave the box. Over 64 characters the text is cut to
    // 64 with a message, and non-digits keep the text and hold focus. For the last case, 3 + 67 =
    // 70 characters are cut to "12a" plus 61 sevens, which is 64, and both messages are shown.
    const SerialCase serials[] = {
        {"", "", true, {}},
        {"0042", "0042", true, {}},
        {QString(70, QLatin1Char('7')), QString(64, QLatin1Char('7')), true, {cut}},
        {"12a4", "12a4", false, {digitsOnly}},
        {QStringLiteral("12a") + QString(67, QLatin1Char('7')), QStringLiteral("12a") + QString(61, QLatin1Char('7')),
         false, {cut, digitsOnly}},
    };
    for (const SerialCase& c : serials) {
        SCOPED_TRACE(c.typed.toStdString());
        MessageBoxService::script({});
        editor.setNodeSerialNumber(c.typed);
        EXPECT_EQ(editor.validateNodeSerialNumber(), c.focusLeaves);
        EXPECT_EQ(editor.nodeSerialNumber(), c.kept);
        QStringList texts;
        for (const platform::MessageBoxRequest& shown : MessageBoxService::takeShown())
            texts.append(shown.title + QStringLiteral(": ") + shown.text);
        EXPECT_EQ(texts, c.messages);
    }
}

TEST_F(ImportSubscriberEditorTest, ImportIsOfferedWithAnExtensionATemplateAndBothBridgeValuesOrNeither)
{
    struct Case {
        QString extension;
        QString serial;
        QString mailbox;
        int templatePosition;
        bool offered;
    };
    // Import needs an extension, a selected template (position -1 means none) and either both
    // bridge values or neither. A lone space counts as a serial number, so it leaves the mailbox
    // missing.
    const Case cases[] = {
        {"1500", "", "", 0, true},         {"", "", "", 0, false},
        {"1500", "123", "", 0, false},     {"1500", "", "55", 0, false},
        {"1500", "123", "55", 0, true},    {"1500", "", "", -1, false},
        // The node serial number counts untrimmed.
        {"1500", " ", "", 0, false},
    };
    prepare(true);
    for (const Case& c : cases) {
        editor.setExtension(c.extension);
        editor.setNodeSerialNumber(c.serial);
        editor.setLegacyMailbox(c.mailbox);
        editor.selectTemplate(c.templatePosition);
        EXPECT_EQ(editor.importEnabled(), c.offered)
            << c.extension.toStdString() << "/" << c.serial.toStdString() << "/" << c.mailbox.toStdString() << "/"
            << c.templatePosition;
    }
}

TEST_F(ImportSubscriberEditorTest, ImportChecksTheValuesAgainstTheServer)
{
    struct Case {
        const char* what;
        bool bridge;
        QString extension;
        QString serial;
        QString mailbox;
        QList<MessageAnswer> answers;
        QStringList messages;
        std::optional<Field> focus; // none: the dialog ends
    };
    const QString bridgeQuestion =
        QStringLiteral("Talvo Node Serial Number / Legacy Mailbox Id Not Specified: Talvo Node Serial Number and "
                       "Legacy Mailbox ID are required for sending or receiving Marro Talvo Bridge voice messages.\r\n"
                       "Do you want to proceed with the import without these values?");
    // Bridge values are checked only with bridge networking. Without either value the import asks
    // whether to go on: No returns focus to the serial number and Yes ends the dialog. The serial
    // number rules are applied again at import, since a pasted value may never have left its box.
    const Case cases[] = {
        {"extension in use", false, "1001", "", "", {},
         {"Extension Number Conflict: The extension you entered (1001) conflicts with the extension for Alice "
          "Smith.\r\nPlease enter a new extension."},
         Field::Extension},
        {"bridge values in use", true, "1500", "12345", "5550001", {},
         {"Talvo Node Serial Number / Legacy Mailbox Id Conflict: The Legacy Mailbox Id and Talvo Node Serial Number "
          "match an existing subscriber: Bridge Partner\r\nPlease enter a new Legacy Mailbox Id and/or Talvo Node "
          "Serial Number."},
         Field::NodeSerialNumber},
        {"without bridge values, No", true, "1500", "", "", {MessageAnswer::No}, {bridgeQuestion},
         Field::NodeSerialNumber},
        {"without bridge values, Yes", true, "1500", "", "", {MessageAnswer::Yes}, {bridgeQuestion}, std::nullopt},
        // Values pasted and confirmed with Enter, without leaving their box.
        {"letters in the node serial number", true, "1500", "12a", "77", {}, {digitsOnly}, Field::NodeSerialNumber},
        {"a node serial number too long", true, "1500", QString(70, QLatin1Char('7')), "77", {}, {cut},
         Field::NodeSerialNumber},
        {"free values", true, "1500", "12345", "5550002", {}, {}, std::nullopt},
        {"no bridge networking", false, "1500", "", "", {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.bridge);
        editor.setExtension(c.extension);
        editor.setNodeSerialNumber(c.serial);
        editor.setLegacyMailbox(c.mailbox);
        finished.clear();
        focusRequests.clear();

        EXPECT_EQ(import(c.answers), c.messages);
        // An answer that keeps the dialog open leaves fCancel true and asks for exactly one
        // field's focus.
        if (c.focus) {
            EXPECT_TRUE(finished.isEmpty());
            EXPECT_TRUE(editor.fCancel);
            ASSERT_EQ(focusRequests.size(), 1);
            EXPECT_EQ(focusRequests.first().first().value<Field>(), *c.focus);
            continue;
        }
        EXPECT_EQ(finished.size(), 1);
        EXPECT_FALSE(editor.fCancel);
        // On success the entered values are copied into the str* fields, and the first template's
        // alias is taken.
        EXPECT_EQ(editor.strExtension, c.extension);
        EXPECT_EQ(editor.strSelectedTemplateAlias, QStringLiteral("defaulttemplate"));
        EXPECT_EQ(editor.strRemoteNodeId, c.serial);
        EXPECT_EQ(editor.strLegacyMailbox, c.mailbox);
    }
    // The conflicting extension was emptied for a new one.
    prepare(false);
    editor.setExtension(QStringLiteral("1001"));
    import();
    // After an extension conflict the extension box is emptied, which disables Import until a new
    // one is typed.
    EXPECT_EQ(editor.extension(), QString());
    EXPECT_FALSE(editor.importEnabled());
}

TEST_F(ImportSubscriberEditorTest, AServerThatCannotBeCheckedImportsNothing)
{
    prepare(false);
    // With the server closed the conflict check fails, so nothing is imported and the dialog stays
    // open.
    importServer.close();

    EXPECT_EQ(import(), QStringList{QStringLiteral("Conflict Check Failed: The extension could not be checked for "
                                                   "conflicts; nothing was imported.  See the log file.")});
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(editor.fCancel);

    // Cancel ends the dialog but leaves fCancel true.
    editor.cancel();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(editor.fCancel);
}

} // namespace
} // namespace talvo::importcontrol::test
