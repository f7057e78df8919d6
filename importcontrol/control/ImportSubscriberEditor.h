#pragma once

#include "common/util/Dictionary.h"
#include "importcontrol/database/ImportServerAccess.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace talvo::importcontrol {

// What the Import Subscriber dialog does, without its widgets. It shows one directory
// user, proposes the user's telephone number as the extension, offers the import
// server's templates and, on a server with bridge networking, its node serial numbers;
// Import checks the values against the server and hands them back, Cancel hands back
// nothing. The dialog shows this state and forwards its controls' events here; tests
// drive it directly.
class ImportSubscriberEditor : public QObject {
    Q_OBJECT
public:
    // The digit places of the two masked boxes, and the longest node serial number.
    static constexpr int extensionPlaces = 33;
    static constexpr int legacyMailboxPlaces = 64;
    static constexpr int longestNodeSerialNumber = 64;

    // Key codes the node serial number box lets through besides the digits.
    static constexpr int backspaceKey = 8;
    static constexpr int copyKey = 3;
    static constexpr int pasteKey = 22;

    enum class Field { Extension, NodeSerialNumber };
    Q_ENUM(Field)

    explicit ImportSubscriberEditor(QObject* parent = nullptr);

    // The outcome of the last showing: fCancel is true unless it ended with a successful
    // Import, and only then do the four values hold what was chosen.
    bool fCancel = true;
    QString strSelectedTemplateAlias;
    QString strExtension;
    QString strLegacyMailbox;
    QString strRemoteNodeId;

    // Prepares the dialog for the user: every field filled afresh, the templates and node
    // serial numbers read from the import server, and the outcome of an earlier showing
    // forgotten.
    void initForm(const Dictionary& user, const db::Connection& importServer, bool bridgeNetworking);

    QString alias() const { return m_alias; }
    QString firstName() const { return m_firstName; }
    QString lastName() const { return m_lastName; }
    QString displayName() const { return m_displayName; }
    QString mailstore() const { return m_mailstore; }
    QString server() const { return m_server; }
    QString extension() const { return m_extension; }
    QStringList templateNames() const;
    // The chosen template's position in the list; -1 when there is none to choose.
    int selectedTemplate() const { return m_selectedTemplate; }
    bool bridgeSectionShown() const { return m_bridgeNetworking; }
    const QStringList& nodeSerialNumbers() const { return m_nodeSerialNumbers; }
    QString nodeSerialNumber() const { return m_nodeSerialNumber; }
    QString legacyMailbox() const { return m_legacyMailbox; }
    bool importEnabled() const { return m_importEnabled; }

    // Whether the text fits a masked box of that many digit places: digits only.
    static bool fitsDigitMask(const QString& text, int places);

    // Changes from the dialog's boxes. A text that the box's mask refuses is not taken.
    void setExtension(const QString& text);
    void setLegacyMailbox(const QString& text);
    void setNodeSerialNumber(const QString& text);
    void selectTemplate(int position);

    // Whether a key typed into the node serial number box passes: digits, backspace,
    // Ctrl+C and Ctrl+V, and only backspace once the box holds 64 characters.
    bool nodeSerialKeyPasses(int keyCode) const;
    // The focus leaves the node serial number box: a number longer than 64 characters is
    // cut with a message, one with anything but digits is refused with a message. False
    // when the focus is to stay in the box.
    bool validateNodeSerialNumber();

    // Checks every value, the node serial number by its rule as well, then against the
    // server; hands the values back when all pass.
    void import();
    void cancel();

signals:
    // Something the dialog shows has changed.
    void changed();
    void focusRequested(Field field);
    // Import succeeded, or Cancel: the dialog is to be hidden.
    void finished();

private:
    enum class NodeSerialCheck { Accepted, Cut, Refused };

    // The node serial number's rule, with its messages: a number longer than 64
    // characters is cut, one with anything but digits is refused.
    NodeSerialCheck checkNodeSerialNumber();
    // On Import: the node serial number passes its rule unchanged; otherwise its box
    // gets the focus.
    bool nodeSerialNumberTakenAsItIs();
    void updateImportButton();
    // The bridge values are free; asks whether to go on without them when both are empty.
    bool bridgeValuesAccepted();
    bool extensionAccepted();

    const db::Connection* m_importServer = nullptr;
    bool m_bridgeNetworking = false;
    QString m_alias;
    QString m_firstName;
    QString m_lastName;
    QString m_displayName;
    QString m_mailstore;
    QString m_server;
    QString m_extension;
    TemplateList m_templates;
    int m_selectedTemplate = -1;
    QStringList m_nodeSerialNumbers;
    QString m_nodeSerialNumber;
    QString m_legacyMailbox;
    bool m_importEnabled = false;
};

} // namespace talvo::importcontrol
