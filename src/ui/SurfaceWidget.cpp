/*
 * Paints a subclass's background in the widget itself and its overlay in a child widget that is
 * kept on top of the other children. Resizing runs refreshGeometry(), which fits the overlay, its
 * click region and the clipping mask to the new size.
 */
#include "SurfaceWidget.h"

#include <QChildEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace {

// A child is needed because a widget's own painting lies beneath its children. The drawing goes
// back to the surface through its public paintOverlayLayer().
class OverlayLayer : public QWidget
{
public:
    explicit OverlayLayer(SurfaceWidget *surface)
        : QWidget(surface)
        , m_surface(surface)
    {
        setObjectName(QStringLiteral("kelvraSurfaceOverlay"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_surface->paintOverlayLayer(p);
    }

private:
    SurfaceWidget *m_surface;
};

} // namespace

SurfaceWidget::SurfaceWidget(QWidget *parent)
    : QWidget(parent)
{
    m_overlay = new OverlayLayer(this);
}

void SurfaceWidget::paintOverlayLayer(QPainter &painter)
{
    paintOverlay(painter);
}

QRegion SurfaceWidget::overlayHitRegion() const
{
    return {};
}

// A subclass whose outline or hit region changes without a resize has to call this itself.
void SurfaceWidget::refreshGeometry()
{
    m_overlay->setGeometry(rect());
    const QRegion hits = overlayHitRegion();
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents, hits.isEmpty());
    // A mask limits the layer's drawing as well as its clicks to the region.
    if (hits.isEmpty())
        m_overlay->clearMask();
    else
        m_overlay->setMask(hits);
    if (clipsContent() && !rect().isEmpty()) {
        // One pixel of slack keeps the antialiased edge of the outline visible.
        QPainterPathStroker stroker;
        stroker.setWidth(2);
        const QPainterPath path = outline();
        const QPainterPath grown = path.united(stroker.createStroke(path));
        setMask(QRegion(grown.toFillPolygon().toPolygon()));
    } else {
        clearMask();
    }
    m_overlay->raise();
    m_overlay->update();
    update();
}

void SurfaceWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p);
}

void SurfaceWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshGeometry();
}

void SurfaceWidget::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // The overlay's own added event arrives while m_overlay is still null, hence the first test.
    if (m_overlay && event->added() && event->child() != m_overlay) {
        // Keep the over layer above content added later.
        QPointer<QWidget> overlay = m_overlay;
        // The added event can come before the child is fully constructed, so the overlay is raised
        // again once the event loop runs.
        QTimer::singleShot(0, this, [overlay] {
            if (overlay)
                overlay->raise();
        });
        m_overlay->raise();
    }
}
