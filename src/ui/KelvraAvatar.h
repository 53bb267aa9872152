#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

class CachedRemoteImage;
class QPainter;

// A round avatar: the inline or remote picture of the address, else the initial on `fallback`.
class KelvraAvatar : public QWidget
{
    Q_OBJECT
public:
    KelvraAvatar(const std::optional<QString> &url, const QString &initial, double size,
                 const QColor &fallback, QWidget *parent = nullptr);
    explicit KelvraAvatar(QWidget *parent = nullptr);

    void setUrl(const std::optional<QString> &url);
    void setInitial(const QString &initial);
    void setAvatarSize(double size);
    void setFallback(const QColor &fallback);
    // A circle stroked `width` wide in `color` along the edge, over the picture too; an invalid
    // colour draws none.
    void setOutline(const QColor &color, double width = 1);
    QColor outline() const { return m_outline; }

    std::optional<QString> url() const { return m_url; }
    QString initial() const { return m_initial; }
    double avatarSize() const { return m_size; }
    QColor fallback() const { return m_fallback; }

    // What is shown at the moment.
    enum class Content { InitialBadge, InlinePicture, RemotePicture };
    Content content() const;
    // The remote picture view while the address is remote; null otherwise.
    CachedRemoteImage *remoteImage() const { return m_remote; }

    // The first character of a name (a whole surrogate pair), as callers pass for `initial`.
    static QString initialOf(const QString &name);

    QSize sizeHint() const override;

    // For views that paint avatars themselves: the initial on its colour, and a picture
    // scaled to fill the circle (cropped).
    static void paintBadge(QPainter &painter, const QRectF &frame, const QColor &fallback,
                           const QString &initial);
    static void paintPicture(QPainter &painter, const QRectF &frame, const QImage &image,
                             bool circular = true);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void resolve();

    std::optional<QString> m_url;
    QString m_initial;
    double m_size = 24;
    QColor m_fallback;
    QImage m_inline;
    CachedRemoteImage *m_remote = nullptr;
    QColor m_outline;
    double m_outlineWidth = 1;
    // Draws the outline above the remote picture, which is a child of its own.
    QWidget *m_ring = nullptr;
};
