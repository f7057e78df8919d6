#pragma once

#include "objectcontrol/interface/MarroTVC.h"

#include <QObject>

#include <memory>

namespace talvo::objectcontrol {

class WizardRun;

// The control the host places, invisible, on its window: it answers whether a server
// supports a move or a delete, runs the move and delete wizards, and hands out the
// report of the last object processed, which it keeps until a later run processes one.
class TalvoObjectControl : public QObject, public MarroTVC::_TalvoObjectControl {
    Q_OBJECT
    Q_INTERFACES(talvo::MarroTVC::_TalvoObjectControl)
    // The properties a host's window keeps with the control.
    Q_PROPERTY(qint32 setLanguage READ setLanguage WRITE setLanguage)
    Q_PROPERTY(qint16 objectsProcessed READ objectsProcessed WRITE objectsProcessed)

public:
    explicit TalvoObjectControl(QObject* parent = nullptr);
    ~TalvoObjectControl() override;

    QVariant executeWizard(MarroTVC::enumWizardActions ActionToPerform, const QString& SourceSystem,
                           const QString& ObjectId, MarroTVC::enumObjectType ObjectType,
                           const QString& DirectoryId = {}) override;
    QVariant executeWizardMultiple(MarroTVC::enumWizardActions ActionToPerform, const QString& SourceSystem,
                                   const QStringList& ObjectId, const QList<qint32>& ObjectType,
                                   const std::optional<QStringList>& DirectoryId = std::nullopt) override;
    QVariant getFormattedReport(const QString& strLanguage = {}) override;
    QVariant getFormattedReportMultiple(const QString& strLanguage = {}) override;
    std::shared_ptr<xml::XmlDocument> getRawReport() override;
    qint16 isSupported(MarroTVC::tSupportInformation& supportInfo) override;
    qint32 setLanguage() const override { return m_language; }
    void setLanguage(qint32 languageId) override;
    qint16 FailedCount() const override;
    void FailedCount(qint16 count) override;
    qint16 objectsProcessed() const override { return m_processed; }
    void objectsProcessed(qint16 count) override { m_processed = count; }

signals:
    void Complete();
    void Error(const QVariant& errobject);

private:
    // Starts a run unless one is in progress; false when refused.
    bool beginRun(const QString& tag);
    // The run begun, which keeps the last run's report until it has one of its own.
    WizardRun& newRun(MarroTVC::enumWizardActions action, bool multipleObjects);
    // Publishes the run's failures and frees the control for the next run.
    void endRun(const WizardRun& run);
    QString transformReport(const QString& styleSheet);
    MarroTVC::enumWizardActions lastAction() const;

    // The run in progress, or the last one; none before the first.
    std::shared_ptr<WizardRun> m_run;
    qint32 m_language = 0;
    qint16 m_processed = 0;
};

} // namespace talvo::objectcontrol
