#pragma once

#include <QRectF>
#include <QWidget>

// Dims the whole window content in ink at 40 % inside the window's rounded corners, except a
// rounded hole where an overlay panel is; clicks on the dim are swallowed, clicks in the hole
// reach the panel below.
class MacWindowDimmer : public QWidget
{
    Q_OBJECT
public:
    static constexpr double cornerRadius = 28;

    explicit MacWindowDimmer(QWidget *parent = nullptr);

    QRectF hole() const { return m_hole; }
    void setHole(const QRectF &hole);
    // The region that takes clicks and is drawn: the rounded bounds less the rounded hole.
    QRegion dimRegion() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void updateMask();
    QPainterPath dimPath() const;

    QRectF m_hole;
};
