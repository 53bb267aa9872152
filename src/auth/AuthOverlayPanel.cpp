/*
 * Covers the host widget with a dimmed layer and centres the content on it. An event filter on the
 * host keeps the layer at the host's size, and each resize places the content again. The layer
 * paints the panel's background from the content's geometry, and it reports Escape through a
 * signal without closing itself.
 */
#include "AuthOverlayPanel.h"

#include "MacOverlayHost.h"
#include "OverlayPanelSurface.h"
#include "Palette.h"
#include "ShapePaths.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

AuthOverlayPanel::AuthOverlayPanel(QWidget *content, int panelWidth, QWidget *host)
    : QWidget(host)
    , m_content(content)
    , m_panelWidth(panelWidth)
{
    setFocusPolicy(Qt::StrongFocus);
    // The content becomes a child of this layer and is deleted with it.
    m_content->setParent(this);
    host->installEventFilter(this);
    setGeometry(host->rect());
    // Called directly because a hidden widget gets its resize event only once it is shown.
    place();
    raise();
    show();
    // Takes the keyboard from the page behind, so that Escape arrives here.
    setFocus(Qt::OtherFocusReason);
}

QRect AuthOverlayPanel::panelRect() const
{
    return m_content->geometry();
}

void AuthOverlayPanel::place()
{
    // The kit's overlay panel: at most the wanted width, 56 points from every edge, never below
    // 360 by 320; as tall as its content within that.
    const QSizeF most = MacOverlayHost::panelSize(QSizeF(size()), m_panelWidth, std::nullopt);
    const int w = int(std::round(most.width()));
    int h = m_content->sizeHint().height();
    if (m_content->hasHeightForWidth())
        h = m_content->heightForWidth(w);
    // 112 is the 56-point margin twice. In a window 800 high, content wanting 900 gets 688 and
    // starts at y 56; in one 400 high, the limit is 320 rather than 288.
    h = qMin(h, int(std::round(std::max(height() - 112.0, 320.0))));
    m_content->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

bool AuthOverlayPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::eventFilter(watched, event);
}

void AuthOverlayPanel::resizeEvent(QResizeEvent *)
{
    place();
}

void AuthOverlayPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgbF(0.08f, 0.09f, 0.11f, 0.4f));
    const QRectF panel = QRectF(m_content->geometry());
    const double radius = OverlayPanelSurface::cornerRadius;
    painter.fillPath(ShapePaths::continuousRoundedRect(panel, radius), Palette::panelColor());
    painter.setPen(QPen(Palette::glassRimGradient(panel), 1));
    painter.drawPath(
        ShapePaths::continuousRoundedRect(ShapePaths::insetForBorder(panel, 1), radius - 0.5));
}

void AuthOverlayPanel::mousePressEvent(QMouseEvent *event)
{
    // A click beside the panel goes nowhere: a stray one must not answer the panel's question.
    event->accept();
}

void AuthOverlayPanel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void AuthOverlayPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        return;
    }
    // Other keys take QWidget's default path, which leaves them unaccepted and so passes them on
    // to the host.
    QWidget::keyPressEvent(event);
}
