/*
 * A dialog for choosing a database server, with its state kept in a ServerSelection built from the
 * workstation's domain and a given server lister. Typing, list choices, double-clicks and the
 * buttons go to the selection. The dialog redraws from its changed signal, switches the wait
 * cursor on busyChanged, and closes on finished, with the result from
 * programState().fDialogCanceled. installServerDialogAsPicker registers this dialog as the server
 * picker: it runs the dialog modally and gives the chosen server, or nothing when the dialog was
 * cancelled.
 */
#include "rostavia/mainwindow/dlgSelectServer.h"

#include "common/localize/Localize.h"
#include "common/log/classLog.h"
#include "rostavia/database/ServerPicker.h"
#include "rostavia/startup/ProgramState.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo::rostavia {
namespace {

constexpr int serverLabel = 1068;
constexpr int cancelCaption = 1010;
constexpr int refreshCaption = 1108;

QPointer<dlgSelectServer>& loadedDialog()
{
    static QPointer<dlgSelectServer> dialog;
    return dialog;
}

} // namespace

dlgSelectServer::dlgSelectServer(ServerSelection::ServerLister listServers, QWidget* parent)
    // A title bar without any buttons: the dialog closes through OK and Cancel only.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_selection(programState().oWSInfo().Domain(), std::move(listServers))
{
    buildControls();
    setFormFonts(this);
    // Captions come after the controls exist. The title and the OK caption come from the
    // selection, so m_selection must be built first, as it is in the initializer list.
    dlgSelectServer_ControlInit();
    // Logs the form's loading under the workstation's logon domain.
    oLog().log(programState().oWSInfo().LogonDomain(), LogLevel::Info, QStringLiteral("Form_Load"));
    bindControls();
    showSelection();
}

void dlgSelectServer::dlgSelectServer_ControlInit()
{
    setWindowTitle(m_selection.caption());
    Label1->setText(myLoadString(serverLabel));
    cmdCancel->setText(myLoadString(cancelCaption));
    cmdRefresh->setText(myLoadString(refreshCaption));
    cmdOk->setText(m_selection.confirmCaption());
}

void dlgSelectServer::buildControls()
{
    Label1 = new QLabel(this);
    txtServer = new QLineEdit(this);
    Label1->setBuddy(txtServer);
    lstServers = new QListWidget(this);
    txtStatus = new QPlainTextEdit(this);
    txtStatus->setReadOnly(true);
    // Room for a failed test's three lines, wrapped rather than scrolled sideways.
    txtStatus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Three text lines plus the document margin and frame on top and bottom. With a line spacing
    // of 16, a margin of 4 and a frame of 1, the height is 48 + 2 × (4 + 1) = 58.
    txtStatus->setFixedHeight(txtStatus->fontMetrics().lineSpacing() * 3
                              + 2 * (qRound(txtStatus->document()->documentMargin()) + txtStatus->frameWidth()));
    cmdRefresh = new QPushButton(this);
    cmdOk = new QPushButton(this);
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(this);

    // Named as the controls are known, so that tests find them.
    const std::pair<QWidget*, const char*> names[] = {{Label1, "Label1"},         {txtServer, "txtServer"},
                                                      {lstServers, "lstServers"}, {txtStatus, "txtStatus"},
                                                      {cmdRefresh, "cmdRefresh"}, {cmdOk, "cmdOk"},
                                                      {cmdCancel, "cmdCancel"}};
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));

    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(Label1);
    serverRow->addWidget(txtServer, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(cmdOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
    buttons->addButton(cmdRefresh, QDialogButtonBox::ResetRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(serverRow);
    layout->addWidget(lstServers, 1);
    layout->addWidget(txtStatus);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    lstServers->setMinimumSize(420, 200);
}

void dlgSelectServer::bindControls()
{
    connect(txtServer, &QLineEdit::textChanged, &m_selection, &ServerSelection::typeServer);
    connect(lstServers, &QListWidget::currentTextChanged, &m_selection, &ServerSelection::chooseListed);
    // Clicking the item that is already current changes no current text, so itemClicked reports
    // that choice too.
    connect(lstServers, &QListWidget::itemClicked, this,
            [this](const QListWidgetItem* item) { m_selection.chooseListed(item->text()); });
    // A double-click asks for a test of that server instead of only choosing it.
    connect(lstServers, &QListWidget::itemDoubleClicked, this,
            [this](const QListWidgetItem* item) { m_selection.testListed(item->text()); });
    connect(cmdOk, &QPushButton::clicked, &m_selection, &ServerSelection::confirm);
    connect(cmdCancel, &QPushButton::clicked, &m_selection, &ServerSelection::cancel);
    connect(cmdRefresh, &QPushButton::clicked, &m_selection, &ServerSelection::refresh);
    connect(&m_selection, &ServerSelection::changed, this, &dlgSelectServer::showSelection);
    connect(&m_selection, &ServerSelection::busyChanged, this, &dlgSelectServer::showBusy);
    connect(&m_selection, &ServerSelection::finished, this,
            [this] { done(programState().fDialogCanceled ? Rejected : Accepted); });
}

void dlgSelectServer::showSelection()
{
    showServers();
    // The status is set only when it differs, so an unchanged text keeps its scroll position.
    if (txtStatus->toPlainText() != m_selection.status())
        txtStatus->setPlainText(m_selection.status());
    // The OK caption is redone each time, since the selection can change it.
    cmdOk->setText(m_selection.confirmCaption());
    cmdOk->setEnabled(m_selection.confirmEnabled());
    cmdCancel->setEnabled(m_selection.cancelEnabled());
}

void dlgSelectServer::showServers()
{
    QStringList shown;
    for (int row = 0; row < lstServers->count(); ++row)
        shown << lstServers->item(row)->text();
    // The list is rebuilt only when its items differ, so an unchanged list keeps its current row.
    if (shown == m_selection.servers())
        return;
    // Filling the list is no choice of the administrator's.
    const QSignalBlocker blocker(lstServers);
    lstServers->clear();
    lstServers->addItems(m_selection.servers());
}

void dlgSelectServer::showBusy(bool busy)
{
    // Override cursors stack, so each busy(true) must be matched by a busy(false), or the wait
    // cursor stays.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

dlgSelectServer& serverDialog()
{
    QPointer<dlgSelectServer>& dialog = loadedDialog();
    if (!dialog)
        dialog = new dlgSelectServer;
    return *dialog;
}

void unloadServerDialog()
{
    delete loadedDialog().data();
}

void installServerDialogAsPicker()
{
    setServerPicker([]() -> std::optional<QString> {
        dlgSelectServer& dialog = serverDialog();
        // exec blocks until the selection emits finished and the dialog is done.
        dialog.exec();
        // The cancel flag, not the exec result, decides whether a server was picked.
        if (programState().fDialogCanceled)
            return std::nullopt;
        // The server chosen in the dialog, as the selection holds it after confirmation.
        return dialog.selection().strSelectedServer;
    });
}

} // namespace talvo::rostavia
