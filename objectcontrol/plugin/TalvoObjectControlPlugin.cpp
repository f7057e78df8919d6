// The control file's entry: the factory the host finds by the control's ProgID.
#include "objectcontrol/interface/MarroTVC.h"
#include "objectcontrol/interface/TalvoObjectControl.h"
#include "platform/controls/ControlFactory.h"

#include <QWidget>

namespace {

// Loaded as a Qt plugin. Its metadata comes from the JSON file named in Q_PLUGIN_METADATA.
class TalvoObjectControlFactory : public QObject, public talvo::platform::ControlFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TalvoControlFactory_iid FILE "TalvoObjectControl.json")
    Q_INTERFACES(talvo::platform::ControlFactory)

public:
    QObject* createControl(const QString& progId, QWidget* parent) override
    {
        // The ProgID is compared case-insensitively, and any other ProgID gets null.
        if (progId.compare(talvo::MarroTVC::progId, Qt::CaseInsensitive) != 0)
            return nullptr;
        // The control is parented to the widget the host passes in.
        return new talvo::objectcontrol::TalvoObjectControl(parent);
    }
};

} // namespace

#include "TalvoObjectControlPlugin.moc"
