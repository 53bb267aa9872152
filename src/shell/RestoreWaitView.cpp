/*
 * Shows either a busy mark or a failure message with a retry button, with setFailure as the one
 * switch between them. A retry click only emits retryRequested; the view goes back to the busy
 * mark when setFailure is called with an empty message. The wash and the traffic lights lie
 * outside the layout and are placed on each resize, while presses and context menus are offered to
 * ApplicationMenu first.
 */
#include "RestoreWaitView.h"

#include "ApplicationMenu.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "Localizer.h"
#include "MacTrafficLights.h"
#include "PageWash.h"
#include "Palette.h"
#include "QuietBusyMark.h"

#include "MacCompactActionButton.h"
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

RestoreWaitView::RestoreWaitView(QWidget *parent)
    : QWidget(parent)
    , m_wash(new PageWash(PageWashKind::Notice, this))
    , m_lights(new MacTrafficLights(this))
    , m_busy(new QuietBusyMark(true, this))
    , m_message(new KelvraFeedback(this))
    , m_retry(new MacCompactActionButton(
          Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "重试"))), this))
{
    setObjectName(QStringLiteral("restoreWait"));
    // Presses over the wash go to the view beneath, whose mousePressEvent can start a window move.
    m_wash->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addStretch(1);
    m_busy->setObjectName(QStringLiteral("restoreBusyMark"));
    layout->addWidget(m_busy, 0, Qt::AlignHCenter);
    m_message->setObjectName(QStringLiteral("restoreMessage"));
    m_message->setWordWrap(false);
    m_message->setFont(KelvraFonts::system(14, QFont::Medium));
    m_message->setTextColor(Palette::dangerRed());
    layout->addWidget(m_message, 0, Qt::AlignHCenter);
    m_retry->setObjectName(QStringLiteral("restoreRetry"));
    m_retry->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_retry, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(m_retry, &QAbstractButton::clicked, this, &RestoreWaitView::retryRequested);
    // Starts in the busy state, with the message and the retry button hidden.
    setFailure(QString());
}

void RestoreWaitView::setFailure(const QString &message)
{
    const bool failed = !message.isEmpty();
    m_busy->setMarkVisible(!failed);
    m_busy->setVisible(!failed);
    m_message->setMessage(message);
    m_message->setVisible(failed);
    m_retry->setVisible(failed);
}

QLabel *RestoreWaitView::messageLabel() const
{
    return m_message;
}

void RestoreWaitView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_wash->setGeometry(rect());
    // Keeps the wash under the layout's widgets, and the lights above them at (20, 14).
    m_wash->lower();
    m_lights->move(24 - 4, 18 - 4);
    m_lights->raise();
}

void RestoreWaitView::mousePressEvent(QMouseEvent *event)
{
    // A press that starts no move gets QWidget's default handling.
    if (!ApplicationMenu::startMove(this, event))
        QWidget::mousePressEvent(event);
}

void RestoreWaitView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!ApplicationMenu::popup(event))
        QWidget::contextMenuEvent(event);
}
