#pragma once

// What a host sees of TalvoDirImport: the control's interface, its enumeration and
// records. The member names are the control's published interface and never change; the
// dispatch ids beside the members are those the interface has always given them.

#include "common/version/TalvoVersion.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtPlugin>

class QWidget;

namespace talvo::TalvoDirImport {

inline const QString progId = QStringLiteral("TalvoDirImport.adImport");

// Shared with the main program and the object control: MAILSTORETYPE with its values
// Unknown, Exchange55, Exchange2000 and Domino, and the record tTalvoVersion.
using talvo::MAILSTORETYPE;
using talvo::tTalvoVersion;

// The question isSupported answers: may users be imported into that server?
struct tSupportInformation {
    QString strTalvoServer;
    tTalvoVersion TalvoVer;
    MAILSTORETYPE nMailstoreType = MAILSTORETYPE::Unknown;
    bool fOnBox = false; // the caller runs on strTalvoServer itself
};

// The control's interface. The control object also has the signals Click, DblClick,
// KeyDown, KeyPress, KeyUp, MouseDown, MouseMove and MouseUp, which are never raised,
// and propertyChanged(name) after every accepted put of a property.
class _adImport {
public:
    virtual ~_adImport() = default;

    // 0x68030036. The control surface's own background colour.
    virtual QColor BackColor() const = 0;
    virtual void BackColor(const QColor& color) = 0;
    // 0x68030035. Kept, applied to nothing.
    virtual qint32 ForeColor() const = 0;
    virtual void ForeColor(qint32 color) = 0;
    // 0x68030034.
    virtual bool Enabled() const = 0;
    virtual void Enabled(bool enabled) = 0;
    // -512. Kept, applied to nothing.
    virtual QFont Font() const = 0;
    virtual void Font(const QFont& font) = 0;
    // 0x68030033. 0 transparent, 1 opaque.
    virtual qint16 BackStyle() const = 0;
    virtual void BackStyle(qint16 style) = 0;
    // 0x68030032. 0 none, 1 fixed single.
    virtual qint16 BorderStyle() const = 0;
    virtual void BorderStyle(qint16 style) = 0;
    // 0x60030046. Does nothing.
    virtual void Refresh() = 0;
    // 0x6003004A. Fills the control for the server: its domains, containers and users,
    // and its database. The result is always empty; the argument is not changed.
    virtual QVariant ImportUsers(QString& strTalvoServer) = 0;
    // 0x68030031. Putting it sets the level of the control's log; reading gives the
    // value put last.
    virtual qint16 setLoggingLevel() const = 0;
    virtual void setLoggingLevel(qint16 level) = 0;
    // 0x6003004C. Captions the popup menu.
    virtual void adImport_Auto_Init() = 0;
    // 0x68030030. Putting it loads the texts of that language; reading it at run time
    // always fails.
    virtual qint32 setLanguage() const = 0;
    virtual void setLanguage(qint32 languageId) = 0;
    // 0x6803002F. The control's constituent controls.
    virtual QList<QWidget*> Controls() const = 0;
    // 0x6003004D. Whether users may be imported into the server; the record is not changed.
    virtual bool isSupported(tSupportInformation& supportInfo) = 0;
};

} // namespace talvo::TalvoDirImport

#define TalvoDirImport_iid "com.ardentel.TalvoDirImport._adImport/2.1"
Q_DECLARE_INTERFACE(talvo::TalvoDirImport::_adImport, TalvoDirImport_iid)
