#pragma once

#include <QGraphicsEffect>
#include <QPixmap>
#include <QPointF>

// Draws its widget at an opacity as one picture, taken when the effect first draws and kept
// until the effect is let go. For a widget that fades while what it shows stands still (a page
// leaving): an opacity effect of Qt's renders the widget's whole tree again for every frame,
// this one once. What the widget changes meanwhile shows when the effect is gone.
class StillFadeEffect : public QGraphicsEffect
{
public:
    explicit StillFadeEffect(QObject *parent = nullptr);

    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    // Whether a picture is kept now.
    bool holdsPicture() const { return !m_picture.isNull(); }
    // Drops the picture: the next frame takes a new one.
    void retake();

protected:
    void draw(QPainter *painter) override;
    void sourceChanged(ChangeFlags flags) override;

private:
    double m_opacity = 1;
    QPixmap m_picture;
    QPoint m_origin;
    QSize m_pictureSize;
};
