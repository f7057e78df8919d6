// The control file's entry: the factory the host finds by the control's ProgID.
#include "importcontrol/control/TalvoDirImport.h"
#include "importcontrol/control/adImport.h"
#include "platform/controls/ControlFactory.h"

#include <QWidget>

namespace {

// Declared to Qt's plugin system through the metadata and interface macros, so the host can load
// this factory from the control file.
class TalvoDirImportFactory : public QObject, public talvo::platform::ControlFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TalvoControlFactory_iid FILE "TalvoDirImport.json")
    Q_INTERFACES(talvo::platform::ControlFactory)

public:
    QObject* createControl(const QString& progId, QWidget* parent) override
    {
        // The ProgID is compared without regard to case. Any other ProgID yields null, and no
        // control is made.
        if (progId.compare(talvo::TalvoDirImport::progId, Qt::CaseInsensitive) != 0)
            return nullptr;
        // The new adImport is given the host's widget as its parent.
        return new talvo::importcontrol::adImport(parent);
    }
};

} // namespace

#include "TalvoDirImportPlugin.moc"
