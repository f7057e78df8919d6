#pragma once

#include <QModelIndex>
#include <QStandardItemModel>
#include <QString>

#include <functional>
#include <optional>

namespace talvo::importcontrol {

class DirectoryAccess;

// The pictures of the tree's nodes.
enum class NodeImage { FolderClosed = 2, FolderOpen = 3, FolderOpenWait = 4 };

// The container tree of one domain, read from the global catalog one level at a time
// as nodes are first expanded. Each node carries its container's path; a node not yet
// expanded has one placeholder child, so that it shows an expand button.
class ContainerTree : public QStandardItemModel {
    Q_OBJECT
public:
    explicit ContainerTree(DirectoryAccess& directory, QObject* parent = nullptr);

    // Builds the tree anew for the domain: its root, named as the domain list shows it,
    // at "GC://" and the domain's distinguished name, with its containers loaded.
    void initADTreeview(const QString& domainName, const QString& distinguishedName);

    // Loads the node's containers at its first expansion. False when the node has none:
    // it is then to be shown collapsed.
    bool expandTreeviewNode(const QModelIndex& node);

    QString tag(const QModelIndex& node) const;
    QString text(const QModelIndex& node) const;
    std::optional<NodeImage> image(const QModelIndex& node) const;
    // A node that is no longer in the tree is left alone.
    void setImage(const QModelIndex& node, NodeImage image);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    // The root of a new domain is shown expanded.
    void rootExpanded(const QModelIndex& root);

private:
    QStandardItem* newNode(const QString& text, const QString& path);

    DirectoryAccess& m_directory;
};

} // namespace talvo::importcontrol
