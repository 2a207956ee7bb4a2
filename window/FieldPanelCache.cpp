#include "window/FieldPanelCache.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>

FieldPanelCache::FieldPanelCache(const QString& styleKey)
    : QProxyStyle(styleKey), fusion_(baseStyle()->name().compare(u"fusion", Qt::CaseInsensitive) == 0) {}

void FieldPanelCache::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const QPalette& palette = option->palette;
    // Only a plain field's panel on an unscaled device, in solid colours: then the pixels depend
    // on nothing else, and drawing them over transparency and laying them on the background gives
    // the same result as drawing them on the background.
    const bool plain =
        fusion_ && element == PE_PanelLineEdit && frame && qobject_cast<const QLineEdit*>(widget) &&
        widget->parentWidget() && !widget->parentWidget()->inherits("QAbstractSpinBox") &&
        !widget->parentWidget()->inherits("QComboBox") && painter->device()->devicePixelRatio() == 1.0 &&
        painter->transform().type() <= QTransform::TxTranslate &&
        palette.base().style() == Qt::SolidPattern && palette.window().style() == Qt::SolidPattern;
    if (!plain) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const PanelKey key{option->rect.size(),
                       unsigned(option->state),
                       frame->lineWidth,
                       unsigned(frame->features),
                       palette.color(QPalette::Base).rgba(),
                       palette.color(QPalette::Window).rgba(),
                       palette.color(QPalette::Highlight).rgba()};
    auto found = panels_.constFind(key);
    if (found == panels_.cend()) {
        QImage image(key.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter imagePainter(&image);
        QStyleOptionFrame atOrigin(*frame);
        atOrigin.rect = QRect(QPoint(0, 0), key.size);
        QProxyStyle::drawPrimitive(element, &atOrigin, &imagePainter, widget);
        imagePainter.end();
        if (panels_.size() >= kMaxPanels)
            panels_.clear();
        found = panels_.insert(key, QPixmap::fromImage(image));
    }
    painter->drawPixmap(option->rect.topLeft(), *found);
}
