#pragma once

#include <QWidget>

// The creator chip and the creation date of a saved film study: side by side, 8 apart and
// centred, while the two fit the width; otherwise one under the other, 6 apart and leading.
class FilmStudyRecordLine : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowSpacing = 8;
    static constexpr int columnSpacing = 6;

    FilmStudyRecordLine(QWidget *chip, QWidget *date, QWidget *parent = nullptr);

    // Whether the two stand in a column at the present width.
    bool isStacked() const { return stacks(width()); }
    bool stacks(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QWidget *m_chip;
    QWidget *m_date;
};
