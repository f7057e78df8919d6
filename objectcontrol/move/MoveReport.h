#pragma once

#include "platform/xml/XmlDocument.h"

#include <memory>

namespace talvo::objectcontrol {

class WizardRun;

// The report of one object of a move (root MoveObject): the object with the link of the
// subscriber made on the destination (of the object on the source when it was not
// moved), the decisions, the objects the source's hand-over changed and the settings the
// destination did not take. A subscriber that was not moved carries why (Failure), one
// whose directory synchronisation did not end well how (DirectorySync).
std::shared_ptr<xml::XmlDocument> generateMoveObjectReportData(const WizardRun& run);

} // namespace talvo::objectcontrol
