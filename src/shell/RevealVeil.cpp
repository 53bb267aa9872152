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
}

void RevealVeil::setProgress(qreal progress)
{
    if (qFuzzyCompare(progress, m_progress))
        return;
    m_progress = progress;
    update();
}

void RevealVeil::paintEvent(QPaintEvent *)
{
    // What lay under the new side in a cross-fade: the background with the leaving side at
    // 1 - progress, moved up by the rise so far; shown at 1 - progress over the new side.
    const qreal dpr = devicePixelRatioF();
    QPixmap under((QSizeF(size()) * dpr).toSize());
    under.setDevicePixelRatio(dpr);
    under.fill(palette().color(QPalette::Window));
    {
        QPainter layer(&under);
        layer.setOpacity(1.0 - m_progress);
        layer.drawPixmap(QPointF(0.0, -m_rise * m_progress), m_leaving);
    }
    QPainter painter(this);
    painter.setOpacity(1.0 - m_progress);
    painter.drawPixmap(0, 0, under);
}
