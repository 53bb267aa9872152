#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

// The 56-point cover square of a publish record: the inline picture, filled and clipped to 12-point
// corners, else the caption's first character on ink. Decodes only when the cover text changes.
class PublishCover : public QWidget
{
    Q_OBJECT
public:
    static constexpr int side = 56;

    explicit PublishCover(QWidget *parent = nullptr);

    void setCover(const std::optional<QString> &urlString, const QString &caption);
    bool showsImage() const { return !m_image.isNull(); }
    const QString &fallbackText() const { return m_fallback; }

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QString> m_urlString;
    bool m_decoded = false;
    QImage m_image;
    QString m_fallback;
};
