#pragma once

#include "platform/xml/XmlDocument.h"

#include <QString>

#include <memory>

namespace talvo::objectcontrol {

class WizardRun;

// The parts of the report document of one processed object (root DeleteObject or
// MoveObject) that the delete and the move report share, made from the run's context
// and connections. Every value is an attribute, set through the XML layer, so what the
// servers hold is escaped wherever the document is written.
class ReportDocument {
public:
    // A new document whose root element has the name and the three attributes Title,
    // StartTime and EndTime.
    ReportDocument(const WizardRun& run, const QString& rootName, const QString& title);

    std::shared_ptr<xml::XmlDocument> document() const { return m_document; }
    xml::XmlNode root() const { return m_document->documentElement(); }

    // The administrator's decisions: SourceSystem with a Data element per source
    // decision, and for a move DestinationSystem with the destination's.
    void appendWizardData();
    // The processed object, with its administration page at that address.
    void appendObject(const QString& href);
    // The objects the server changed, grouped by operation; only when the context holds
    // a collection under "Changed Items". Needs the WizardData element in place.
    void appendChanges();
    // The settings a move did not copy, when there are any.
    void appendNotCopied();

private:
    void appendDecisions(xml::XmlNode& server, bool sourceSide);

    const WizardRun& m_run;
    std::shared_ptr<xml::XmlDocument> m_document = std::make_shared<xml::XmlDocument>();
};

// The report of one deleted object (root DeleteObject): WizardData, Object and, when
// the context holds them, the changes. The link of Object points at the source server.
// A delete that failed gives the root a Failure attribute saying why, one that the
// directory did not confirm a DirectorySync attribute saying so.
std::shared_ptr<xml::XmlDocument> generateDeleteObjectReport(const WizardRun& run);

// The type's name as reports show it ("Subscriber", "Call Handler"); empty for a
// type without one.
QString objectTypeName(qint32 objectType);

} // namespace talvo::objectcontrol
