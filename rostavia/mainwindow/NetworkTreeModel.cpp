/*
 * A one-column tree model whose nodes are owned by their parents and found by key through a
 * case-folded hash of raw node pointers. Each index carries its Node as its internal pointer, and
 * nodeOf turns a failing lookup into a raised failure. The members the view calls read through
 * m_viewReads, so a failure there becomes an empty value and one log line. removeAllNodes resets
 * the whole model and rearms the guard. treeImage maps the builder's image names to icons, drawn
 * once.
 */
#include "rostavia/mainwindow/NetworkTreeModel.h"

#include "common/error/ErrorHandler.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

#include <vector>

namespace talvo::rostavia {

// Each node is owned by its parent's children vector, and the top-level nodes by the hidden root
// m_root. parent is a plain pointer back to the node that owns this one.
struct NetworkTreeModel::Node {
    QString key;
    QString text;
    QString image;
    QColor foreColor;
    std::shared_ptr<classRSV> tag;
    Node* parent = nullptr;
    int row = 0; // children are only ever appended, so a node keeps its row
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

// Raised for an index that is no node of this tree.
constexpr int elementNotFound = 35601;

// Names in the network are compared without regard to case, as the server compares
// them, so a key differing only in case stands for the same node.
QString lookupKey(const QString& key)
{
    return key.toCaseFolded();
}

} // namespace

// The hidden root exists from the start, so an invalid parent index always has a node to stand
// for.
NetworkTreeModel::NetworkTreeModel(QObject* parent) : QAbstractItemModel(parent), m_root(std::make_unique<Node>()) {}

NetworkTreeModel::~NetworkTreeModel() = default;

QModelIndex NetworkTreeModel::add(const QModelIndex& parent, const QString& key, const QString& text,
                                  const QString& image, std::shared_ptr<classRSV> tag)
{
    // The check comes before any change: adding "srv1dd" when "SRV1DD" exists raises keyNotUnique
    // and leaves the tree untouched.
    if (m_byKey.contains(lookupKey(key)))
        raiseFailure(keyNotUnique, QStringLiteral("Key is not unique in collection: ") + key);
    // An invalid parent adds a top-level node.
    Node* parentNode = parent.isValid() ? nodeOf(parent) : m_root.get();
    const int row = static_cast<int>(parentNode->children.size());

    auto node = std::make_unique<Node>();
    node->key = key;
    node->text = text;
    node->image = image;
    node->tag = std::move(tag);
    node->parent = parentNode;
    node->row = row;

    // The append and the key entry both happen between begin and end, so views see the new row
    // only once it is complete.
    beginInsertRows(parent, row, row);
    Node* added = parentNode->children.emplace_back(std::move(node)).get();
    m_byKey.insert(lookupKey(key), added);
    endInsertRows();
    // The index stays usable until removeAllNodes destroys the node it points to.
    return createIndex(row, 0, added);
}

QModelIndex NetworkTreeModel::findNode(const QString& key) const
{
    // A missing key yields a null pointer and so an invalid index.
    Node* node = m_byKey.value(lookupKey(key));
    return node ? createIndex(node->row, 0, node) : QModelIndex();
}

void NetworkTreeModel::removeAllNodes()
{
    Routine routine(QStringLiteral("removeAllNodes"), ErrorForm::Unbounded);
    routine.run([&] {
        routine.step([&] {
            // The key hash holds plain pointers to the nodes, so it is cleared together with the
            // children inside one reset.
            beginResetModel();
            m_byKey.clear();
            m_root->children.clear();
            // Rearming lets the first read failure on the new tree reach the log.
            m_viewReads.rearm();
            endResetModel();
        });
    });
}

int NetworkTreeModel::nodeCount() const
{
    // Counts every node but the hidden root, which has no key entry.
    return static_cast<int>(m_byKey.size());
}

QString NetworkTreeModel::key(const QModelIndex& node) const
{
    // Like every accessor here, it raises through nodeOf for an invalid index or one from another
    // model.
    return nodeOf(node)->key;
}

QString NetworkTreeModel::text(const QModelIndex& node) const
{
    return nodeOf(node)->text;
}

void NetworkTreeModel::setText(const QModelIndex& node, const QString& text)
{
    nodeOf(node)->text = text;
    emit dataChanged(node, node, {Qt::DisplayRole});
}

QString NetworkTreeModel::image(const QModelIndex& node) const
{
    return nodeOf(node)->image;
}

void NetworkTreeModel::setImage(const QModelIndex& node, const QString& image)
{
    nodeOf(node)->image = image;
    emit dataChanged(node, node, {Qt::DecorationRole});
}

QColor NetworkTreeModel::foreColor(const QModelIndex& node) const
{
    return nodeOf(node)->foreColor;
}

void NetworkTreeModel::setForeColor(const QModelIndex& node, const QColor& color)
{
    nodeOf(node)->foreColor = color;
    emit dataChanged(node, node, {Qt::ForegroundRole});
}

std::shared_ptr<classRSV> NetworkTreeModel::tag(const QModelIndex& node) const
{
    return nodeOf(node)->tag;
}

void NetworkTreeModel::setTag(const QModelIndex& node, std::shared_ptr<classRSV> tag)
{
    // No dataChanged follows, because no display role shows the tag.
    nodeOf(node)->tag = std::move(tag);
}

QModelIndex NetworkTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    return m_viewReads.read("index", [&]() -> QModelIndex {
        // Only column 0 exists, and a row past the end gives an invalid index instead of reading
        // beyond the vector.
        if (column != 0 || row < 0)
            return {};
        const Node* parentNode = parent.isValid() ? nodeOf(parent) : m_root.get();
        if (row >= static_cast<int>(parentNode->children.size()))
            return {};
        return createIndex(row, 0, parentNode->children[static_cast<std::size_t>(row)].get());
    });
}

QModelIndex NetworkTreeModel::parent(const QModelIndex& child) const
{
    return m_viewReads.read("parent", [&]() -> QModelIndex {
        if (!child.isValid())
            return {};
        Node* parentNode = nodeOf(child)->parent;
        // Top-level nodes report an invalid parent, the model's convention for the root.
        if (parentNode == m_root.get())
            return {};
        return createIndex(parentNode->row, 0, parentNode);
    });
}

int NetworkTreeModel::rowCount(const QModelIndex& parent) const
{
    return m_viewReads.read("rowCount", [&] {
        // Only column 0 has children.
        if (parent.column() > 0)
            return 0;
        const Node* parentNode = parent.isValid() ? nodeOf(parent) : m_root.get();
        return static_cast<int>(parentNode->children.size());
    });
}

int NetworkTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant NetworkTreeModel::data(const QModelIndex& node, int role) const
{
    // The invalid index is answered before the guard, because nodeOf would raise for it and log a
    // failure.
    if (!node.isValid())
        return {};
    return m_viewReads.read("data", [&]() -> QVariant {
        const Node* item = nodeOf(node);
        switch (role) {
        case Qt::DisplayRole:
            return item->text;
        case Qt::DecorationRole:
            return treeImage(item->image);
        case Qt::ForegroundRole:
            // A node with no colour set returns no value, and the view then uses its default
            // colour.
            return item->foreColor.isValid() ? QVariant(item->foreColor) : QVariant();
        case KeyRole:
            return item->key;
        default:
            return {};
        }
    });
}

NetworkTreeModel::Node* NetworkTreeModel::nodeOf(const QModelIndex& index) const
{
    // The check comes before the cast, because internalPointer of a foreign index need not point
    // to a Node.
    if (!index.isValid() || index.model() != this)
        raiseFailure(elementNotFound, QStringLiteral("The index is no node of the network tree"));
    return static_cast<Node*>(index.internalPointer());
}

namespace {

QIcon standardIcon(QStyle::StandardPixmap pixmap)
{
    // Takes the icons from the application's current style.
    return QApplication::style()->standardIcon(pixmap);
}

// A picture drawn at the tree's two sizes; paint() draws on a square of the given side.
template <typename Paint>
QIcon drawnIcon(Paint paint)
{
    QIcon icon;
    // Each size gets its own transparent pixmap, and the painter is ended before the pixmap joins
    // the icon.
    for (const int side : {16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, static_cast<qreal>(side));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The server's picture with a green mark in its lower right corner.
QIcon connectedServerIcon()
{
    const QIcon server = standardIcon(QStyle::SP_ComputerIcon);
    return drawnIcon([&](QPainter& painter, qreal side) {
        painter.drawPixmap(QRectF(0, 0, side, side), server.pixmap(qRound(side)), QRectF());
        // The mark's diameter is 45% of the side, 7.2 pixels at 16, and it sits half a pixel
        // inside the corner.
        const qreal mark = side * 0.45;
        painter.setPen(QPen(Qt::white, side / 16));
        painter.setBrush(QColor(0x2e, 0xa0, 0x43));
        painter.drawEllipse(QRectF(side - mark - 0.5, side - mark - 0.5, mark, mark));
    });
}

// A map pin: a place messages are delivered to.
QIcon locationIcon()
{
    return drawnIcon([](QPainter& painter, qreal side) {
        QPainterPath pin;
        const QPointF centre(side * 0.5, side * 0.38);
        const qreal radius = side * 0.3;
        pin.moveTo(side * 0.5, side * 0.97);
        // The arc starts at -60 degrees and sweeps 300; the path runs from the tip to the arc and
        // back, so the pin's point is at the bottom.
        pin.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), -60, 300);
        pin.closeSubpath();
        painter.setPen(QPen(QColor(0x9c, 0x2b, 0x27), side / 16));
        painter.setBrush(QColor(0xd9, 0x53, 0x4f));
        painter.drawPath(pin);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, radius * 0.4, radius * 0.4);
    });
}

// Two people: a group of subscribers.
QIcon agencyIcon()
{
    const auto person = [](QPainter& painter, qreal side, qreal left, const QColor& colour) {
        const qreal width = side * 0.6;
        painter.setPen(QPen(colour.darker(140), side / 16));
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(left + width * 0.27, side * 0.08, width * 0.46, width * 0.46));
        QPainterPath shoulders;
        shoulders.moveTo(left, side * 0.95);
        shoulders.cubicTo(left, side * 0.45, left + width, side * 0.45, left + width, side * 0.95);
        shoulders.closeSubpath();
        painter.drawPath(shoulders);
    };
    return drawnIcon([&](QPainter& painter, qreal side) {
        // The right-hand figure is drawn first, so the left-hand one overlaps it.
        person(painter, side, side * 0.38, QColor(0x8f, 0xa8, 0xc8));
        person(painter, side, side * 0.02, QColor(0x3a, 0x7b, 0xd5));
    });
}

QHash<QString, QIcon> makeTreeImages()
{
    // The names must match the image names that NetworkTreeBuilder.cpp gives its nodes.
    return {
        {QStringLiteral("imgSmallWorld"), standardIcon(QStyle::SP_DriveNetIcon)},
        {QStringLiteral("imgSmallDialingDomain"), standardIcon(QStyle::SP_DirIcon)},
        {QStringLiteral("imgSmallServer"), standardIcon(QStyle::SP_ComputerIcon)},
        {QStringLiteral("imgConnectedServer"), connectedServerIcon()},
        {QStringLiteral("imgSmallSearch"), standardIcon(QStyle::SP_FileDialogContentsView)},
        {QStringLiteral("imgDeliveryLocation"), locationIcon()},
        {QStringLiteral("imgAgency"), agencyIcon()},
    };
}

} // namespace

QIcon treeImage(const QString& image)
{
    // The table is built on the first call, so the application and its style must exist by then.
    // An unknown name returns an empty icon.
    static const QHash<QString, QIcon> images = makeTreeImages();
    return images.value(image);
}

} // namespace talvo::rostavia
