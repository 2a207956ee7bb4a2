#pragma once

#include <QHash>
#include <QPixmap>
#include <QProxyStyle>
#include <QSize>

// The application's style with one saving: under Fusion, the panel of an edit field (its base
// colour and its outline, drawn anti-aliased with rounded corners) is drawn once per size, state
// and colours, and every other field alike repeats those pixels. The window shows 80 fields in a
// few sizes and colours; drawing each outline anew took about half of the first paint. Any other
// style draws as it always does.
class FieldPanelCache : public QProxyStyle {
public:
    // Draws as the style named `styleKey` (the application's style, as QStyleFactory names it).
    explicit FieldPanelCache(const QString& styleKey);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    // Everything Fusion reads to draw a field's panel.
    struct PanelKey {
        QSize size;
        unsigned state;
        int lineWidth;
        unsigned features;
        QRgb base, window, highlight;
        bool operator==(const PanelKey&) const = default;
        friend size_t qHash(const PanelKey& key, size_t seed = 0) {
            return qHashMulti(seed, key.size.width(), key.size.height(), key.state, key.lineWidth,
                              key.features, key.base, key.window, key.highlight);
        }
    };
    static constexpr qsizetype kMaxPanels = 64; // forgets them all beyond this many

    bool fusion_;
    mutable QHash<PanelKey, QPixmap> panels_;
};
