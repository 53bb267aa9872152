/*
 * Wraps the picker in a padded widget, passes settings and dates down to it and relays its change
 * signal. The date is held by the picker alone.
 */
#include "KelvraDeadlinePopover.h"

#include "KelvraDeadlinePicker.h"
#include "KitEnvironment.h"

#include <QVBoxLayout>

KelvraDeadlinePopover::KelvraDeadlinePopover(bool dateColumns, const QDateTime &date,
                                             const std::optional<QDateTime> &latest, bool showsTime,
                                             const Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_picker(new KelvraDeadlinePicker(clock, this))
{
    m_picker->setDateColumns(dateColumns);
    m_picker->setShowsTime(showsTime);
    m_picker->setLatest(latest);
    m_picker->setDate(date);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    // Pins the popover to its layout's size hint, so it follows the picker's size and cannot be
    // resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_picker);
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
    // Connected after the settings above, so a signal emitted while they are applied is not
    // relayed.
    connect(m_picker, &KelvraDateTimeWheel::dateChanged, this, &KelvraDeadlinePopover::changed);
}

QDateTime KelvraDeadlinePopover::date() const
{
    return m_picker->date();
}

void KelvraDeadlinePopover::setDate(const QDateTime &date)
{
    m_picker->setDate(date);
}
