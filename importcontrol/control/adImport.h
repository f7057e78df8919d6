#pragma once

#include "importcontrol/control/ControlProperties.h"
#include "importcontrol/control/ImportController.h"
#include "importcontrol/control/ImportSupport.h"
#include "importcontrol/control/TalvoDirImport.h"
#include "platform/controls/PropertyBag.h"

#include <QFrame>

#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QTableView;
class QTreeView;

namespace talvo::importcontrol {

class PanelStatusBar;

// The import control a host places on its import window: the domain list above the
// container tree on the left, the user grid on the right, the status bar along the
// bottom, and the grid's popup menu. What it does lives in ImportController; when it
// ends after an import, the local server's lists are synchronised. A container that keeps
// properties reaches the eight it persists through PersistPropertyBag.
class adImport : public QFrame, public TalvoDirImport::_adImport, public platform::PersistPropertyBag {
    Q_OBJECT
    Q_INTERFACES(talvo::TalvoDirImport::_adImport talvo::platform::PersistPropertyBag)

public:
    explicit adImport(QWidget* parent = nullptr);
    ~adImport() override;

    ImportController& controller() { return *m_controller; }

    QColor BackColor() const override;
    void BackColor(const QColor& color) override;
    qint32 ForeColor() const override { return m_foreColor; }
    void ForeColor(qint32 color) override;
    bool Enabled() const override { return isEnabled(); }
    void Enabled(bool enabled) override;
    QFont Font() const override { return m_font; }
    void Font(const QFont& font) override;
    qint16 BackStyle() const override;
    void BackStyle(qint16 style) override;
    qint16 BorderStyle() const override;
    void BorderStyle(qint16 style) override;
    void Refresh() override {}
    QVariant ImportUsers(QString& strTalvoServer) override;
    qint16 setLoggingLevel() const override { return m_loggingLevel; }
    void setLoggingLevel(qint16 level) override;
    void adImport_Auto_Init() override;
    qint32 setLanguage() const override;
    void setLanguage(qint32 languageId) override;
    QList<QWidget*> Controls() const override;
    bool isSupported(TalvoDirImport::tSupportInformation& supportInfo) override;

    // Reading restores the logging level and the language as stored values only: neither
    // the log's level nor the current language changes.
    void InitProperties() override;
    void ReadProperties(const platform::PropertyBag& PropBag) override;
    void WriteProperties(platform::PropertyBag& PropBag) const override;

signals:
    // A property was put; a container that keeps the control's properties saves it.
    void propertyChanged(const QString& name);
    // Declared for containers; the control raises none of them.
    void Click();
    void DblClick();
    void KeyDown(qint16 KeyCode, qint16 Shift);
    void KeyPress(qint16 KeyAscii);
    void KeyUp(qint16 KeyCode, qint16 Shift);
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildControls();
    void bindControls();
    void showPopup(const QPoint& position);
    void applyBackColor(const QColor& color);
    void applyBackStyle(qint16 style);
    void applyBorderStyle(qint16 style);
    ControlProperties defaultProperties() const;

    QComboBox* comboDomainList = nullptr;
    QTreeView* treeviewAD = nullptr;
    QTableView* vsfgridUsers = nullptr;
    PanelStatusBar* StatusBar = nullptr;
    QMenu* mnuRightClick = nullptr;
    QAction* mnuImport = nullptr;
    QAction* mnuRemoveSubscriberProperties = nullptr;
    std::unique_ptr<ImportController> m_controller;
    ImportSupport m_support;
    QColor m_designedBackColor;
    qint32 m_foreColor = 0;
    QFont m_font;
    qint16 m_loggingLevel = 0;
    qint32 m_language = 0;
};

} // namespace talvo::importcontrol
