#pragma once

#include <QAbstractButton>
#include <QDateTime>

// A day of the range calendar: its number, white on the band when picked, in the today
// colour when today.
class ArchiveCalendarDayButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ArchiveCalendarDayButton(const QDateTime &day, QWidget *parent = nullptr);

    QDateTime day() const { return m_day; }
    bool isInSpan() const { return m_inSpan; }
    bool isToday() const { return m_today; }
    void setMarks(bool inSpan, bool today, const QString &accessibleLabel);

    QColor numberColor() const;
    QFont numberFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;

private:
    QDateTime m_day;
    bool m_inSpan = false;
    bool m_today = false;
};
