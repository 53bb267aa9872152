/*
 * Keeps a date and shows it as a row of wheel columns whose contents come from a value model built
 * afresh for each use. Every changed setting leads to rebuild(), which fills the columns from that
 * model. When a column settles, the model turns the row into a new date, which is stored, shown
 * and then announced by signal. Dates set from outside are shown without that signal.
 */
#include "KelvraDateTimeWheel.h"

#include "KelvraDateTimeWheelModel.h"
#include "MacWheelColumn.h"
#include "Palette.h"

#include <QHBoxLayout>
#include <QPainter>

// The clock is kept by reference and must outlive the widget.
KelvraDateTimeWheel::KelvraDateTimeWheel(const Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignCenter);
    rebuild();
}

KelvraDateTimeWheel::~KelvraDateTimeWheel() = default;

KelvraDateTimeWheelModel KelvraDateTimeWheel::model() const
{
    return KelvraDateTimeWheelModel(m_dateColumns, m_date, m_latest, m_showsTime, m_clock);
}

MacWheelColumn *KelvraDateTimeWheel::column(const QString &columnId) const
{
    for (MacWheelColumn *c : m_columns) {
        if (c->objectName() == columnId)
            return c;
    }
    return nullptr;
}

void KelvraDateTimeWheel::setDate(const QDateTime &date)
{
    // QDateTime compares instants, so the same moment in UTC and in local time counts as equal;
    // the second test lets a change of time spec through.
    if (m_date == date && m_date.timeSpec() == date.timeSpec())
        return;
    m_date = date;
    rebuild();
}

void KelvraDateTimeWheel::setLatest(const std::optional<QDateTime> &latest)
{
    if (m_latest == latest)
        return;
    m_latest = latest;
    rebuild();
}

void KelvraDateTimeWheel::setDateColumns(bool dateColumns)
{
    if (m_dateColumns == dateColumns)
        return;
    m_dateColumns = dateColumns;
    rebuild();
}

void KelvraDateTimeWheel::setShowsTime(bool showsTime)
{
    if (m_showsTime == showsTime)
        return;
    m_showsTime = showsTime;
    rebuild();
}

void KelvraDateTimeWheel::refresh()
{
    rebuild();
}

void KelvraDateTimeWheel::rebuild()
{
    const KelvraDateTimeWheelModel values = model();
    const QList<KelvraDateTimeWheelModel::Column> columns = values.columns();
    setFixedSize(values.frameSize());
    setAccessibleName(values.accessibilityLabel());

    // Wheels are replaced only when the column ids differ. A settled wheel calls in here from its
    // own signal, and since settling changes the date but not the set of columns, that wheel is
    // not deleted while it is still emitting.
    bool sameColumns = columns.size() == m_columns.size();
    for (int i = 0; sameColumns && i < columns.size(); ++i)
        sameColumns = m_columns.at(i)->objectName() == columns.at(i).columnId;
    if (!sameColumns) {
        qDeleteAll(m_columns);
        m_columns.clear();
        for (const KelvraDateTimeWheelModel::Column &c : columns) {
            auto *wheel = new MacWheelColumn(c.columnId, c.width, 180, this);
            // The wheel is tied to its id rather than its position, because pick() looks columns
            // up by id.
            const QString id = c.columnId;
            connect(wheel, &MacWheelColumn::settled, this,
                    [this, id](int index) { columnSettled(id, index); });
            layout()->addWidget(wheel);
            m_columns.append(wheel);
        }
    }
    // All columns are refilled, as one change can affect another: a new month alters the number of
    // days.
    for (int i = 0; i < columns.size(); ++i)
        m_columns.at(i)->setContent(columns.at(i).titles, columns.at(i).selectedIndex);
}

void KelvraDateTimeWheel::columnSettled(const QString &columnId, int index)
{
    // No value means the row is already selected or gives no valid date. A date equal to the
    // current one can come back when the latest limit cuts the choice.
    const std::optional<QDateTime> next = model().pick(columnId, index);
    if (!next || *next == m_date) {
        // The column may stand on a row the date does not allow: put it back.
        rebuild();
        return;
    }
    // Stored and shown before the signal, so a listener that reads date() or calls setDate() finds
    // the new state.
    m_date = *next;
    rebuild();
    emit dateChanged(m_date);
}

void KelvraDateTimeWheel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::panelColor());
}

void KelvraDateTimeWheel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The day window and the row titles follow today and the current year.
    rebuild();
}
