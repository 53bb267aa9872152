#pragma once

#include <QScrollArea>

class QHBoxLayout;

// The sideways-scrolling row of home project tiles, 196 points high, with no scroll bar; it
// runs under the page's trailing margin to the page's edge.
class MacHomeProjectCarousel : public QScrollArea
{
    Q_OBJECT
public:
    explicit MacHomeProjectCarousel(QWidget *parent = nullptr);

    QWidget *row() const { return m_row; }
    QHBoxLayout *rowLayout() const { return m_layout; }

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    QWidget *m_row;
    QHBoxLayout *m_layout;
};
