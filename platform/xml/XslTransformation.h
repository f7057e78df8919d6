#pragma once

#include <libxml/tree.h>

#include <QString>

namespace talvo::xml {

// Applies a style sheet to a document. A style sheet may include or import others from
// its own folder and read nothing else; it may not write files, create folders or use the
// network. Failures raise a Failure with the processor's messages.
class XslTransformation {
public:
    static QString apply(const xmlDoc& source, const xmlDoc& styleSheet);
};

} // namespace talvo::xml
