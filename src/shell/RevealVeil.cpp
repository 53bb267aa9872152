#include "RevealVeil.h"

#include <QPainter>

RevealVeil::RevealVeil(const QPixmap &leaving, int rise, QWidget *parent)
    : QWidget(parent)
    , m_leaving(leaving)
    , m_rise(rise)
{
    setObjectName(QStringLiteral("revealVeil"));
    // The new side takes input from the start, as it did under its own fade.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every pixel is the veil's own: nothing under it is painted while it shows.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RevealVeil::setProgress(qreal progress)
{
    if (qFuzzyCompare(progress, m_progress))
        return;
    m_progress = progress;
    update();
}

void RevealVeil::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_arriving = QPixmap();
    m_under = QPixmap();
}

void RevealVeil::takeArriving()
{
    const qreal dpr = devicePixelRatioF();
    QPixmap still((QSizeF(size()) * dpr).toSize());
    still.setDevicePixelRatio(dpr);
    still.fill(Qt::transparent);
    if (QWidget *parent = parentWidget()) {
        // The siblings in their stacking order, the lowest first, up to the veil.
        for (QObject *child : parent->children()) {
            if (child == this)
                break;
            auto *sibling = qobject_cast<QWidget *>(child);
            if (!sibling || sibling->isWindow() || !sibling->isVisible())
                continue;
            sibling->render(&still, sibling->pos() - pos(), QRegion(),
                            QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    }
    m_arriving = still;
}

void RevealVeil::paintEvent(QPaintEvent *)
{
    if (m_arriving.isNull())
        takeArriving();
    // What lay under the new side in a cross-fade: the background with the leaving side at
    // 1 - progress, moved up by the rise so far; shown at 1 - progress over the new side.
    const qreal dpr = devicePixelRatioF();
    const QSize room = (QSizeF(size()) * dpr).toSize();
    if (m_under.size() != room) {
        m_under = QPixmap(room);
        m_under.setDevicePixelRatio(dpr);
    }
    m_under.fill(palette().color(QPalette::Window));
    {
        QPainter layer(&m_under);
        layer.setOpacity(1.0 - m_progress);
        layer.drawPixmap(QPointF(0.0, -m_rise * m_progress), m_leaving);
    }
    QPainter painter(this);
    // What the window held here before is no part of the frame.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, m_arriving);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0 - m_progress);
    painter.drawPixmap(0, 0, m_under);
}
