#pragma once

#include <QScrollArea>

// The sideways-scrolling row of home project tiles, a tile row high, with no scroll bar; it
// runs under the page's trailing margin to the page's edge. The page gives it its row.
class MacHomeProjectCarousel : public QScrollArea
{
    Q_OBJECT
public:
    explicit MacHomeProjectCarousel(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
