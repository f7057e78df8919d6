#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace talvo {

// The general container of parameters, criteria, wizard state and result rows:
// text keys compared exactly, items kept in the order they were first added.
class Dictionary {
public:
    bool exists(const QString& key) const { return indexOf(key) >= 0; }
    int count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // The item under the key, or an empty value when the key is missing.
    QVariant item(const QString& key) const
    {
        const int index = indexOf(key);
        return index >= 0 ? m_entries.at(index).second : QVariant();
    }
    // Adds the pair; the caller makes sure the key is new (see setDictItem).
    void add(const QString& key, const QVariant& value) { m_entries.append({key, value}); }
    void replace(const QString& key, const QVariant& value)
    {
        const int index = indexOf(key);
        if (index >= 0)
            m_entries[index].second = value;
    }
    bool remove(const QString& key)
    {
        const int index = indexOf(key);
        if (index < 0)
            return false;
        m_entries.removeAt(index);
        return true;
    }
    void clear() { m_entries.clear(); }

    QList<QString> keys() const
    {
        QList<QString> result;
        result.reserve(m_entries.size());
        for (const auto& entry : m_entries)
            result.append(entry.first);
        return result;
    }
    const QList<std::pair<QString, QVariant>>& entries() const { return m_entries; }

private:
    int indexOf(const QString& key) const
    {
        for (int i = 0; i < m_entries.size(); ++i)
            if (m_entries.at(i).first == key)
                return i;
        return -1;
    }

    QList<std::pair<QString, QVariant>> m_entries;
};

} // namespace talvo

Q_DECLARE_METATYPE(talvo::Dictionary)
