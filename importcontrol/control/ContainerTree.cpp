/*
 * Presents one domain's directory containers as a Qt item model that fills itself lazily.
 * initADTreeview clears the model and adds a root for the domain's global-catalog path.
 * expandTreeviewNode swaps a node's placeholder for one node per container that DirectoryAccess
 * returns, and each new node holds a placeholder of its own. Each node stores its path and its
 * picture under private roles, and data turns the picture into a standard style icon.
 */
#include "importcontrol/control/ContainerTree.h"

#include "common/error/ErrorHandler.h"
#include "importcontrol/control/DirectoryAccess.h"
#include "platform/directory/DirectoryPath.h"
#include "platform/directory/DistinguishedName.h"

#include <QApplication>
#include <QStyle>

namespace talvo::importcontrol {
namespace {

// tagRole holds a node's directory path, or the placeholder tag on a placeholder; imageRole holds
// a NodeImage as an int.
constexpr int tagRole = Qt::UserRole + 1;
constexpr int imageRole = Qt::UserRole + 2;

const QString placeholderTag = QStringLiteral("dummy");

// The relative name of the container at the path, as the directory writes it ("OU=Sales").
QString relativeName(const QString& path)
{
    // The first component of the path's distinguished name becomes the node's text; a path that
    // does not parse, or whose name is empty, is shown whole.
    const std::optional<directory::DistinguishedName> name =
        directory::DistinguishedName::parse(directory::DirectoryPath::parse(path).distinguishedName());
    return name && !name->isEmpty() ? name->components().constFirst() : path;
}

QStandardItem* placeholder()
{
    auto* item = new QStandardItem;
    item->setData(placeholderTag, tagRole);
    item->setData(int(NodeImage::FolderClosed), imageRole);
    item->setEditable(false);
    return item;
}

} // namespace

ContainerTree::ContainerTree(DirectoryAccess& directory, QObject* parent)
    : QStandardItemModel(parent), m_directory(directory)
{
}

QStandardItem* ContainerTree::newNode(const QString& text, const QString& path)
{
    auto* node = new QStandardItem(text);
    node->setData(path, tagRole);
    node->setData(int(NodeImage::FolderClosed), imageRole);
    node->setEditable(false);
    node->appendRow(placeholder());
    return node;
}

void ContainerTree::initADTreeview(const QString& domainName, const QString& distinguishedName)
{
    Routine routine(QStringLiteral("initADTreeview"), ErrorForm::Unbounded);
    clear();
    const QString rootPath = QStringLiteral("GC://") + distinguishedName;
    routine.log().log(QStringLiteral("Naming Context = ") + rootPath, LogLevel::Info, routine.tag());
    QStandardItem* root = newNode(domainName, rootPath);
    appendRow(root);
    // The root is expanded before the signal so that its children are already in the model when
    // the view opens it.
    expandTreeviewNode(root->index());
    emit rootExpanded(root->index());
}

bool ContainerTree::expandTreeviewNode(const QModelIndex& node)
{
    Routine routine(QStringLiteral("expandTreeviewNode"), ErrorForm::Unbounded);
    QStandardItem* item = itemFromIndex(node);
    if (item == nullptr)
        return false;
    routine.log().log(QStringLiteral("Node = ") + item->text(), LogLevel::Info, routine.tag());
    // A node without children, or whose first child is a real container, was expanded before and
    // is not read again.
    if (item->rowCount() == 0 || item->child(0)->data(tagRole).toString() != placeholderTag)
        return item->rowCount() > 0;
    // The placeholder goes before the query, so a node whose query fails or finds nothing stays
    // childless, and later calls return false without querying again.
    item->removeRow(0);

    const std::optional<ReadRows> containers = m_directory.ADTvGetContainers(item->data(tagRole).toString());
    if (containers) {
        for (qsizetype row = 0; row < containers->rows.size(); ++row)
            routine.step([&] {
                const QString path = containers->value(row, QStringLiteral("AdsPath")).toString();
                item->appendRow(newNode(relativeName(path), path));
            });
    }
    return item->rowCount() > 0;
}

QString ContainerTree::tag(const QModelIndex& node) const
{
    return data(node, tagRole).toString();
}

QString ContainerTree::text(const QModelIndex& node) const
{
    return data(node, Qt::DisplayRole).toString();
}

std::optional<NodeImage> ContainerTree::image(const QModelIndex& node) const
{
    const QVariant image = data(node, imageRole);
    // An invalid index, or an item never given a picture, has no image.
    return image.isValid() ? std::optional(NodeImage(image.toInt())) : std::nullopt;
}

void ContainerTree::setImage(const QModelIndex& node, NodeImage image)
{
    if (QStandardItem* item = itemFromIndex(node))
        item->setData(int(image), imageRole);
}

QVariant ContainerTree::data(const QModelIndex& index, int role) const
{
    // Only the decoration role is derived; every other role, the private ones included, comes from
    // the stored item data.
    if (role != Qt::DecorationRole)
        return QStandardItemModel::data(index, role);
    const std::optional<NodeImage> shown = image(index);
    if (!shown)
        return {};
    switch (*shown) {
    case NodeImage::FolderClosed:
        return QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    case NodeImage::FolderOpen:
        return QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    case NodeImage::FolderOpenWait:
        return QApplication::style()->standardIcon(QStyle::SP_BrowserReload);
    }
    return {};
}

} // namespace talvo::importcontrol
