#pragma once

#include "figures/Scene.h"

#include <QGraphicsView>
#include <QPainterPath>

#include <memory>

class QGraphicsPathItem;
class QGraphicsSimpleTextItem;

// A figure of the plant (figures/Scene.h) on a view: painted by drawing::paintScene, zoomed with
// the wheel or Ctrl +/-, panned by dragging, fitted with Ctrl+0. A click on a shape that shows a
// stream or a component ("stream:7", "component:AC") reports its item; the item selected
// elsewhere is outlined. A new scene keeps the zoom and the scroll: a file saved again stays where
// the user looked at it.
namespace plantwindow {

class TSceneItem;

class TFigureView : public QGraphicsView {
    Q_OBJECT
public:
    explicit TFigureView(QWidget* parent = nullptr);
    ~TFigureView() override;

    void setScene(const figures::TScene& scene);
    // A text in place of the figure: why the plant has none.
    void setMessage(const QString& message);
    const figures::TScene& figure() const;
    // The item of the topmost shape at `point` (scene points), empty if none.
    QString itemAt(QPointF point) const;
    // Outlines the shapes of `item` (none for an empty one).
    void selectItem(const QString& item);
    const QString& selectedItem() const { return selected_; }

    void zoomBy(double factor);
    // The whole figure in the view; a view not shown yet fits once it has its size.
    void fit();

signals:
    void itemClicked(const QString& item);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct THitShape {
        QPainterPath area;
        QString item;
    };

    QGraphicsScene graphics_;
    TSceneItem* sceneItem_;
    QGraphicsPathItem* outline_;
    QGraphicsSimpleTextItem* message_;
    std::vector<THitShape> hitShapes_; // in painting order
    QPoint pressedAt_;
    QString selected_;
    bool fitPending_ = false; // asked while the view had no size yet (a tab not shown)
};

} // namespace plantwindow
