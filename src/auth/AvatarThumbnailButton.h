#pragma once

#include <QAbstractButton>
#include <QImage>

// The 36-point round avatar thumbnail of the organisation step: the picture, or a plus sign.
class AvatarThumbnailButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AvatarThumbnailButton(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    bool hasImage() const { return !m_image.isNull(); }
    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
