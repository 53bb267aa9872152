#pragma once

#include "ChipSurface.h"

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

class ShadowCaster;

// Base of the painted chips: 10 points of side padding, 7 above and below unless a fixed
// height is given, the chip surface read from the environment.
class ChipWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ChipWidget(QWidget *parent = nullptr);

    std::optional<double> chipHeight() const { return m_height; }
    void setChipHeight(std::optional<double> height);

    ChipSurface surface() const;

    // The look of a chip's capsule: its fill and rim, and the shadow and outer half of the rim
    // that fall outside it.
    struct Chrome
    {
        QColor fill;
        QColor rim;
        QColor shadow = Qt::transparent;
        double blurRadius = 0;
        QPointF offset;
        QColor outerStroke = Qt::transparent;
    };
    static Chrome surfaceChrome(ChipSurface surface);
    // The size a chip takes around content of `content`.
    static QSize sizeFor(const QSizeF &content, std::optional<double> height);
    static QSize minimumSizeFor(const QSize &hint);
    static QRectF contentRectOf(const QRectF &bounds);
    // Draws a chip of `bounds` as a chip widget and its shadow together draw it, for views
    // that paint their chips themselves; `content` paints into the content rectangle.
    static void paintInPlace(QPainter &painter, const QRect &bounds, const Chrome &chrome,
                             const std::function<void(QPainter &, const QRectF &)> &content);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The content's natural size.
    virtual QSizeF contentSize() const = 0;
    virtual void paintContent(QPainter &painter, const QRectF &contentRect) = 0;
    // Fill and rim behind and over the content; ChipSurfaceChrome unless overridden.
    virtual void paintChrome(QPainter &painter, const QRectF &rect);
    virtual void paintChromeOverlay(QPainter &painter, const QRectF &rect);
    virtual void configureShadow(ShadowCaster *caster);
    void refreshChrome();
    QRectF contentRect() const;
    void contentChanged();

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<double> m_height;
    ShadowCaster *m_caster;
};
