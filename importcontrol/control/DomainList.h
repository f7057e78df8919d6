#pragma once

#include "common/util/Dictionary.h"

#include <QString>

namespace talvo::importcontrol {

// The directory's domains as Sitewalk lists them: each domain's DNS name with its
// distinguished name as the item, in the order of Sitewalk's lines; the first line of a
// domain wins. Sitewalk beside the control writes the list into the domain file, which
// is removed first, so that a list of an earlier run is never taken for this one's. A
// Sitewalk that cannot be started, that does not end within the launch bound or that
// fails is reported to the administrator, and the list is then empty.
Dictionary getDomainList();

// The domain file: sitewalk.tmp beside the control, or in the user's own data folder
// when the control's folder cannot be written.
QString domainFilePath();

// The domains of a domain file. A line counts when it splits at "|" into exactly two
// fields; a file that cannot be read gives none (logged).
Dictionary readDomainFile(const QString& path);

} // namespace talvo::importcontrol
