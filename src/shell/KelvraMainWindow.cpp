#include "KelvraMainWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainterPath>
#include <QWindow>

KelvraMainWindow::KelvraMainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("kelvraMainWindow"));
    setWindowTitle(QStringLiteral("Kelvra"));
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    qApp->installEventFilter(this);
}

KelvraMainWindow::~KelvraMainWindow()
{
    qApp->removeEventFilter(this);
}

bool KelvraMainWindow::isResizable() const
{
    return minimumSize() != maximumSize() && !isMaximized() && !isFullScreen();
}

Qt::Edges KelvraMainWindow::edgesAt(const QPoint &position) const
{
    Qt::Edges edges;
    if (!isResizable())
        return edges;
    if (position.x() < resizeMargin)
        edges |= Qt::LeftEdge;
    if (position.x() >= width() - resizeMargin)
        edges |= Qt::RightEdge;
    if (position.y() < resizeMargin)
        edges |= Qt::TopEdge;
    if (position.y() >= height() - resizeMargin)
        edges |= Qt::BottomEdge;
    return edges;
}

bool KelvraMainWindow::event(QEvent *event)
{
    // A frame paints the geometry the layouts settle on. A layout asked for since the last frame
    // (a list that grew, a section shown or hidden) is done first: done after the frame, it would
    // move and resize what was just painted, and have all of it painted again.
    if (event->type() == QEvent::UpdateRequest)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return QMainWindow::event(event);
}

bool KelvraMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove)
        return QMainWindow::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint position = mapFromGlobal(mouse->globalPosition().toPoint());
    const Qt::Edges edges = edgesAt(position);
    if (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) {
        if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
            setCursor(Qt::SizeFDiagCursor);
        else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
            setCursor(Qt::SizeBDiagCursor);
        else if (edges & (Qt::LeftEdge | Qt::RightEdge))
            setCursor(Qt::SizeHorCursor);
        else if (edges & (Qt::TopEdge | Qt::BottomEdge))
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
        return QMainWindow::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && edges
        && windowHandle()) {
        windowHandle()->startSystemResize(edges);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void KelvraMainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Without a compositor the translucent corners would show black: clip to the rounded shape.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 28, 28);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}
