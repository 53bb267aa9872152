#pragma once

#include "ChipSurface.h"

#include <QWidget>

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
