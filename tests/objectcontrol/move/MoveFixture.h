/*
 * Prepares a move of TALVO1 subscribers to TALVO2 on the demo network and gives the tests ways to
 * compare both sides before and after. The constructor opens a source and a destination connection
 * for each of two runs: `run`, which moves one subscriber, and `several`, which carries one record
 * per subscriber. `prepare` reads a subscriber's keys from TALVO1 and files the source, the
 * destination, TALVO2's default location and the destination decisions into the run's context.
 * `moveOne` then drives the real engine with the removal double. `digestOf` snapshots database
 * rows and share files so that a test can compare a side before and after a move.
 */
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
#include "tests/objectcontrol/move/MoveDoubles.h"
#include "tests/objectcontrol/wizard/TestPages.h"
#include "tests/support/FakeClock.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace talvo::objectcontrol::test {

// The demo network with a move of TALVO1's subscribers to TALVO2 prepared: both
// connections open, the decisions of the destination made, and what the source and the
// destination hold readable for comparisons.
class MoveFixture : public ControlDatabaseFixture {
protected:
    MoveFixture()
    {
        initGlobalVariables();
        // Each run gets its own pair of connections. A failed open is reported but does not stop
        // the fixture's construction.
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
        // A failed read ends only this helper, not the calling test. The dialing domain the reader
        // returns is not kept.
        ASSERT_TRUE(reader.read({idOf(talvo1, ObjectKind::Subscriber, alias), objecttypeSubscriber,
                                 server::demo::directoryId(talvo1, ObjectKind::Subscriber, alias)},
                                keys, dialingDomain));
        // The settings go into the run's shared context, not into `keys`. For `several`, each call
        // files the same values again, which changes nothing.
        WizardContext& context = move.context;
        context.set(K::SourceSystem, talvo1);
        context.set(K::DestinationSystem, talvo2);
        context.set(K::DestinationSystemLocationObjectID,
                    idOf(talvo2, ObjectKind::Location, QStringLiteral("default")));
        decideMoveToTalvo2(context);
    }

    // For a single move, the keys and the run's settings share one context.
    void prepare(const QString& alias) { prepare(run, run.context, alias); }
    // Records of the subscribers in the run over several.
    void prepareSeveral(const QStringList& aliases)
    {
        // The list is sized before the loop, so each `prepare` fills its record in place. For
        // example, {"bjones", "clee"} gives two records, with bjones at index 0.
        several.objectRecords = QList<WizardContext>(aliases.size());
        for (int i = 0; i < aliases.size(); ++i)
            prepare(several, several.objectRecords[i], aliases.at(i));
    }

    // Each call builds a new engine from `removal.function()`, so a test can set `removal`'s
    // behaviour before calling this.
    EngineResult moveOne()
    {
        MoveEngine engine(removal.function());
        return engine.processObject(run, progress);
    }

    // The rows of the tables a move writes, and the recordings on the server's share:
    // equal digests, an untouched server.
    QStringList digestOf(db::Connection& connection, const QString& server) const
    {
        // Built once for every call. The order of the tables does not matter because the digest is
        // sorted at the end.
        static const QStringList tables{QStringLiteral("Subscriber"),       QStringLiteral("CallHandler"),
                                        QStringLiteral("MenuEntry"),        QStringLiteral("MessagingRule"),
                                        QStringLiteral("ContactRule"),      QStringLiteral("NotificationDevice"),
                                        QStringLiteral("NotificationRule"), QStringLiteral("NotificationMwi"),
                                        QStringLiteral("DtmfAccessId"),     QStringLiteral("GlobalSubscriber"),
                                        QStringLiteral("PersonalDList"),    QStringLiteral("PersonalDlistMember"),
                                        QStringLiteral("SystemDlistMember")};
        QStringList digest;
        for (const QString& table : tables) {
            // Each row becomes "Table:v1|v2|…". `toString` turns Null into empty text, so here the
            // two cannot be told apart.
            db::Recordset rows = connection.execute(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
            const db::Fields fields = rows.fields();
            for (; !rows.eof(); rows.moveNext()) {
                QStringList values;
                for (int i = 0; i < fields.count(); ++i)
                    values.append(fields.item(i).value().toString());
                digest.append(table + QLatin1Char(':') + values.join(QLatin1Char('|')));
            }
        }
        // Each file under the share, in any subfolder, is listed as "relative/path:hash of its
        // content". A new, removed or changed file therefore changes the digest. A file that
        // cannot be opened is reported and hashed as empty.
        const QString share = shareOf(server);
        QDirIterator files(share, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            QFile content(file);
            EXPECT_TRUE(content.open(QIODevice::ReadOnly));
            digest.append(QDir(share).relativeFilePath(file) + QLatin1Char(':')
                          + QString::number(qHash(content.readAll())));
        }
        // Sorting makes two digests equal whatever order the tables were queried or the folders
        // walked.
        digest.sort();
        return digest;
    }

    QString shareOf(const QString& server) const
    {
        // The named server's share folder, under the test folder's "network" directory.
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
        // K::NotCopied holds entries separated by '|'. Empty parts are dropped, so an empty value
        // gives an empty list.
        return run.context.value(K::NotCopied).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    }

    talvo::test::FakeClock clock;
    // `run` moves one object through its own context. `several` is filled by `prepareSeveral`, one
    // record per subscriber.
    WizardRun run{actionmove, false};
    WizardRun several{actionmove, true};
    ProgressRecorder progress;
    SourceRemovalDouble removal;
    // Object ids on TALVO2 for the tests. `helpDesk` is also the target of the decisions the tests
    // file.
    const QString helpDesk = idOf(talvo2, ObjectKind::CallHandler, QStringLiteral("helpdeskch"));
    const QString feedback = idOf(talvo2, ObjectKind::InterviewHandler, QStringLiteral("feedbackih"));
    const QString administratorClass = idOf(talvo2, ObjectKind::ClassOfService, QStringLiteral("defaultadministrator"));
};

} // namespace talvo::objectcontrol::test
