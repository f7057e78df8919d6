#pragma once

#include "objectcontrol/interface/MarroTVC.h"
#include "objectcontrol/wizard/WizardPage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace talvo::objectcontrol {

class WizardContext;
struct SchemaVersions;

// The move's choice of destination: the locations of the object's dialing domain that
// suit its subscriber type and lie on another server. Next takes a server only when
// it supports the move of every object of the run and its schema can take each of
// them; it then opens the destination connection and files the destination.
class DestinationPage : public WizardPage {
    Q_OBJECT
public:
    // One location offered.
    struct Entry {
        QString server;
        QString locationName;
        QString locationObjectId;
        // "<server> [<location>]", as the list shows it.
        QString text() const;
    };
    // The support pre-check of a destination (internalisSupported).
    using SupportCheck = std::function<qint16(MarroTVC::tSupportInformation& question, const QString& sourceServer)>;

    explicit DestinationPage(WizardRun& run, SupportCheck supportCheck = {});

    const QString& title() const { return m_title; }
    const QString& description() const { return m_description; }
    const QString& instruction() const { return m_instruction; }
    const QList<Entry>& entries() const { return m_entries; }
    // -1 while none is selected.
    int selectedIndex() const { return m_selected; }
    // What Next checked and found; a refusal stays here until the next try.
    const QString& status() const { return m_status; }

    void select(int index);
    // A double-click on an entry: the choice and Next at once.
    void chooseAndGoOn(int index);

protected:
    void onLoad() override;
    void onActivate() override;
    void onNext() override;

private:
    // False when the locations could not be read to the end.
    bool addDestinationServers(const QString& dialingDomain, qint32 subscriberType);
    QStringList supportRefusals(const Entry& destination) const;
    QStringList schemaRefusals(const SchemaVersions& versions);
    void checkNext();
    void setStatus(const QString& status);

    SupportCheck m_supportCheck;
    QString m_title;
    QString m_description;
    QString m_instruction;
    QList<Entry> m_entries;
    int m_selected = -1;
    bool m_listFilled = false;
    QString m_status;
};

// The words of a refusal of the support pre-check: one text per bit that is set.
QStringList supportRefusalTexts(qint16 result, const QString& destination, const QString& sourceServer,
                                const QString& mailstore);

} // namespace talvo::objectcontrol
