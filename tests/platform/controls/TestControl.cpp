// A control file as the host loads it: one ProgID, served by an object with one property.
#include "platform/controls/ControlFactory.h"

#include <QObject>
#include <QWidget>

namespace {

class Greeter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString greeting MEMBER m_greeting)

public:
    using QObject::QObject;

private:
    QString m_greeting = QStringLiteral("hello");
};

class GreeterFactory : public QObject, public talvo::platform::ControlFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TalvoControlFactory_iid FILE "TestControl.json")
    Q_INTERFACES(talvo::platform::ControlFactory)

public:
    QObject* createControl(const QString& progId, QWidget* parent) override
    {
        return progId == QLatin1String("TalvoTest.Greeter") ? new Greeter(parent) : nullptr;
    }
};

} // namespace

#include "TestControl.moc"
