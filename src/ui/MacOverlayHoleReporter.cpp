/*
 * Reports its own rectangle, in window coordinates, to the shared dimmer box on each resize, move
 * and show. The owner id names the overlay and a fresh source id names this reporter, so the
 * destructor clears the hole under that pair.
 */
#include "MacOverlayHoleReporter.h"

#include "MacWindowDimmerBox.h"

MacOverlayHoleReporter::MacOverlayHoleReporter(const QUuid &owner, QWidget *parent)
    : QWidget(parent)
    , m_owner(owner)
    , m_sourceID(QUuid::createUuid())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

MacOverlayHoleReporter::~MacOverlayHoleReporter()
{
    m_alive = false;
    MacWindowDimmerBox::shared().clearHole(m_owner, m_sourceID);
}

void MacOverlayHoleReporter::reportHole()
{
    if (!m_alive || !isVisible())
        return;
    QWidget *top = window();
    if (!top || top == this)
        return;
    // mapTo() needs a real ancestor, which the test above ensures.
    const QRectF rect(mapTo(top, QPoint(0, 0)), QSizeF(size()));
    if (rect.width() <= 20 || rect.height() <= 20)
        return;
    MacWindowDimmerBox &box = MacWindowDimmerBox::shared();
    if (box.isRetired(m_owner))
        return;
    box.report(m_owner, m_sourceID, top, rect);
}

void MacOverlayHoleReporter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    reportHole();
}

void MacOverlayHoleReporter::moveEvent(QMoveEvent *event)
{
    // Fires for moves within the parent only; when an ancestor shifts, reportHole() must be called
    // from outside, as MacOverlayHost::layoutPanel() does.
    QWidget::moveEvent(event);
    reportHole();
}

void MacOverlayHoleReporter::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reportHole();
}
