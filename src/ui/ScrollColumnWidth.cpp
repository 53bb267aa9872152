#include "ScrollColumnWidth.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

ScrollColumnWidth::ScrollColumnWidth(QWidget *column, QScrollArea *area)
    : QObject(area)
    , m_column(column)
    , m_area(area)
    , m_content(area->widget())
    , m_lower(column->minimumWidth())
    , m_upper(std::max(column->maximumWidth(), column->minimumWidth()))
{
    Q_ASSERT(m_content);
    m_content->installEventFilter(this);
    follow();
}

void ScrollColumnWidth::followSoon()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        // A change goes up the content's layouts one level a turn; the column reads their
        // minimum once all of them have taken it in.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        follow();
    });
}

bool ScrollColumnWidth::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content
        && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
        followSoon();
    return false;
}

void ScrollColumnWidth::follow()
{
    const QWidget *content = m_content;
    if (!content)
        return;
    // The view is the area less its margins and frame, and the area the column less the
    // column's own margins.
    const QMargins areaMargins = m_area->contentsMargins();
    int need = content->minimumSizeHint().width() + areaMargins.left() + areaMargins.right()
        + 2 * m_area->frameWidth();
    if (const QLayout *layout = m_column->layout()) {
        const QMargins margins = layout->contentsMargins();
        need += margins.left() + margins.right();
    }
    const int width = std::clamp(need, m_lower, m_upper);
    if (m_column->minimumWidth() != width)
        m_column->setMinimumWidth(width);
}
