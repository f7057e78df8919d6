#pragma once

#include "platform/controls/PropertyBag.h"

#include <QColor>
#include <QFont>

namespace talvo::importcontrol {

// The control's properties that its container keeps, each under its own name.
struct ControlProperties {
    QColor BackColor;
    qint32 ForeColor = 0;
    bool Enabled = true;
    QFont Font;
    qint16 BackStyle = 1;
    qint16 BorderStyle = 0;
    qint16 setLoggingLevel = 0;
    qint32 setLanguage = 0;

    // What a new instance has: the surface's designed background, the container's font,
    // and the defaults above.
    static ControlProperties defaults(const QColor& designedBackColor, const QFont& ambientFont);

    // The properties the bag keeps, each default where it keeps none. Throws a Failure
    // for a value that is no value of its property (type mismatch) or too large for it
    // (overflow).
    static ControlProperties read(const platform::PropertyBag& bag, const ControlProperties& defaults);
    // Writes every property with its default, so that a value equal to it is not kept.
    void write(platform::PropertyBag& bag, const ControlProperties& defaults) const;
};

} // namespace talvo::importcontrol
