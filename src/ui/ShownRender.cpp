#include "ShownRender.h"

#include <QEvent>
#include <QWidget>

ShownRender::ShownRender(QWidget *page, std::function<void()> render)
    : QObject(page)
    , m_page(page)
    , m_render(std::move(render))
{
    page->installEventFilter(this);
}

void ShownRender::request()
{
    // Hidden by its parent (a stack showing another page), as opposed to a page not shown yet
    // on its own: only the first waits.
    if (m_page->parentWidget() && m_page->isHidden()) {
        m_pending = true;
        return;
    }
    m_pending = false;
    m_render();
}

bool ShownRender::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::Show && m_pending) {
        m_pending = false;
        m_render();
    }
    return QObject::eventFilter(watched, event);
}
