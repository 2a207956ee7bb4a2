#include "plantwindow/FigureView.h"

#include "drawing/Painter.h"

#include <QGraphicsItem>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPainterPathStroker>
#include <QWheelEvent>

#include <cmath>

namespace plantwindow {

namespace {

// How far from a line a click still picks it [pt].
constexpr double kPickWidth = 6;

QPainterPath pathOf(const figures::TPath& path) {
    QPainterPath painted;
    if (path.points.empty())
        return painted;
    painted.moveTo(path.points[0].x, path.points[0].y);
    for (std::size_t i = 1; i < path.points.size(); ++i)
        painted.lineTo(path.points[i].x, path.points[i].y);
    if (path.closed)
        painted.closeSubpath();
    return painted;
}

// Where a shape can be clicked: a filled or closed path's inside, a line's neighbourhood, a text's
// box (from its width in the figures' font).
QPainterPath areaOf(const figures::TShape& shape) {
    if (const auto* path = std::get_if<figures::TPath>(&shape)) {
        QPainterPath painted = pathOf(*path);
        if (path->closed || path->fill)
            return painted;
        QPainterPathStroker stroker;
        stroker.setWidth(std::max(kPickWidth, path->stroke ? path->stroke->width : 0.0));
        return stroker.createStroke(painted);
    }
    const auto& text = std::get<figures::TText>(shape);
    const double width = figures::textWidth(text.text, text.size);
    const double shift = text.anchor == figures::TAnchor::start    ? 0
                         : text.anchor == figures::TAnchor::middle ? width / 2
                                                                   : width;
    QPainterPath box;
    box.addRect(-shift, -text.size, width, text.size * 1.25);
    QTransform turn;
    turn.translate(text.at.x, text.at.y);
    turn.rotate(-text.angle);
    return turn.map(box);
}

} // namespace

// The scene painted as one item, in its own points.
class TSceneItem : public QGraphicsItem {
public:
    figures::TScene scene;

    void setFigure(const figures::TScene& figure) {
        prepareGeometryChange();
        scene = figure;
    }

    QRectF boundingRect() const override { return {0, 0, scene.width, scene.height}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget) override {
        try {
            painter->fillRect(boundingRect(), Qt::white);
            drawing::paintScene(*painter, scene);
            // The last good results under a fault: greyed as the tables are.
            if (widget && !widget->isEnabled())
                painter->fillRect(boundingRect(), QColor(240, 240, 240, 170));
        } catch (const std::exception&) {
            // A figure that cannot be painted leaves its page blank; the tables still show the plant.
        }
    }
};

TFigureView::TFigureView(QWidget* parent)
    : QGraphicsView(parent), sceneItem_(new TSceneItem), outline_(new QGraphicsPathItem),
      message_(new QGraphicsSimpleTextItem) {
    graphics_.addItem(sceneItem_);
    outline_->setPen(QPen(QColor(0x1f, 0x77, 0xd0), 2.5));
    outline_->setBrush(QColor(0x1f, 0x77, 0xd0, 40));
    graphics_.addItem(outline_);
    graphics_.addItem(message_);
    QGraphicsView::setScene(&graphics_);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setBackgroundBrush(palette().window());
    setFocusPolicy(Qt::StrongFocus);
}

TFigureView::~TFigureView() = default;

const figures::TScene& TFigureView::figure() const { return sceneItem_->scene; }

void TFigureView::setScene(const figures::TScene& scene) {
    sceneItem_->setFigure(scene);
    sceneItem_->setVisible(true);
    message_->setText({});
    hitShapes_.clear();
    for (const figures::TShape& shape : scene.shapes) {
        const std::string& item =
            std::visit([](const auto& each) -> const std::string& { return each.item; }, shape);
        if (!item.empty())
            hitShapes_.push_back({areaOf(shape), QString::fromStdString(item)});
    }
    outline_->setPath({});
    graphics_.setSceneRect(sceneItem_->boundingRect());
    sceneItem_->update();
}

void TFigureView::setMessage(const QString& message) {
    setScene({});
    sceneItem_->setVisible(false);
    message_->setText(message);
    graphics_.setSceneRect(message_->boundingRect());
}

QString TFigureView::itemAt(QPointF point) const {
    for (auto shape = hitShapes_.rbegin(); shape != hitShapes_.rend(); ++shape)
        if (shape->area.contains(point))
            return shape->item;
    return {};
}

void TFigureView::selectItem(const QString& item) {
    selected_ = item;
    QPainterPath outlined;
    if (!item.isEmpty())
        for (const THitShape& shape : hitShapes_)
            if (shape.item == item)
                outlined.addPath(shape.area);
    outline_->setPath(outlined);
}

void TFigureView::zoomBy(double factor) {
    const double zoom = transform().m11() * factor;
    if (zoom > 0.02 && zoom < 50)
        scale(factor, factor);
}

void TFigureView::fit() {
    fitPending_ = !isVisible() || viewport()->width() < 2 || viewport()->height() < 2;
    if (!fitPending_ && !graphics_.sceneRect().isEmpty())
        fitInView(graphics_.sceneRect(), Qt::KeepAspectRatio);
}

void TFigureView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    if (fitPending_)
        fit();
}

void TFigureView::showEvent(QShowEvent* event) {
    QGraphicsView::showEvent(event);
    if (fitPending_)
        fit();
}

void TFigureView::wheelEvent(QWheelEvent* event) {
    zoomBy(std::pow(1.0015, event->angleDelta().y()));
    event->accept();
}

void TFigureView::mousePressEvent(QMouseEvent* event) {
    pressedAt_ = event->position().toPoint();
    QGraphicsView::mousePressEvent(event);
}

// A click, not a drag that panned the view, picks what lies under it.
void TFigureView::mouseReleaseEvent(QMouseEvent* event) {
    QGraphicsView::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || (at - pressedAt_).manhattanLength() > 4)
        return;
    try {
        const QString item = itemAt(mapToScene(at));
        selectItem(item);
        if (!item.isEmpty())
            emit itemClicked(item);
    } catch (const std::exception&) {
        // Nothing is selected by a click the window cannot follow.
    }
}

} // namespace plantwindow
