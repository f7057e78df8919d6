/*
 * Reads switches with a small state machine over the characters. A slash or dash opens a name. A
 * blank or tab after a name switches to reading the value, and outside a name it closes the
 * switch. Any other character grows whichever part is open, and characters before the first slash
 * or dash are dropped. storeWhenNamed is the only place a switch is committed.
 */
#include "tools/tidemark/Switches.h"

namespace talvo::tidemark {
namespace {

class SwitchReader {
public:
    Dictionary read(const QString& text)
    {
        for (const QChar c : text) {
            // A dash inside a value also starts a new switch: "/a x-y" gives "a" with value "x",
            // then "y" with an empty value.
            if (c == QLatin1Char('/') || c == QLatin1Char('-')) {
                m_inName = true;
                m_inValue = false;
                storeWhenNamed();
            } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
                if (m_inName) {
                    m_inName = false;
                    m_inValue = true;
                } else {
                    storeWhenNamed();
                }
            } else if (m_inName) {
                m_name += c;
            } else if (m_inValue) {
                m_value += c;
            }
        }
        // The last switch has no closing character, so it is stored here.
        storeWhenNamed();
        return m_switches;
    }

private:
    // Stores the switch read so far, unless its name is empty or stored already, and
    // starts the next one.
    void storeWhenNamed()
    {
        if (m_name.isEmpty())
            return;
        if (!m_switches.exists(m_name))
            m_switches.add(m_name, m_value);
        m_name.clear();
        m_value.clear();
    }

    Dictionary m_switches;
    QString m_name;
    QString m_value;
    bool m_inName = false;
    bool m_inValue = false;
};

} // namespace

Dictionary readSwitches(const QString& argumentText)
{
    return SwitchReader().read(argumentText);
}

} // namespace talvo::tidemark
