#include "AuthGate.h"

#include "AuthEntryView.h"
#include "LegalPages.h"
#include "Palette.h"
#include "RegistrationConsentPresenter.h"
#include "ShapePaths.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The 1-point glass rim drawn inside the rounded edge; takes no clicks.
class GateRim : public QWidget
{
public:
    explicit GateRim(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The rim lies along the edges and in the rounded corners (their curve reaches 1.28 radii
        // along each edge); repaints of the page's inside, its animations, leave it alone.
        const int corner = 40;
        QRegion rim = QRegion(rect()) - QRegion(rect().adjusted(2, 2, -2, -2));
        for (const QPoint &at : {rect().topLeft(), rect().topRight() - QPoint(corner - 1, 0),
                                 rect().bottomLeft() - QPoint(0, corner - 1),
                                 rect().bottomRight() - QPoint(corner - 1, corner - 1)})
            rim += QRect(at, QSize(corner, corner));
        if (!event->region().intersects(rim))
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = ShapePaths::insetForBorder(QRectF(rect()), 1);
        painter.setPen(QPen(Palette::glassRimGradient(QRectF(rect())), 1));
        painter.drawPath(ShapePaths::continuousRoundedRect(box, 27.5));
    }
};

} // namespace

AuthGate::AuthGate(AuthEntry *entry, QWidget *parent)
    : QWidget(parent)
    , m_entry(new AuthEntryView(entry, this))
    , m_presenter(
          new RegistrationConsentPresenter(entry->registrationConsent(), this, entry->legalPages()))
    , m_rim(new GateRim(this))
{
    setObjectName(QStringLiteral("authGate"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_entry);
    m_rim->raise();
}

void AuthGate::leaveConsentToRoot()
{
    delete m_presenter;
}

void AuthGate::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_rim->setGeometry(rect());
    m_rim->raise();
}

void AuthGate::paintEvent(QPaintEvent *event)
{
    // A vertical wash is one colour along each row. Between the rounded ends the shape spans
    // every row whole, so those rows are filled with their colours alone: the window's change of
    // size paints the whole wash in every frame, and a gradient path costs several times as much.
    // Only the rounded ends are filled as the antialiased path.
    const QColor top(0xF7, 0xF6, 0xF3);
    const QColor bottom(0xEE, 0xEE, 0xEC);
    const int radius = 28;
    // The continuous corner's curve reaches 1.28 radii along each edge.
    const int bend = int(std::ceil(radius * 1.28));
    const QRect dirty = event->rect() & rect();
    QPainter painter(this);
    const QRect middle(0, bend, width(), height() - 2 * bend);
    if (middle.height() > 0) {
        const double rows = std::max(1, height());
        const auto channel = [](int from, int to, double t) { return int(std::lround(from + (to - from) * t)); };
        const int firstRow = std::max(dirty.top(), middle.top());
        const int lastRow = std::min(dirty.bottom(), middle.bottom());
        // The colour at a row's centre, as the gradient gives it.
        const auto rowColour = [&](int y) {
            const double t = (y + 0.5) / rows;
            return qRgb(channel(top.red(), bottom.red(), t), channel(top.green(), bottom.green(), t),
                        channel(top.blue(), bottom.blue(), t));
        };
        // The two colours are a few levels apart, so neighbouring rows share theirs: each run of
        // rows of one colour is one fill.
        for (int y = firstRow; y <= lastRow;) {
            const QRgb colour = rowColour(y);
            int end = y + 1;
            while (end <= lastRow && rowColour(end) == colour)
                ++end;
            painter.fillRect(QRect(dirty.left(), y, dirty.width(), end - y), QColor(colour));
            y = end;
        }
    }
    QLinearGradient wash(0, 0, 0, height());
    wash.setColorAt(0, top);
    wash.setColorAt(1, bottom);
    const QPainterPath shape = ShapePaths::continuousRoundedRect(QRectF(rect()), radius);
    painter.setRenderHint(QPainter::Antialiasing);
    QRegion ends = QRegion(rect());
    if (middle.height() > 0)
        ends -= QRegion(middle);
    ends &= QRegion(dirty);
    if (ends.isEmpty())
        return;
    painter.setClipRegion(ends);
    painter.fillPath(shape, wash);
}
