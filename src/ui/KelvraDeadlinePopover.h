#pragma once

#include <QDateTime>
#include <QWidget>

#include <optional>

class Clock;
class KelvraDeadlinePicker;

// The deadline picker padded by 16 points at its own size, for the anchored popover; reports
// every change of the date at once (none when it is first shown).
class KelvraDeadlinePopover : public QWidget
{
    Q_OBJECT
public:
    KelvraDeadlinePopover(bool dateColumns, const QDateTime &date,
                          const std::optional<QDateTime> &latest, bool showsTime,
                          const Clock &clock, QWidget *parent = nullptr);

    KelvraDeadlinePicker *picker() const { return m_picker; }
    QDateTime date() const;
    // From the caller's binding; reports nothing.
    void setDate(const QDateTime &date);

signals:
    void changed(const QDateTime &date);

private:
    KelvraDeadlinePicker *m_picker;
};
