/*
 * Lays a fade overlay over a scroll column of the same size and forwards the column's settled
 * signal. The overlay is a plain widget, painted from this class's event filter.
 */
#include "MacWheelColumn.h"

#include "Palette.h"
#include "WheelScrollColumn.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

MacWheelColumn::MacWheelColumn(const QString &columnId, double width, double viewport,
                               QWidget *parent)
    : QWidget(parent)
    , m_column(new WheelScrollColumn(this))
    , m_fade(new QWidget(this))
{
    setObjectName(columnId);
    setFixedSize(qRound(width), qRound(viewport));
    // Otherwise the overlay, which covers the whole column, would take the clicks and wheel turns
    // meant for the rows beneath.
    m_fade->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade->installEventFilter(this);
    connect(m_column, &WheelScrollColumn::settled, this, &MacWheelColumn::settled);
}

void MacWheelColumn::setContent(const QStringList &titles, int selectedIndex)
{
    m_column->setContent(titles, selectedIndex);
}

void MacWheelColumn::resizeEvent(QResizeEvent *)
{
    m_column->setGeometry(rect());
    m_fade->setGeometry(rect());
    m_fade->raise();
}

bool MacWheelColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fade && event->type() == QEvent::Paint) {
        QPainter p(m_fade);
        const QColor panel = Palette::panelColor();
        // At a height of 200 the panel colour thins out from y = 0 to 56, leaves the rows clear
        // down to 144 and is solid again at 200.
        QLinearGradient fade(0, 0, 0, m_fade->height());
        fade.setColorAt(0, panel);
        fade.setColorAt(0.28, Palette::withOpacity(panel, 0));
        fade.setColorAt(0.72, Palette::withOpacity(panel, 0));
        fade.setColorAt(1, panel);
        p.fillRect(m_fade->rect(), fade);
        // The paint event ends here, so the plain widget's own handling does not follow.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
