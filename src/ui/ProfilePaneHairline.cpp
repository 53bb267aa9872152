#include "ProfilePaneHairline.h"

#include "Palette.h"

#include <QPainter>

ProfilePaneHairline::ProfilePaneHairline(bool vertical, QWidget *parent)
    : QWidget(parent)
    , m_vertical(vertical)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (vertical) {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void ProfilePaneHairline::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::withOpacity(Palette::inkColor(), 0.08));
}
