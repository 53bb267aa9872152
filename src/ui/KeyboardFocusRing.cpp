#include "KeyboardFocusRing.h"

#include "KitMetrics.h"
#include "ShapePaths.h"
#include "ToggleControlLook.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const char radiusProperty[] = "kelvraFocusRingRadius";
const char insetProperty[] = "kelvraFocusRingInset";
const char ownFocusProperty[] = "kelvraFocusRingOwn";

QString followerName()
{
    return QStringLiteral("keyboardFocusRingFollower");
}

// A button at most this wide and high is round; one at most capsuleHeight high is a capsule.
constexpr int roundSide = 48;
constexpr int capsuleHeight = 40;
constexpr double cardRadius = 12;

// The ring's middle line lies this far outside the control's edge, as the switch's does.
double ringOffset()
{
    return KitMetrics::focusRingWidth / 2 + 1;
}

bool isQtControl(const QWidget *widget)
{
    return qobject_cast<const QPushButton *>(widget) || qobject_cast<const QCheckBox *>(widget)
        || qobject_cast<const QRadioButton *>(widget) || qobject_cast<const QToolButton *>(widget);
}

// A scroll area's viewport between a control and the ring's host clips the ring, a little
// beyond its edge, so that a control scrolled half out does not show a whole ring.
bool isViewport(const QWidget *widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// Draws the ring of the control it follows; takes no input and no focus.
class RingOverlay : public QWidget
{
public:
    RingOverlay()
    {
        setObjectName(QStringLiteral("keyboardFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void follow(QWidget *control) { m_control = control; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_control)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPoint origin = m_control->mapTo(window(), QPoint()) - mapTo(window(), QPoint());
        for (QWidget *above = m_control->parentWidget(); above && above != parentWidget();
             above = above->parentWidget()) {
            if (!isViewport(above))
                continue;
            const int reach = KeyboardFocusRing::reach();
            const QPoint corner = above->mapTo(window(), QPoint()) - mapTo(window(), QPoint());
            painter.setClipRect(QRect(corner, above->size()).adjusted(-reach, -reach, reach, reach),
                                Qt::IntersectClip);
        }
        ToggleControlLook::paintFocusRing(painter,
                                          KeyboardFocusRing::ringLine(m_control).translated(origin),
                                          ToggleControlLook::onDark(m_control));
    }

private:
    QPointer<QWidget> m_control;
};

// Moves the ring to the focus the keyboard gives, and along with the control as it or anything
// it lies in moves, resizes, shows or hides.
class RingFollower : public QObject
{
public:
    explicit RingFollower(QObject *parent)
        : QObject(parent)
    {
        setObjectName(followerName());
        connect(qApp, &QApplication::focusChanged, this, [this] { place(); });
        // Watches what the ring's control lies in, and clicks: a click ends the keyboard's turn
        // in its window, as the desktop's own controls have it, and the ring (the switch's too)
        // shows again at the next Tab.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (auto *widget = qobject_cast<QWidget *>(watched))
                endKeyboardTurn(widget->window());
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::EnabledChange:
            if (!m_watched.isEmpty() && m_watched.contains(watched))
                place();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void endKeyboardTurn(QWidget *window)
    {
        if (!window->testAttribute(Qt::WA_KeyboardFocusChange))
            return;
        window->setAttribute(Qt::WA_KeyboardFocusChange, false);
        // The controls that draw their own ring look at the window's flag as they paint.
        if (QWidget *focus = window->focusWidget())
            focus->update();
        place();
    }

    void place()
    {
        QWidget *control = QApplication::focusWidget();
        if (!control || control->isWindow() || !control->isVisible()
            || !KeyboardFocusRing::ringsControl(control)
            || !ToggleControlLook::showsFocusRing(control)) {
            watch(nullptr, nullptr);
            if (m_ring) {
                m_ring->follow(nullptr);
                m_ring->hide();
            }
            return;
        }
        QWidget *host = hostFor(control);
        watch(control, host);
        if (!m_ring)
            m_ring = new RingOverlay;
        if (m_ring->parentWidget() != host)
            m_ring->setParent(host);
        const int reach = KeyboardFocusRing::reach();
        m_ring->follow(control);
        m_ring->setGeometry(KeyboardFocusRing::outlineRect(control)
                                .translated(control->mapTo(host, QPoint()))
                                .adjusted(-reach, -reach, reach, reach));
        stackAbove(control, host);
        m_ring->show();
        m_ring->update();
    }

    // The nearest widget around the control that has room for the whole ring: a control as
    // tall as its strip is ringed in what holds the strip.
    static QWidget *hostFor(QWidget *control)
    {
        const int reach = KeyboardFocusRing::reach();
        const QRect ringed
            = KeyboardFocusRing::outlineRect(control).adjusted(-reach, -reach, reach, reach);
        QWidget *host = control->parentWidget();
        while (host && !host->isWindow()
               && !host->rect().contains(ringed.translated(control->mapTo(host, QPoint()))))
            host = host->parentWidget();
        return host ? host : control->window();
    }

    // Right above what holds the control in the host, so that what stands above that (a sheet
    // over the page) stays above the ring too.
    void stackAbove(QWidget *control, QWidget *host)
    {
        QWidget *branch = control;
        while (branch->parentWidget() != host)
            branch = branch->parentWidget();
        const QObjectList &siblings = host->children();
        for (qsizetype i = siblings.indexOf(branch) + 1; i < siblings.size(); ++i) {
            auto *above = qobject_cast<QWidget *>(siblings.at(i));
            if (above && above != m_ring && !above->isWindow()) {
                m_ring->stackUnder(above);
                return;
            }
        }
        m_ring->raise();
    }

    // The control and what it lies in up to the host: their moves move the ring.
    void watch(QWidget *control, QWidget *host)
    {
        m_watched.clear();
        for (QWidget *widget = control; widget && widget != host; widget = widget->parentWidget())
            m_watched.append(widget);
    }

    QPointer<RingOverlay> m_ring;
    QList<QObject *> m_watched;
};

} // namespace

void KeyboardFocusRing::install()
{
    if (!qApp || qApp->findChild<QObject *>(followerName(), Qt::FindDirectChildrenOnly))
        return;
    new RingFollower(qApp);
}

void KeyboardFocusRing::setOutline(QWidget *control, double radius, int inset)
{
    control->setProperty(radiusProperty, radius);
    control->setProperty(insetProperty, inset);
}

void KeyboardFocusRing::leaveToControl(QWidget *control)
{
    control->setProperty(ownFocusProperty, true);
}

bool KeyboardFocusRing::ringsControl(const QWidget *control)
{
    if (control->property(ownFocusProperty).toBool())
        return false;
    if (control->property(radiusProperty).isValid())
        return true;
    return qobject_cast<const QAbstractButton *>(control) && !isQtControl(control);
}

QRect KeyboardFocusRing::outlineRect(const QWidget *control)
{
    const int inset = control->property(insetProperty).toInt();
    return control->rect().adjusted(inset, inset, -inset, -inset);
}

double KeyboardFocusRing::outlineRadius(const QWidget *control)
{
    const QRect outline = outlineRect(control);
    const double half = std::min(outline.width(), outline.height()) / 2.0;
    const QVariant named = control->property(radiusProperty);
    if (named.isValid())
        return std::clamp(named.toDouble(), 0.0, half);
    if ((outline.width() <= roundSide && outline.height() <= roundSide)
        || outline.height() <= capsuleHeight)
        return half;
    return std::min(cardRadius, half);
}

QPainterPath KeyboardFocusRing::ringLine(const QWidget *control)
{
    const double out = ringOffset();
    return ShapePaths::continuousRoundedRect(
        QRectF(outlineRect(control)).adjusted(-out, -out, out, out), outlineRadius(control) + out);
}

int KeyboardFocusRing::reach()
{
    return int(std::ceil(ringOffset() + KitMetrics::focusRingWidth / 2)) + 1;
}
