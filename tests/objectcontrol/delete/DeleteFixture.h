/*
 * Sets up delete tests on the demo network. The constructor installs the silent decision pages and
 * a warning presenter that appends to warnings, then opens source to TALVO1. The destructor
 * removes both hooks and resets TALVO1's directory answer script. runFor prepares a WizardRun with
 * the keys a delete needs. valueOf and holds query TALVO1 through source, and proceduresCalled and
 * lastCallOf read TALVO1's procedure journal.
 */
#pragma once

#include "objectcontrol/delete/DeleteEngine.h"
#include "objectcontrol/delete/DeleteWizardStart.h"
#include "objectcontrol/interface/ControlGlobals.h"
#include "objectcontrol/interface/TalvoObjectControl.h"
#include "objectcontrol/wizard/RoutingRuleWarning.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "server/sync/KvSqlChangeWriter.h"
#include "tests/objectcontrol/ObjectControlFixture.h"
#include "tests/objectcontrol/delete/DeleteTestHelpers.h"
#include "tests/objectcontrol/wizard/TestWizards.h"
#include "tests/support/FakeClock.h"

namespace talvo::objectcontrol::test {

// The demo network with the delete wizard's decision pages in place, the routing-rule
// warnings recorded instead of shown and a clock that does not sleep.
class DeleteFixture : public ObjectControlFixture {
protected:
    using K = WizardKeys;

    DeleteFixture()
    {
        initGlobalVariables();
        setDecisionPagesMaker(silentDecisionPages);
        // The lambda captures this, so warnings keep accumulating across runs until a test clears
        // them.
        setRoutingRuleWarningPresenter([this](const RoutingRuleWarning& warning) { warnings.append(warning); });
        // The test's own connection, separate from each run's sourceConnection.
        source.open(QStringLiteral("Initial Catalog=TalvoDb;Data Source=") + talvo1);
    }

    ~DeleteFixture() override
    {
        // Both hooks are cleared here, because the warning hook refers to this fixture's members.
        setDecisionPagesMaker(std::nullopt);
        setRoutingRuleWarningPresenter(std::nullopt);
        // Drops any scripted directory answers left over by the test.
        server::KvSqlChangeWriter::forServer(talvo1).reset();
    }

    // A delete of the TALVO1 object with the keys the wizard's start writes for it and
    // the decisions filed.
    std::unique_ptr<WizardRun> runFor(ObjectKind kind, const char* alias, const Decisions& decisions = {})
    {
        auto run = std::make_unique<WizardRun>(MarroTVC::actionDelete, false);
        EXPECT_TRUE(openTalvoDB(run->sourceConnection, talvo1));
        WizardContext& context = run->context;
        context.set(K::SourceSystem, talvo1);
        context.set(K::ObjectId, talvo1Id(kind, alias));
        context.set(K::ObjectIdType, typeOf(kind));
        context.set(K::Alias, QLatin1String(alias));
        // The display name is the alias in upper case, e.g. "asmith" becomes "ASMITH".
        context.set(K::ObjectName, QString::fromLatin1(alias).toUpper());
        context.set(K::ActionStartTime, QDateTime::currentDateTime());
        // Only subscribers get the primary call handler id and the SubscriberType, the latter read
        // from TALVO1 as it stands.
        if (kind == ObjectKind::Subscriber) {
            context.set(K::SubscriberPCHObjectId, talvo1Id(ObjectKind::PrimaryCallHandler, alias));
            context.set(K::SubscriberType, valueOf(QStringLiteral("SELECT SubscriberType FROM Subscriber WHERE "
                                                                  "SubscriberObjectId = ?"),
                                                   {talvo1Id(kind, alias)})
                                               .toInt());
        }
        // Decisions go in after the start's keys; the default is an empty Decisions.
        decisions.fileIn(context);
        return run;
    }

    static qint32 typeOf(ObjectKind kind)
    {
        switch (kind) {
        case ObjectKind::Subscriber:
            return MarroTVC::objecttypeSubscriber;
        case ObjectKind::CallHandler:
            return MarroTVC::objecttypeCallHandler;
        case ObjectKind::InterviewHandler:
            return MarroTVC::objecttypeInterviewHandler;
        case ObjectKind::DirectoryHandler:
            return MarroTVC::objecttypeDirectoryHandler;
        // Any kind not listed, PublicList included, maps to the public distribution list type.
        default:
            return MarroTVC::objecttypePublicDistributionList;
        }
    }

    // The first column of the statement's first row on TALVO1; invalid without a row.
    QVariant valueOf(const QString& sql, const QList<QVariant>& values = {})
    {
        db::Recordset rows = source.execute(sql, values);
        // Yields an invalid QVariant when the recordset is not open or has no row, which is what
        // holds tests.
        return rows.state() == db::ObjectState::Open && !rows.eof() ? rows.fields().item(0).value() : QVariant();
    }

    bool holds(ObjectKind kind, const char* alias)
    {
        // A directory handler lives in the NameLookupHandler table.
        static const QMap<ObjectKind, QString> lookUps{
            {ObjectKind::Subscriber, QStringLiteral("SELECT 1 FROM Subscriber WHERE SubscriberObjectId = ?")},
            {ObjectKind::CallHandler, QStringLiteral("SELECT 1 FROM CallHandler WHERE CallHandlerObjectId = ?")},
            {ObjectKind::InterviewHandler,
             QStringLiteral("SELECT 1 FROM InterviewHandler WHERE InterviewHandlerObjectId = ?")},
            {ObjectKind::DirectoryHandler,
             QStringLiteral("SELECT 1 FROM NameLookupHandler WHERE NameLookupHandlerObjectId = ?")},
        };
        return valueOf(lookUps.value(kind), {talvo1Id(kind, alias)}).isValid();
    }

    // The procedures called on TALVO1, without the directory ticket's clean-up.
    static QStringList proceduresCalled()
    {
        QStringList names;
        // sp_DeleteDirectorySyncTicket is left out, so expected lists name only the delete's own
        // steps.
        for (const server::JournalEntry& entry : server::ServerControls::forServer(talvo1).journal())
            if (entry.procedure != QLatin1String("sp_DeleteDirectorySyncTicket"))
                names.append(entry.procedure);
        return names;
    }

    static const server::JournalEntry* lastCallOf(const QString& procedure)
    {
        const QList<server::JournalEntry>& journal = server::ServerControls::forServer(talvo1).journal();
        // Walks backwards, so the most recent call of that procedure is found.
        for (auto entry = journal.crbegin(); entry != journal.crend(); ++entry)
            if (entry->procedure == procedure)
                return &*entry;
        return nullptr;
    }

    db::Connection source;
    QList<RoutingRuleWarning> warnings;
    // Tests read slept() to see how long the engine waited for the directory.
    talvo::test::FakeClock clock;
};

} // namespace talvo::objectcontrol::test
