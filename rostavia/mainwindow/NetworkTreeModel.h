#pragma once

#include "rostavia/mainwindow/ModelReadGuard.h"
#include "rostavia/startup/classRSV.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QString>

#include <memory>

namespace talvo::rostavia {

// The nodes of the network tree, each known by a key that is unique in the tree (keys
// compare without regard to case, as the network's names do), with its text, picture,
// text colour and its classRSV as tag; the model behind the main window's tree view.
// Children stand in the order they were added. Nodes are only ever removed all at
// once, since the tree is always built anew.
class NetworkTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // Raised as a Failure when a key is added twice.
    static constexpr int keyNotUnique = 35602;
    // The node's key, as the model's data in this role.
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit NetworkTreeModel(QObject* parent = nullptr);
    ~NetworkTreeModel() override;

    // Adds a node after the parent's last child, or at the top when parent is invalid.
    // Raises a Failure numbered keyNotUnique when the tree has the key already.
    QModelIndex add(const QModelIndex& parent, const QString& key, const QString& text, const QString& image,
                    std::shared_ptr<classRSV> tag);
    // The node with that key; invalid when no node has it.
    QModelIndex findNode(const QString& key) const;
    void removeAllNodes();
    // Every node of the tree, at any depth.
    int nodeCount() const;

    QString key(const QModelIndex& node) const;
    QString text(const QModelIndex& node) const;
    void setText(const QModelIndex& node, const QString& text);
    // A key of the tree's pictures (treeImage).
    QString image(const QModelIndex& node) const;
    void setImage(const QModelIndex& node, const QString& image);
    // Invalid for the view's own text colour.
    QColor foreColor(const QModelIndex& node) const;
    void setForeColor(const QModelIndex& node, const QColor& color);
    std::shared_ptr<classRSV> tag(const QModelIndex& node) const;
    void setTag(const QModelIndex& node, std::shared_ptr<classRSV> tag);

    // What views call: a failure in them is logged and reads as no node (ModelReadGuard).
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Text, picture, text colour and key (KeyRole).
    QVariant data(const QModelIndex& node, int role = Qt::DisplayRole) const override;

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;

    std::unique_ptr<Node> m_root; // holds the top-level nodes; not a node of the tree
    QHash<QString, Node*> m_byKey;
    ModelReadGuard m_viewReads{QStringLiteral("NetworkTreeModel")};
};

// The picture of a tree image key: "imgSmallWorld", "imgSmallDialingDomain",
// "imgSmallServer", "imgConnectedServer", "imgSmallSearch", "imgDeliveryLocation",
// "imgAgency"; a null icon for any other key.
QIcon treeImage(const QString& image);

} // namespace talvo::rostavia
