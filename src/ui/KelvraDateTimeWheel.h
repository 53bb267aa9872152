#pragma once

#include <QDateTime>
#include <QWidget>

#include <optional>

class Clock;
class KelvraDateTimeWheelModel;
class MacWheelColumn;

// The wheel date picker: year, month and day columns, or a day column with optional hour and
// minute columns. Holds the bound date; writes it when a column settles on another value.
class KelvraDateTimeWheel : public QWidget
{
    Q_OBJECT
public:
    explicit KelvraDateTimeWheel(const Clock &clock, QWidget *parent = nullptr);
    ~KelvraDateTimeWheel() override;

    QDateTime date() const { return m_date; }
    void setDate(const QDateTime &date);
    std::optional<QDateTime> latest() const { return m_latest; }
    void setLatest(const std::optional<QDateTime> &latest);
    bool dateColumns() const { return m_dateColumns; }
    void setDateColumns(bool dateColumns);
    bool showsTime() const { return m_showsTime; }
    void setShowsTime(bool showsTime);

    // The value model of the current settings.
    KelvraDateTimeWheelModel model() const;
    MacWheelColumn *column(const QString &columnId) const;
    // Redraws the columns that depend on the current day (at midnight, say).
    void refresh();

signals:
    // A settled column wrote a new date.
    void dateChanged(const QDateTime &date);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void columnSettled(const QString &columnId, int index);

    const Clock &m_clock;
    QDateTime m_date;
    std::optional<QDateTime> m_latest;
    bool m_dateColumns = false;
    bool m_showsTime = false;
    QList<MacWheelColumn *> m_columns;
};
