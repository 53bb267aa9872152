/*
 * Builds the row of three round window buttons and carries out their clicks. The row itself tracks
 * the pointer and passes the hover down to its buttons, so their symbols come and go together. A
 * click goes to the static act, which looks the main window up at that moment instead of keeping
 * it, so act also works for a caller that has no row.
 */
#include "MacTrafficLights.h"

#include "Localizer.h"
#include "Symbols.h"
#include "WindowModeState.h"
#include "WindowSystem.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

class MacTrafficLightButton : public QAbstractButton
{
public:
    MacTrafficLightButton(MacTrafficLights::Kind kind, QWidget *parent)
        : QAbstractButton(parent)
        , m_kind(kind)
    {
        setFixedSize(20, 20);
        setFocusPolicy(Qt::NoFocus);
        // Kind doubles as the index into the names, tips, colours and symbols, and into m_buttons,
        // so these must all keep the enum's order: Zoom is 2 and gives "trafficZoom", the third
        // colour and "plus".
        const char *names[] = {"trafficClose", "trafficMinimize", "trafficZoom"};
        setObjectName(QString::fromLatin1(names[int(kind)]));
        const char *tips[]
            = {QT_TRANSLATE_NOOP("Kelvra", "关闭"), QT_TRANSLATE_NOOP("Kelvra", "最小化"),
               QT_TRANSLATE_NOOP("Kelvra", "缩放")};
        setToolTip(Localizer::text(QString::fromUtf8(tips[int(kind)])));
        setAccessibleName(toolTip());
    }

    void setShowsSymbol(bool shows)
    {
        if (m_showsSymbol == shows)
            return;
        m_showsSymbol = shows;
        update();
    }
    bool showsSymbol() const { return m_showsSymbol; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        static const QColor colors[]
            = {QColor(255, 95, 87), QColor(255, 189, 46), QColor(40, 200, 64)};
        static const char *symbols[] = {"xmark", "minus", "plus"};
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The circle is inset by 4 in its 20-point button, so two neighbouring circles are 4 + 4 =
        // 8 apart with no layout spacing.
        const QRectF circle(4, 4, 12, 12);
        painter.setPen(QPen(QColor(0, 0, 0, 31), 0.5));
        painter.setBrush(colors[int(m_kind)]);
        // Half the 0.5 pen width is taken off each side, which keeps the outline within the 12
        // points.
        painter.drawEllipse(circle.adjusted(0.25, 0.25, -0.25, -0.25));
        if (m_showsSymbol)
            Symbols::paint(painter, QString::fromLatin1(symbols[int(m_kind)]),
                           circle.adjusted(3, 3, -3, -3), QColor(0, 0, 0, 140), 1.6);
    }

private:
    MacTrafficLights::Kind m_kind;
    bool m_showsSymbol = false;
};

} // namespace

MacTrafficLights::MacTrafficLights(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("macTrafficLights"));
    auto *layout = new QHBoxLayout(this);
    // The 20-point buttons overlap by 8 so that the 12-point lights sit 8 apart.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (Kind kind : {Kind::Close, Kind::Miniaturize, Kind::Zoom}) {
        auto *button = new MacTrafficLightButton(kind, this);
        connect(button, &QAbstractButton::clicked, this, [kind] { act(kind); });
        layout->addWidget(button);
        m_buttons << button;
    }
    setFixedSize(3 * 20, 20);
}

QAbstractButton *MacTrafficLights::button(Kind kind) const
{
    return m_buttons.at(int(kind));
}

void MacTrafficLights::setHovering(bool hovering)
{
    m_hovering = hovering;
    // The cast holds because the constructor alone fills m_buttons, and only with
    // MacTrafficLightButton.
    for (QAbstractButton *button : m_buttons)
        static_cast<MacTrafficLightButton *>(button)->setShowsSymbol(hovering);
}

void MacTrafficLights::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void MacTrafficLights::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void MacTrafficLights::act(Kind kind)
{
    QPointer<QWidget> window = WindowSystem::appMainWindow();
    if (!window)
        return;
    switch (kind) {
    case Kind::Close:
        // The close waits for the event loop, so a window deleted by closing does not take the
        // button away in the middle of its own click. The window may also go before the timer
        // fires, hence the guarded pointer.
        QTimer::singleShot(0, window, [window] {
            if (window)
                window->close();
        });
        break;
    case Kind::Miniaturize:
        window->showMinimized();
        break;
    case Kind::Zoom:
        // The sign-in window has a fixed size, so zoom does nothing there.
        if (WindowModeState::shared().authWindowMode)
            break;
        if (window->isMaximized())
            window->showNormal();
        else
            window->showMaximized();
        break;
    }
}
