#pragma once

#include "rostavia/agencies/AgencyExtensionRanges.h"
#include "rostavia/agencies/PendingRanges.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace talvo::rostavia {

// The mode the agency dialog opens in.
enum class AgencyDialogMode : qint32 { Create = 0, Edit = 1, Remove = 2 };

// What the range dialog is to show, and what the administrator typed into it.
struct RangePromptRequest {
    QString caption;
    QString start;
    QString end;
    bool startEditable = true;
};
struct RangeTexts {
    QString start;
    QString end;
};
// Shows the range dialog modally; nullopt when the administrator cancels it.
using RangePrompt = std::function<std::optional<RangeTexts>(const RangePromptRequest& request)>;

// What the agency dialog does, without its widgets. In create mode the administrator
// names a new agency, unique on the connected server, and OK creates it while the
// status line tells each step. Edit mode shows an agency's name locked with its
// extension ranges, which the range commands change as pending records until OK writes
// them. Every showing starts afresh from the mode. The dialog shows this state and
// forwards its controls' events here; tests drive it directly.
class AgencyEditor : public QObject {
    Q_OBJECT
public:
    explicit AgencyEditor(RangePrompt prompt, QObject* parent = nullptr);

    // The mode of the next showing; kept between showings.
    AgencyDialogMode nAction = AgencyDialogMode::Create;
    // True after Cancel or the title bar's close, false after OK.
    bool fCancel = false;

    QString caption() const { return m_caption; }
    QString name() const { return m_name; }
    bool nameLocked() const { return m_mode != AgencyDialogMode::Create || m_busy; }
    QString status() const { return m_status; }
    bool okEnabled() const { return m_okEnabled; }
    bool cancelEnabled() const { return !m_busy; }
    const QStringList& rangeLines() const { return m_lines; }
    // The selected line of the range list; -1 for none.
    int selectedRange() const { return m_selected; }
    bool changeRemoveEnabled() const { return m_selected >= 0; }
    const PendingRanges& pending() const { return m_pending; }
    // The agency this showing's OK created; empty while it created none.
    const QString& createdAgency() const { return m_createdAgency; }

    // The dialog is shown: it starts afresh in the mode nAction names.
    void activate();
    // The edit command puts an agency's name in before showing.
    void setName(const QString& name);
    // The administrator typed or pasted into the name box: apostrophes are dropped, and
    // text holding a control character is refused, the name staying as it was. The box
    // shows name() again afterwards. The new agency's name is the box's text without its
    // outer blanks.
    void editName(const QString& typed);
    // The focus leaves the name box: in create mode a name that another agency has is
    // refused with a message. False keeps the focus in the box.
    bool validateName();
    // Shows the text in the status line at once, while a long piece of work goes on.
    void displayStatus(const QString& text);
    void ok();
    void cancel();

    void selectRange(int line);
    void addRange();
    void changeRange();
    void removeRange();

signals:
    // Something the dialog shows has changed.
    void changed();
    // OK or Cancel: the dialog is to be hidden.
    void finished();
    // A piece of work is running (the dialog shows a wait cursor meanwhile).
    void waitingChanged(bool waiting);

private:
    struct TypedRange {
        QString start;
        QString end;
        ExtensionInterval interval;
    };

    // False when the name is the one held already.
    bool takeName(const QString& name);
    // The name a new agency gets: the box's text without its outer blanks.
    QString newAgencyName() const { return m_name.trimmed(); }
    void updateControlStates();
    void populateExtensionRanges();
    void applyChanges();
    // The typed range, trimmed; nullopt, after telling the administrator why, when it is
    // not two numbers in order.
    std::optional<TypedRange> readTypedRange(const RangeTexts& typed) const;
    // True when the interval is free; tells the administrator when it is not.
    bool confirmFree(const ExtensionInterval& interval, const std::optional<QString>& changedRangeId);
    // True when no listed range has the range's line; tells the administrator when one has.
    bool lineIsFree(const classAgency& range) const;
    // The agency's clients in the interval, or nullopt after telling the administrator
    // that they could not be counted.
    std::optional<int> countClients(const ExtensionInterval& interval);
    QString selectedLine() const { return m_lines.at(m_selected); }

    RangePrompt m_prompt;
    AgencyDialogMode m_mode = AgencyDialogMode::Create;
    QString m_caption;
    QString m_name;
    QString m_createdAgency;
    QString m_status;
    bool m_okEnabled = false;
    bool m_busy = false;
    // The status line tells something about the name: that the box refused what reached
    // it, or that the agency names could not be read.
    bool m_statusTellsName = false;
    QStringList m_lines;
    int m_selected = -1;
    PendingRanges m_pending;
};

} // namespace talvo::rostavia
