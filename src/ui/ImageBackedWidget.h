#pragma once

#include <QPixmap>
#include <QWidget>

// A widget that draws its content once into an image kept at its size and device pixel ratio,
// and on later paints only blits that image. Subclasses draw in paintContent() and call
// invalidate() when what they show changes; a resize redraws by itself.
class ImageBackedWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ImageBackedWidget(QWidget *parent = nullptr);

protected:
    void invalidate();
    virtual void paintContent(QPainter &painter) const = 0;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPixmap m_image;
    // The image is kept (its memory reused) and drawn again on the next paint.
    bool m_stale = true;
};
