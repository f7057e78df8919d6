#pragma once

#include "common/error/ErrorHandler.h"
#include "objectcontrol/interface/ControlGlobals.h"
#include "objectcontrol/interface/mdlTVCDatabase.h"
#include "objectcontrol/move/MoveEngine.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/wizard/SourceObjectReader.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "platform/database/Guid.h"
#include "platform/xml/XmlDocument.h"
#include "tests/objectcontrol/interface/ControlDatabaseFixture.h"
#include "tests/objectcontrol/wizard/TestPages.h"
#include "tests/support/FakeClock.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace talvo::objectcontrol::test {

using namespace MarroTVC;
using K = WizardKeys;

// The progress page's status line and bar, as the engine drove them.
class ProgressRecorder : public ProgressReporter {
public:
    void updateStatus(const QString& strStatus, bool fIncrementProgress, std::optional<int> vMaxProgress) override
    {
        lines.append(strStatus);
        if (vMaxProgress)
            maximum = *vMaxProgress;
        if (fIncrementProgress && maximum >= value + 1)
            ++value;
    }

    QStringList lines;
    int maximum = 0;
    int value = 0;
};

// Stands in for the delete engine's source half of a move: removes the subscriber from
// the source with the server's procedure, or keeps it, as the test says.
class SourceRemovalDouble {
public:
    enum class Behaviour { Removes, Refuses, RemovesButComplains };
    Behaviour behaviour = Behaviour::Removes;
    int calls = 0;

    SourceRemoval function()
    {
        return [this](WizardRun& run, ProgressReporter&) {
            ++calls;
            if (behaviour == Behaviour::Refuses)
                return QStringLiteral("the source refused");
            db::Command command = procedureCommand(run.sourceConnection, QStringLiteral("sp_DeleteSubscriber"));
            command.parameters().item(QStringLiteral("@SubscriberObjectId")).setValue(run.context.value(K::ObjectId));
            command.execute();
            run.context.set(K::Changed_Items, ChangedItems());
            run.context.set(K::DirectorySyncTicket_Delete, db::newGuidText());
            return behaviour == Behaviour::Removes ? QString() : QStringLiteral("the report could not be made");
        };
    }
};

// The demo network with a move of TALVO1's subscribers to TALVO2 prepared: both
// connections open, the decisions of the destination made, and what the source and the
// destination hold readable for comparisons.
class MoveFixture : public ControlDatabaseFixture {
protected:
    MoveFixture()
    {
        initGlobalVariables();
        for (WizardRun* each : {&run, &several}) {
            EXPECT_TRUE(openTalvoDB(each->sourceConnection, talvo1));
            EXPECT_TRUE(openTalvoDB(each->destinationConnection, talvo2));
        }
    }

    // The subscriber's keys as the move's start reads them, TALVO2's primary location as
    // the destination and the decisions of both sides.
    void prepare(WizardRun& move, WizardContext& keys, const QString& alias)
    {
        Routine routine(QStringLiteral("[MoveFixture]prepare"), ErrorForm::Unbounded, Tracing::Untraced);
        SourceObjectReader reader(routine, move.sourceConnection, talvo1, true);
        QString dialingDomain;
        ASSERT_TRUE(reader.read({idOf(talvo1, ObjectKind::Subscriber, alias), objecttypeSubscriber,
                                 server::demo::directoryId(talvo1, ObjectKind::Subscriber, alias)},
                                keys, dialingDomain));
        WizardContext& context = move.context;
        context.set(K::SourceSystem, talvo1);
        context.set(K::DestinationSystem, talvo2);
        context.set(K::DestinationSystemLocationObjectID, idOf(talvo2, ObjectKind::Location, QStringLiteral("default")));
        context.set(K::SourceSystem_Owner,
                    decisionOf(actionNoAction, QStringLiteral("Bob Jones"), 1, idOf(talvo1, ObjectKind::Subscriber, QStringLiteral("bjones"))));
        context.set(K::SourceSystem_AfterMessage, decisionOf(actionTakeMessage));
        context.set(K::DestinationSystem_CallerInput,
                    decisionOf(actionSendCallerTo, QStringLiteral("Help Desk"), objecttypeCallHandler, helpDesk,
                               QStringLiteral("PHTransfer")));
        context.set(K::DestinationSystem_AfterMessage, decisionOf(actionTakeMessage));
        context.set(K::DestinationSystem_AfterGreeting,
                    decisionOf(actionSendCallerTo, QStringLiteral("Feedback"), objecttypeInterviewHandler, feedback,
                               QStringLiteral("CHInterview")));
        context.set(K::DestinationSystem_SubscriberExit, decisionOf(actionHangup));
        context.set(K::DestinationSystem_COS, decisionOf(actionUseExistingCOS, QStringLiteral("Default Administrator"),
                                                         objecttypeCOS, administratorClass));
        context.set(K::DestinationSystem_Schedule,
                    decisionOf(actionUseExistingSchedule, QStringLiteral("Weekdays"), objecttypeSchedule,
                               idOf(talvo2, ObjectKind::Schedule, QStringLiteral("Weekdays"))));
    }

    void prepare(const QString& alias) { prepare(run, run.context, alias); }
    // Records of the subscribers in the run over several.
    void prepareSeveral(const QStringList& aliases)
    {
        several.objectRecords = QList<WizardContext>(aliases.size());
        for (int i = 0; i < aliases.size(); ++i)
            prepare(several, several.objectRecords[i], aliases.at(i));
    }

    EngineResult moveOne()
    {
        MoveEngine engine(removal.function());
        return engine.processObject(run, progress);
    }

    // The rows of the tables a move writes, and the recordings on the server's share:
    // equal digests, an untouched server.
    QStringList digestOf(db::Connection& connection, const QString& server) const
    {
        static const QStringList tables{
            QStringLiteral("Subscriber"),         QStringLiteral("CallHandler"),     QStringLiteral("MenuEntry"),
            QStringLiteral("MessagingRule"),      QStringLiteral("ContactRule"),     QStringLiteral("NotificationDevice"),
            QStringLiteral("NotificationRule"),   QStringLiteral("NotificationMwi"), QStringLiteral("DtmfAccessId"),
            QStringLiteral("GlobalSubscriber"),   QStringLiteral("PersonalDList"),   QStringLiteral("PersonalDlistMember"),
            QStringLiteral("SystemDlistMember")};
        QStringList digest;
        for (const QString& table : tables) {
            db::Recordset rows = connection.execute(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
            const db::Fields fields = rows.fields();
            for (; !rows.eof(); rows.moveNext()) {
                QStringList values;
                for (int i = 0; i < fields.count(); ++i)
                    values.append(fields.item(i).value().toString());
                digest.append(table + QLatin1Char(':') + values.join(QLatin1Char('|')));
            }
        }
        const QString share = shareOf(server);
        QDirIterator files(share, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            QFile content(file);
            EXPECT_TRUE(content.open(QIODevice::ReadOnly));
            digest.append(QDir(share).relativeFilePath(file) + QLatin1Char(':') + QString::number(qHash(content.readAll())));
        }
        digest.sort();
        return digest;
    }

    QString shareOf(const QString& server) const
    {
        return server::demo::NetworkLayout(folder.filePath(QStringLiteral("network"))).shareFolder(server);
    }

    // The first value of the statement's first row, or Null without a row.
    static QVariant valueOf(db::Connection& connection, const QString& sql, const QList<QVariant>& values = {})
    {
        db::Recordset rows = connection.execute(sql, values);
        return rows.eof() ? QVariant() : rows.fields().item(0).value();
    }

    QStringList notCopied() const
    {
        return run.context.value(K::NotCopied).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    }

    talvo::test::FakeClock clock;
    WizardRun run{actionmove, false};
    WizardRun several{actionmove, true};
    ProgressRecorder progress;
    SourceRemovalDouble removal;
    const QString helpDesk = idOf(talvo2, ObjectKind::CallHandler, QStringLiteral("helpdeskch"));
    const QString feedback = idOf(talvo2, ObjectKind::InterviewHandler, QStringLiteral("feedbackih"));
    const QString administratorClass = idOf(talvo2, ObjectKind::ClassOfService, QStringLiteral("defaultadministrator"));
};

} // namespace talvo::objectcontrol::test
