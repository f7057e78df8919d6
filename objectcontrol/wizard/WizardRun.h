#pragma once

#include "objectcontrol/interface/MarroTVC.h"
#include "objectcontrol/wizard/PageList.h"
#include "objectcontrol/wizard/WizardContext.h"
#include "platform/database/Connection.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

namespace talvo::xml {
class XmlDocument;
}

namespace talvo::objectcontrol {

// One move or delete, from the start of its wizard to the report: made by the control
// for each execute call and handed by reference to every page and engine step. It
// owns all that the run knows, so nothing of one run reaches the next; the control
// keeps the last one for its reports.
class WizardRun {
public:
    WizardRun(MarroTVC::enumWizardActions action, bool multipleObjects);
    ~WizardRun();
    WizardRun(const WizardRun&) = delete;
    WizardRun& operator=(const WizardRun&) = delete;

    MarroTVC::enumWizardActions action() const { return m_action; }
    bool isMove() const { return m_action == MarroTVC::actionmove; }
    bool isDelete() const { return m_action == MarroTVC::actionDelete; }
    // Of two things, the one for the run's wizard; none for a copy.
    template <typename Thing>
    const Thing* byAction(const Thing& forMove, const Thing& forDelete) const
    {
        return isMove() ? &forMove : isDelete() ? &forDelete : nullptr;
    }
    // The run is over several objects, whose keys stand in objectRecords.
    bool multipleObjects() const { return m_multipleObjects; }

    // The wizard context: the object's keys in a single run, the destination, the
    // decisions, and what the engine produced for the object being processed.
    WizardContext context;
    // One record per object of a run over several, in the host's order; one record
    // that stays empty in a single run.
    QList<WizardContext> objectRecords{WizardContext()};
    // The keys of the run's object, or of the first object of a run over several.
    const WizardContext& firstObject() const;
    // The keys of each of the run's objects: the context in a single run, the records in
    // a run over several.
    QList<const WizardContext*> objects() const;

    // The run was cancelled, or its object was not found at the start.
    bool cancelled = false;
    // The progress page has handed the run to the engine.
    bool operationStarted = false;
    // Of a run over several objects: how many the engine processed.
    qint16 processedObjects = 0;
    // Why the engine stopped before its end; empty while nothing stopped it.
    QString operationFailure;
    // The objects the engine could not process, by their index among the run's objects
    // (0 in a single run), each as a line naming it and saying why.
    QMap<int, QString> failedObjects;
    // The objects the engine processed of which something did not end well afterwards
    // (a directory that did not confirm the change), by their index as above, each as a
    // line naming it and saying what.
    QMap<int, QString> objectWarnings;
    // Enters the object in hand, the context's, under that index: as one not processed,
    // and why; as one processed with a warning, and what (a further warning goes on the
    // same line).
    void noteFailure(int index, const QString& why);
    void noteWarning(int index, const QString& what);
    // The report of the last object processed; none before the first.
    std::shared_ptr<xml::XmlDocument> reportDocument;

    db::Connection sourceConnection;
    db::Connection destinationConnection;

    PageList& pages() { return m_pages; }
    const PageList& pages() const { return m_pages; }

    // Files a page's decision under its topic's key for the side of the state shown,
    // replacing an earlier one. A topic that side does not decide is raised.
    void storeDecision(DecisionTopic topic, const classTVC& decision);

private:
    const ContextKey<classTVC>& decisionKey(DecisionTopic topic) const;

    MarroTVC::enumWizardActions m_action;
    bool m_multipleObjects;
    PageList m_pages;
};

} // namespace talvo::objectcontrol
