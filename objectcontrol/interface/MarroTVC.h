#pragma once

// What a host sees of TalvoObjectControl: the control's interface, its enumerations
// and records. The numbers of the enumerations and the member names are the control's
// published interface and never change; the dispatch ids beside the members are those
// the interface has always given them.

#include "common/version/TalvoVersion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtPlugin>

#include <memory>
#include <optional>

namespace talvo::xml {
class XmlDocument;
}

namespace talvo::MarroTVC {

inline const QString progId = QStringLiteral("TalvoObjectControl.TalvoObjectControl");

enum enumWizardActions : qint32 { actionmove = 0, actionDelete = 1, actionCopy = 2 };

enum enumObjectType : qint32 {
    objecttypeNull = 0,
    objecttypeSubscriber = 1,
    objecttypePublicDistributionList = 2,
    objecttypeCallHandler = 3,
    objecttypeInterviewHandler = 5,
    objecttypeDirectoryHandler = 6,
    objecttypeNoObject = 7,
    objecttypeMENUENTRY = 90,
    objecttypeMESSAGINGRULE = 91,
    objecttypeSubscriberTemplate = 92,
    objecttypeCOS = 93,
    objecttypeSchedule = 94,
    objecttypeTalvoServer = 95,
};

// The bits of a support answer; several may be set at once.
enum enumTVCErrors : qint16 {
    errorNone = 0,
    errorCantConnect = 1,
    errorDoesNotSupport = 2,
    errorStreamFilesShareMissing = 4,
    errorStreamFilesShareCantChange = 8,
    errorCantSeeMailstore = 16,
    errorDirectoryTypeNotSupported = 32,
    errorTalvoConfigurationDataProblem = 64,
    errorNoVersionSourceSystem = 128,
    errorNoVersionDestinationSystem = 256,
    errorDowngradeNotAllowed = 512,
};

enum enumCustomActions : qint32 {
    actionIgnoreKey = 0,
    actionHangup = 1,
    actionSendCallerTo = 2,
    actionTakeMessage = 4,
    actionSkipGreeting = 5,
    actionGreetingsAdministrator = 6,
    actionSignIn = 7,
    actionAttemptForward = 8,
    actionAttemptSignin = 9,
    actionStartLiveRecord = 10,
    actionUseExistingCOS = 11,
    actionCreateNewCOS = 12,
    actionUseExistingSchedule = 13,
    actionCreateNewSchedule = 14,
    actionNoAction = 15,
};

enum enumDBActions : qint32 {
    dbactionIgnoreKey = 0,
    dbactionHangup = 1,
    dbactionSendCallerTo = 2,
    dbactionTakeMessage = 4,
    dbactionSkipGreeting = 5,
};

// The operation code of the rows the server's procedures return.
enum enumOperations : qint32 {
    operation_ChangeOwner = 0,
    operation_ChangeAfterMessageAction = 1,
    operation_ChangeDestinationCallerInput = 2,
    operation_ChangeDestinationAfterGreeting = 3,
    operation_ChangeRecipient = 4,
    operation_PrintInfo = 5,
    operation_ChangeSubExit = 6,
    operation_ChangeDirectoryHandlerExit = 7,
};

// The table code of the same rows.
enum enumTables : qint32 {
    table_CallHandler = 1,
    table_InterviewHandler = 2,
    table_MenuEntry = 3,
    table_MessagingRule = 4,
    table_Subscriber = 5,
    table_NameLookupHandler = 6,
    table_DistributionList = 7,
};

// Published as named constants; the names hold blanks, so they stand here as a table.
struct ObjectTypeConstant {
    const char* name;
    qint32 value;
};
inline constexpr ObjectTypeConstant ObjectTypeConstants[] = {
    {"Subscriber", 1},   {"Distribution List", 2}, {"Call Handler", 3}, {"Interview Handler", 5},
    {"NameLookup Handler", 6}, {"MenuEntry", 90},  {"MESSAGINGRULE", 91},
};

// Shared with the main program and the import control: MAILSTORETYPE with its values
// Unknown, Exchange55, Exchange2000 and Domino, and the record tTalvoVersion.
using talvo::MAILSTORETYPE;
using enum talvo::MAILSTORETYPE;
using talvo::tTalvoVersion;

enum reportType : qint32 { reportTypeMove = 0, reportTypeDelete = 1, reportTypeCopy = 2 };

// The question isSupported answers: may this action be taken on objects of that server?
struct tSupportInformation {
    enumWizardActions nActionToPerform = actionmove;
    QString strTalvoServer;
    bool fSourceSystemForMove = false;
    enumObjectType nObjectType = objecttypeNull;
    QString strMailstore;
    qint16 nSubscriberType = 0;
};

struct typeAction {
    enumDBActions nAction = dbactionIgnoreKey;
    enumObjectType nObjectType = objecttypeNull;
};

// The control's interface. The control object also has the signals Complete(), raised
// at the end of every execute call that started a run, and Error(QVariant), which is
// never raised.
class _TalvoObjectControl {
public:
    // The result of an execute call whose run the administrator cancelled.
    static inline const QString canceled = QStringLiteral("canceled");

    virtual ~_TalvoObjectControl() = default;

    // 0x6003005F. Runs the wizard for one object; "canceled" or an empty value.
    virtual QVariant executeWizard(enumWizardActions ActionToPerform, const QString& SourceSystem,
                                   const QString& ObjectId, enumObjectType ObjectType,
                                   const QString& DirectoryId = {}) = 0;
    // 0x60030069. Runs the wizard for several objects, given as parallel lists; "canceled"
    // only when the run was cancelled before processing began.
    virtual QVariant executeWizardMultiple(enumWizardActions ActionToPerform, const QString& SourceSystem,
                                           const QStringList& ObjectId, const QList<qint32>& ObjectType,
                                           const std::optional<QStringList>& DirectoryId = std::nullopt) = 0;
    // 0x60030060 and 0x6003006E. The last single or multiple run's report as HTML text;
    // empty when there is none. strLanguage is not used.
    virtual QVariant getFormattedReport(const QString& strLanguage = {}) = 0;
    virtual QVariant getFormattedReportMultiple(const QString& strLanguage = {}) = 0;
    // 0x60030061. The report document itself.
    virtual std::shared_ptr<xml::XmlDocument> getRawReport() = 0;
    // 0x60030066. 0 when the action is supported, else the enumTVCErrors bits of why not.
    virtual qint16 isSupported(tSupportInformation& supportInfo) = 0;
    // 0x6803005E.
    virtual qint32 setLanguage() const = 0;
    virtual void setLanguage(qint32 languageId) = 0;
    // 0x68030068. Assigning it always fails.
    virtual qint16 FailedCount() const = 0;
    virtual void FailedCount(qint16 count) = 0;
    // 0x68030067. How many objects of the last multiple run were processed.
    virtual qint16 objectsProcessed() const = 0;
    virtual void objectsProcessed(qint16 count) = 0;
};

} // namespace talvo::MarroTVC

#define TalvoObjectControl_iid "com.ardentel.MarroTVC._TalvoObjectControl/25.1"
Q_DECLARE_INTERFACE(talvo::MarroTVC::_TalvoObjectControl, TalvoObjectControl_iid)
