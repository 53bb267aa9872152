#pragma once

#include <QAbstractButton>

class ValueAnimator;

// A filter capsule that sizes to its title: white bold text on ink when on; otherwise ink text
// on a light capsule with a hairline and a soft shadow, darkened under the pointer.
class NoticeFilterTab : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int height = 29;
    static constexpr int sidePadding = 10;
    // Room kept around the capsule for its shadow.
    static constexpr int shadowRoom = 3;

    explicit NoticeFilterTab(const QString &title, bool isOn = false, QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    bool isHovered() const { return m_hovered; }
    // The hover fill as now drawn, 0 to 1.
    double hoverAmount() const;
    QRectF capsuleRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);

    bool m_on;
    bool m_hovered = false;
    ValueAnimator *m_hover;
};
