#pragma once

#include <QObject>
#include <QString>
#include <QtPlugin>

class QWidget;

namespace talvo::platform {

// The root object of a control file. A control file is a Qt plugin whose metadata
// lists the ProgIDs it serves, for example
//
//     Q_PLUGIN_METADATA(IID TalvoControlFactory_iid FILE "TalvoDirImport.json")
//     // TalvoDirImport.json: {"progIds": ["TalvoDirImport.adImport"]}
//
// so that the ProgIDs can be registered without running any of the file's code. The
// host reaches an instance through the control's own interface header; the control's
// events are Qt signals.
class ControlFactory {
public:
    virtual ~ControlFactory() = default;

    // A new instance of the control with this ProgID, owned by parent (by the caller
    // when parent is null); null when the file does not serve the ProgID.
    virtual QObject* createControl(const QString& progId, QWidget* parent) = 0;
};

} // namespace talvo::platform

#define TalvoControlFactory_iid "com.ardentel.Talvo.ControlFactory/1.0"
Q_DECLARE_INTERFACE(talvo::platform::ControlFactory, TalvoControlFactory_iid)
