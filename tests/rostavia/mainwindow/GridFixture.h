/*
 * Builds the subscriber grid and its status line over the demo network. It installs four column
 * definitions in the program's column dictionary, keyed by lower-cased field name. Pages the grid
 * asks the desktop to open are appended to opened and reported as opened. Helper nodes give the
 * grid either a query for one home server, built by constructSQLStringForSubscribers, or a literal
 * statement. shown and header read the model through the column index of a field. The destructor
 * removes the handler and closes the subscriber recordset if a test left it open.
 */
#pragma once

#include "platform/DesktopOpener.h"
#include "rostavia/database/SubscriberQuery.h"
#include "rostavia/mainwindow/StatusLine.h"
#include "rostavia/mainwindow/SubscriberGrid.h"
#include "rostavia/startup/classColumns.h"
#include "tests/rostavia/querydelete/DemoNetworkFixture.h"

#include <QStringList>

namespace talvo::rostavia::test {

// The subscriber grid over the demo network, with column definitions of every kind: a
// plain one, a captioned one, one shown only when a row needs it, one always hidden;
// the other fields of the subscriber list have none. Pages opened land in `opened`.
class GridFixture : public DemoNetworkFixture {
protected:
    static constexpr int displayNameCaption = 1043;
    static inline const QStringList talvo1Subscribers = {
        "amiscontact", "asmith", "bjones", "bpartner", "clee", "dfox", "dominouser", "eadmin", "esubscriber",
        "gking", "inetcontact", "KOBARX", "nadmin", "nclient1", "nclient2", "pellancontact", "trustedcontact",
        "vpimcontact"};

    GridFixture()
    {
        platform::DesktopOpener::setHandler([this](const platform::DesktopOpener::Request& request) {
            opened.append(request.target);
            return true;
        });
        Dictionary& definitions = programState().dictColumnDefinitions;
        // Cleared first, so only these four definitions apply, whatever earlier tests left in the
        // shared program state.
        definitions.clear();
        define(QStringLiteral("Alias"), 0, false, {});
        define(QStringLiteral("DisplayName"), displayNameCaption, false, {});
        define(QStringLiteral("RemoteNodeId"), 0, false, QStringLiteral("RemoteNodeId <> ''"));
        define(QStringLiteral("DirectoryId"), 0, true, {});
    }

    ~GridFixture() override
    {
        platform::DesktopOpener::setHandler({});
        db::Recordset& rs = programState().rsSubscribers;
        if (rs.state() == db::ObjectState::Open)
            rs.close();
    }

    static void define(const QString& field, int stringId, bool hide, const QString& criterion)
    {
        classColumns column;
        column.setSFieldValue(field);
        column.setLStringId(stringId);
        column.setFHide(hide);
        column.setSDisplayCriteria(criterion);
        // Keys are lower-cased, so the definition for DisplayName is stored under displayname.
        programState().dictColumnDefinitions.add(field.toLower(), QVariant::fromValue(column));
    }

    // The node of a server in the tree.
    static classRSV serverNode(const QString& server)
    {
        classRSV node;
        node.setTypeOfNode(nodetypeHomeServer);
        // The clause keeps the placeholder and the server value apart. The statement is built only
        // after the clause is added, from the node's clauses.
        node.dictWhereClauses().add(QStringLiteral("HomeServer"),
                                    QVariant::fromValue(condition(QStringLiteral("l.HomeServer = ?"), server)));
        node.setStrSQL(constructSQLStringForSubscribers(node));
        return node;
    }

    static classRSV statementNode(const QString& statement)
    {
        classRSV node;
        // The statement is taken unchanged with no parameters; the node gets no type and no where
        // clauses.
        node.setStrSQL({statement, {}});
        return node;
    }

    SubscriberGridModel& model() { return grid.model(); }

    int column(const QString& key) { return model().columnIndex(key); }

    // What the grid shows in the column, top to bottom.
    QStringList shown(const QString& key)
    {
        QStringList texts;
        for (int row = 0; row < model().rowCount(); ++row)
            texts.append(model().index(row, column(key)).data().toString());
        return texts;
    }

    QString header(const QString& key) { return model().headerData(column(key), Qt::Horizontal).toString(); }

    static QString currentAlias()
    {
        // Reads the Alias field of the record that the shared subscriber recordset is positioned
        // on.
        return programState().rsSubscribers.fields().item(QStringLiteral("Alias")).value().toString();
    }

    StatusLine status;
    // grid is built from status, so status must stay declared above it to be constructed first.
    SubscriberGrid grid{status};
    QStringList opened;
};

} // namespace talvo::rostavia::test
