#pragma once

#include <QStringList>
#include <QWidget>

class SegmentedLayout;
class ValueAnimator;

// A choice of one among a few texts: segments side by side in a rounded track, the chosen one
// raised on a white plate with the kit's shadow that slides over when the choice changes. A
// click on a segment chooses it; the arrow keys, Home and End move the choice. Each segment is
// as wide as its text where the row has room; in a shorter row the segments share what there is
// and cut their texts at the end. Read by assistive technology as a group of radio buttons.
class MacSegmentedControl : public QWidget
{
    Q_OBJECT
public:
    explicit MacSegmentedControl(QWidget *parent = nullptr);
    explicit MacSegmentedControl(const QStringList &texts, QWidget *parent = nullptr);

    QStringList texts() const { return m_texts; }
    // The current index stays where it still names a segment, else moves to the last one (and
    // to none when no segment is left).
    void setTexts(const QStringList &texts);
    int count() const { return int(m_texts.size()); }

    // -1 without segments.
    int currentIndex() const { return m_current; }
    // An index that names no segment is ignored.
    void setCurrentIndex(int index);

    // In the widget's coordinates; empty for an index that names no segment.
    QRect segmentRect(int index) const;
    int segmentAt(const QPoint &position) const;
    // Where the raised segment is drawn now.
    QRectF plateRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // On every change of the current index, by the user or by setCurrentIndex.
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    SegmentedLayout segments() const;
    QFont chosenFont() const;
    void choose(int index, bool animated);
    void notifyAccessibility(int previous);

    QStringList m_texts;
    int m_current = -1;
    int m_pressed = -1;
    bool m_pressInside = false;
    // The plate's place as a fractional segment index.
    ValueAnimator *m_plate;
};
