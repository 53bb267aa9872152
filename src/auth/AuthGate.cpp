#include "AuthGate.h"

#include "AuthEntryView.h"
#include "LegalPage.h"
#include "Palette.h"
#include "RegistrationConsentPresenter.h"
#include "SessionStore.h"
#include "ShapePaths.h"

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
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = ShapePaths::insetForBorder(QRectF(rect()), 1);
        painter.setPen(QPen(Palette::glassRimGradient(QRectF(rect())), 1));
        painter.drawPath(ShapePaths::continuousRoundedRect(box, 27.5));
    }
};

} // namespace

AuthGate::AuthGate(SessionStore *store, QWidget *parent)
    : AuthGate(store, LegalPage::baseURL(), parent)
{ }

AuthGate::AuthGate(SessionStore *store, QUrl legalBaseURL, QWidget *parent)
    : QWidget(parent)
    , m_entry(new AuthEntryView(store, legalBaseURL, this))
    , m_presenter(
          new RegistrationConsentPresenter(&store->registrationConsent(), this, legalBaseURL))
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
