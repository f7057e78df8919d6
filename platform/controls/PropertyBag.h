#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtPlugin>

namespace talvo::platform {

// What a container keeps of a control's properties between its sessions: values by name.
class PropertyBag {
public:
    PropertyBag() = default;
    explicit PropertyBag(QVariantMap values) : m_values(std::move(values)) {}

    // The value kept under the name; the default when none is.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const
    {
        return m_values.value(name, defaultValue);
    }

    // Keeps the value under the name; one equal to the default need not be kept and is not.
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {})
    {
        if (value == defaultValue)
            m_values.remove(name);
        else
            m_values.insert(name, value);
    }

    const QVariantMap& values() const { return m_values; }

private:
    QVariantMap m_values;
};

// A control that keeps properties in its container's bag. The container calls
// InitProperties on an instance it makes anew, ReadProperties on one it restores, and
// WriteProperties when it saves; a value of the bag that the control cannot take is a
// Failure thrown to the container.
class PersistPropertyBag {
public:
    virtual ~PersistPropertyBag() = default;

    virtual void InitProperties() = 0;
    virtual void ReadProperties(const PropertyBag& PropBag) = 0;
    virtual void WriteProperties(PropertyBag& PropBag) const = 0;
};

} // namespace talvo::platform

#define TalvoPersistPropertyBag_iid "com.ardentel.Talvo.PersistPropertyBag/1.0"
Q_DECLARE_INTERFACE(talvo::platform::PersistPropertyBag, TalvoPersistPropertyBag_iid)
