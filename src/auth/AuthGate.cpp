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

void AuthGate::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = ShapePaths::continuousRoundedRect(QRectF(rect()), 28);
    QLinearGradient wash(0, 0, 0, height());
    wash.setColorAt(0, QColor(0xF7, 0xF6, 0xF3));
    wash.setColorAt(1, QColor(0xEE, 0xEE, 0xEC));
    painter.fillPath(shape, wash);
}
