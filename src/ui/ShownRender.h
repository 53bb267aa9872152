#pragma once

#include <QObject>

#include <functional>

class QWidget;

// A page's render for changes of its model. While the page shows, or stands alone, each change
// renders at once; while its stack keeps it hidden behind another page, changes are only noted,
// and one render runs as the page shows again, before its first frame. A large store change
// then costs the pages that nobody sees nothing.
class ShownRender : public QObject
{
public:
    ShownRender(QWidget *page, std::function<void()> render);

    // Renders now, or when the page next shows.
    void request();
    // Whether a change waits for the page to show.
    bool isPending() const { return m_pending; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_page;
    std::function<void()> m_render;
    bool m_pending = false;
};
