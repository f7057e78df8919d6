#pragma once

#include "platform/DesktopOpener.h"
#include "platform/MessageBoxService.h"
#include "platform/Registry.h"
#include "rostavia/database/ProcessEnd.h"
#include "rostavia/mainwindow/MainWindowController.h"
#include "rostavia/mainwindow/dlgSearch.h"
#include "rostavia/mainwindow/dlgSelectServer.h"
#include "tests/rostavia/querydelete/DemoNetworkFixture.h"

#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

namespace talvo::rostavia::test {

// Thrown by the test's process ending, so that the test sees the end.
struct ProgramEnded {};

// The demo network with the program connected to TALVO1 and the main window's logic
// loaded on it; message boxes are scripted and addresses opened are recorded.
class MainWindowFixture : public DemoNetworkFixture {
protected:
    static inline const QString talvo1Key = QStringLiteral("{TALVO1}(nodeHomeServer)-East");

    MainWindowFixture()
    {
        platform::MessageBoxService::script({});
        platform::DesktopOpener::setHandler([this](const platform::DesktopOpener::Request& request) {
            opened.append(request.target);
            return openSucceeds;
        });
        ProcessEnd::setEnding([] { throw ProgramEnded{}; });
        ProgramState& state = programState();
        state.nViewMode = ViewMode::Normal;
        state.fAgencySupport = true;
        state.oSearchRequest()->removeAllWhereClauses();
        controller.load();
    }

    ~MainWindowFixture() override
    {
        unloadSearchDialog();
        unloadServerDialog();
        ProcessEnd::setEnding({});
        platform::DesktopOpener::setHandler({});
        platform::MessageBoxService::stopScripting();
        programState().fAgencySupport = false;
        programState().nViewMode = ViewMode::Normal;
    }

    // What the administrator does once a modal dialog is up.
    static void whenShown(std::function<void()> actions) { QTimer::singleShot(0, std::move(actions)); }

    QModelIndex node(const QString& key) const { return controller.tree().findNode(key); }
    QString selectedKey() const { return controller.tree().key(controller.selectedNode()); }
    QString currentKey() const { return controller.tree().key(controller.nodeCurrent()); }

    // A left click in the tree: the node is selected, then clicked.
    void leftClick(const QString& key)
    {
        controller.treeSelection().setCurrentIndex(node(key), QItemSelectionModel::ClearAndSelect);
        controller.tvMain_NodeClick(node(key));
    }

    // The key of the location node with that text under TALVO1.
    QString locationKey(const QString& text) const
    {
        const QModelIndex server = node(talvo1Key);
        for (int row = 0; row < controller.tree().rowCount(server); ++row) {
            const QModelIndex location = controller.tree().index(row, 0, server);
            if (controller.tree().text(location) == text)
                return controller.tree().key(location);
        }
        return {};
    }

    QStringList listedAliases()
    {
        SubscriberGridModel& model = controller.grid().model();
        const int aliasColumn = model.columnIndex(QStringLiteral("Alias"));
        QStringList aliases;
        for (int row = 0; row < model.rowCount(); ++row)
            aliases.append(model.data(model.index(row, aliasColumn)).toString());
        return aliases;
    }

    static std::optional<QString> rememberedServer()
    {
        const auto value = platform::Registry::readValue(platform::Hive::LocalMachine,
                                                         QStringLiteral("Software\\Ardentel\\Rostavia"),
                                                         QStringLiteral("TalvoServer"));
        return value ? std::optional(value->toText()) : std::nullopt;
    }

    MainWindowController controller;
    QStringList opened;
    // Whether the desktop finds a handler for what is opened.
    bool openSucceeds = true;
};

} // namespace talvo::rostavia::test
