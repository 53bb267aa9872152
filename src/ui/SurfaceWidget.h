#pragma once

#include <QWidget>

class QPainterPath;
class ShadowCaster;

// A container that draws a surface behind its children and a layer over them; the over
// layer never takes clicks unless a subclass asks for it.
class SurfaceWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SurfaceWidget(QWidget *parent = nullptr);

    // The outline in the widget's own coordinates.
    virtual QPainterPath outline() const = 0;

    QWidget *overlayLayer() const { return m_overlay; }
    ShadowCaster *shadowCaster() const { return m_caster; }

    // Called by the over layer.
    void paintOverlayLayer(QPainter &painter);

protected:
    virtual void paintBackground(QPainter &painter) = 0;
    virtual void paintOverlay(QPainter &painter) = 0;
    // Children are cut to the outline.
    virtual bool clipsContent() const { return false; }
    // The region of the over layer that takes clicks; empty for none.
    virtual QRegion overlayHitRegion() const;

    void setShadowCaster(ShadowCaster *caster) { m_caster = caster; }
    void refreshGeometry();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    QWidget *m_overlay = nullptr;
    ShadowCaster *m_caster = nullptr;
};
