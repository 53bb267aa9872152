/*
 * Places two child widgets by hand, without a layout object, in one row or in a column. stacks()
 * decides for both the height reported to the parent layout and the placement, so the space
 * granted through heightForWidth() is the space place() fills. Placement is redone on a resize and
 * when a layout request arrives.
 */
#include "FilmStudyRecordLine.h"

#include <QResizeEvent>

FilmStudyRecordLine::FilmStudyRecordLine(QWidget *chip, QWidget *date, QWidget *parent)
    : QWidget(parent)
    , m_chip(chip)
    , m_date(date)
{
    m_chip->setParent(this);
    m_date->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool FilmStudyRecordLine::stacks(int width) const
{
    // An exact fit still counts as one row: with a chip 100 wide and a date 80 wide, a width of
    // 188 keeps the row and 187 stacks.
    return m_chip->sizeHint().width() + rowSpacing + m_date->sizeHint().width() > width;
}

QSize FilmStudyRecordLine::sizeHint() const
{
    const QSize chip = m_chip->sizeHint();
    const QSize date = m_date->sizeHint();
    return {chip.width() + rowSpacing + date.width(), std::max(chip.height(), date.height())};
}

QSize FilmStudyRecordLine::minimumSizeHint() const
{
    const QSize chip = m_chip->sizeHint();
    const QSize date = m_date->sizeHint();
    // Stacking lets the line shrink to the wider child alone. The extra height of the column is
    // reported by heightForWidth() instead.
    return {std::max(chip.width(), date.width()), std::max(chip.height(), date.height())};
}

int FilmStudyRecordLine::heightForWidth(int width) const
{
    const int chip = m_chip->sizeHint().height();
    const int date = m_date->sizeHint().height();
    return stacks(width) ? chip + columnSpacing + date : std::max(chip, date);
}

bool FilmStudyRecordLine::event(QEvent *event)
{
    // A chip whose text or avatar changed asks its parent to lay it out again.
    if (event->type() == QEvent::LayoutRequest) {
        // A changed child can alter the height needed while this widget keeps its size, and then
        // no resize event would come, so the children are placed here as well.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void FilmStudyRecordLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void FilmStudyRecordLine::place()
{
    const QSize chip = m_chip->sizeHint();
    const QSize date = m_date->sizeHint();
    if (stacks(width())) {
        m_chip->setGeometry(0, 0, std::min(chip.width(), width()), chip.height());
        m_date->setGeometry(0, chip.height() + columnSpacing, std::min(date.width(), width()),
                            date.height());
        return;
    }
    const int line = std::max(chip.height(), date.height());
    m_chip->setGeometry(0, (line - chip.height()) / 2, chip.width(), chip.height());
    m_date->setGeometry(chip.width() + rowSpacing, (line - date.height()) / 2, date.width(),
                        date.height());
}
