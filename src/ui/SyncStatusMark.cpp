/*
 * Holds two independent flags, busy and failed, and turns them into either a child spinner or a
 * painted alert. Each setter ignores an unchanged value and otherwise goes through refresh(),
 * which sets the child's state, the accessible name and the repaint together.
 */
#include "SyncStatusMark.h"

#include "KitText.h"
#include "Palette.h"
#include "QuietBusyMark.h"
#include "Symbols.h"

#include <QPainter>

SyncStatusMark::SyncStatusMark(QWidget *parent)
    : QWidget(parent)
    , m_busyMark(new QuietBusyMark(false, this))
{
    setFixedSize(16, 16);
    refresh();
}

void SyncStatusMark::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    refresh();
}

void SyncStatusMark::setFailed(bool failed)
{
    if (m_failed == failed)
        return;
    m_failed = failed;
    refresh();
}

// Clearing a failure brings the spinner back if m_busy is still set, since neither setter touches
// the other's flag.
void SyncStatusMark::refresh()
{
    // A failure wins over the busy flag.
    m_busyMark->setVisible(!m_failed);
    m_busyMark->setMarkVisible(!m_failed && m_busy);
    setAccessibleName(m_failed ? kitText(QT_TRANSLATE_NOOP("Kelvra", "无网络")) : QString());
    update();
}

void SyncStatusMark::paintEvent(QPaintEvent *)
{
    if (!m_failed)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Symbols::paint(p, QStringLiteral("exclamationmark.circle.fill"), QRectF(0, 0, 16, 16),
                   Palette::dangerRed(), 1.25);
}
