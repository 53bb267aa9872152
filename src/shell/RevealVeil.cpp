#include "RevealVeil.h"

#include <QPainter>

#include <algorithm>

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
    m_leavingOver = QPixmap();
}

void RevealVeil::takeLeavingOver()
{
    // Tall enough that, however far it has risen, it covers the veil: below the still lies the
    // background alone.
    const qreal dpr = devicePixelRatioF();
    QPixmap over((QSizeF(width(), height() + std::max(0, m_rise)) * dpr).toSize());
    over.setDevicePixelRatio(dpr);
    over.fill(palette().color(QPalette::Window));
    {
        QPainter painter(&over);
        painter.drawPixmap(QPointF(0.0, 0.0), m_leaving);
    }
    m_leavingOver = over;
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
    if (m_leavingOver.isNull())
        takeLeavingOver();
    // A cross-fade at p = progress of the new side A over what lay under it, U: the background B
    // with the leaving still L at 1 - p over it, risen by the rise so far. With L' the still over
    // the background, U = p B + (1 - p) L', so the frame is
    //     p A + (1 - p) U = p A + p (1 - p) B + (1 - p)^2 L'.
    // Painted as A, then B at opacity (1 - p) / (2 - p), then L' at opacity (1 - p)^2, each over
    // the last, the weights come out so: three passes a frame, where a layer for U took four.
    const qreal p = std::clamp(m_progress, 0.0, 1.0);
    QPainter painter(this);
    // What the window held here before is no part of the frame.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, m_arriving);
    if (p >= 1.0)
        return;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity((1.0 - p) / (2.0 - p));
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setOpacity((1.0 - p) * (1.0 - p));
    painter.drawPixmap(QPointF(0.0, -m_rise * p), m_leavingOver);
}
