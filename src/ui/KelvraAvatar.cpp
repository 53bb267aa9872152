/*
 * Draws a round avatar from up to three layers: the widget's own painting, a child view for a
 * remote picture, and a ring child for the outline. A change of address goes through resolve(),
 * which prefers image data held in the address itself and otherwise starts the remote view. The
 * widget paints the inline picture or the initial badge, and the remote view covers the badge once
 * it has an image. The children sit in no layout, so resizeEvent() keeps them at full size and the
 * ring is raised whenever a layer is added.
 */
#include "KelvraAvatar.h"

#include "AvatarAddress.h"
#include "CachedRemoteImage.h"
#include "KelvraFonts.h"
#include "PaintBands.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The outline, a child above the picture that lets every click through.
class AvatarRing : public QWidget
{
public:
    explicit AvatarRing(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    void setStroke(const QColor &color, double width)
    {
        m_color = color;
        m_width = width;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_color, m_width));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the ellipse moves in by half the width to keep the
        // stroke inside the widget; a width of 2 gives an inset of 1.
        const double inset = m_width / 2;
        const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        PaintBands::inBands(p, QRectF(rect()), [&] { p.drawEllipse(ring); });
    }

private:
    QColor m_color;
    double m_width = 1;
};

} // namespace

KelvraAvatar::KelvraAvatar(const std::optional<QString> &url, const QString &initial, double size,
                           const QColor &fallback, QWidget *parent)
    : QWidget(parent)
    , m_url(url)
    , m_initial(initial)
    , m_size(size)
    , m_fallback(fallback)
{
    setAccessibleName(QStringLiteral("头像"));
    setFixedSize(sizeHint());
    // Runs last, since it may create the remote child with the widget's rectangle, which
    // setFixedSize() has just set.
    resolve();
}

KelvraAvatar::KelvraAvatar(QWidget *parent)
    : KelvraAvatar(std::nullopt, QString(), 24, QColor(46, 107, 199), parent)
{ }

QString KelvraAvatar::initialOf(const QString &name)
{
    if (name.isEmpty())
        return {};
    // A character outside the basic plane, such as an emoji, takes two QChars; cutting after the
    // first would leave half a character that cannot be drawn.
    if (name.size() > 1 && name.at(0).isHighSurrogate() && name.at(1).isLowSurrogate())
        return name.left(2);
    return name.left(1);
}

void KelvraAvatar::setUrl(const std::optional<QString> &url)
{
    if (m_url == url)
        return;
    m_url = url;
    resolve();
}

void KelvraAvatar::setInitial(const QString &initial)
{
    if (m_initial == initial)
        return;
    m_initial = initial;
    update();
}

void KelvraAvatar::setAvatarSize(double size)
{
    if (m_size == size)
        return;
    m_size = size;
    setFixedSize(sizeHint());
    update();
}

void KelvraAvatar::setFallback(const QColor &fallback)
{
    if (m_fallback == fallback)
        return;
    m_fallback = fallback;
    update();
}

void KelvraAvatar::setOutline(const QColor &color, double width)
{
    if (m_outline == color && m_outlineWidth == width)
        return;
    m_outline = color;
    m_outlineWidth = width;
    // The invalid colour is already stored, so outline() reports it and a repeated call returns
    // early.
    if (!color.isValid()) {
        delete m_ring;
        m_ring = nullptr;
        return;
    }
    // Created on first use. The geometry is set by hand because resizeEvent() only catches later
    // changes, and show() is needed because a child added to a visible parent starts hidden.
    if (!m_ring) {
        m_ring = new AvatarRing(this);
        m_ring->setGeometry(rect());
        m_ring->show();
    }
    m_ring->raise();
    // The cast holds because this function is the only place that fills m_ring, and it does so
    // with an AvatarRing. The member is a plain QWidget pointer since the class is local to this
    // source.
    static_cast<AvatarRing *>(m_ring)->setStroke(color, width);
}

QSize KelvraAvatar::sizeHint() const
{
    // Fractions are rounded and a negative size becomes 0, so setFixedSize() is never handed a
    // negative side.
    const int side = qMax(0, qRound(m_size));
    return {side, side};
}

KelvraAvatar::Content KelvraAvatar::content() const
{
    if (!m_inline.isNull())
        return Content::InlinePicture;
    // While the remote picture has no image yet, the answer stays InitialBadge, which matches what
    // is on screen.
    if (m_remote && !m_remote->image().isNull())
        return Content::RemotePicture;
    return Content::InitialBadge;
}

void KelvraAvatar::resolve()
{
    // Dropped first, so that a picture from the previous address cannot outlive the change.
    m_inline = QImage();
    std::optional<QUrl> remote;
    if (m_url) {
        if (const auto bytes = AvatarAddress::inlineImageBytes(*m_url))
            m_inline = AvatarAddress::decodeImage(*bytes);
        // Also reached when inline bytes were found but did not decode; the address then gets a
        // second chance as a remote one.
        if (m_inline.isNull())
            remote = AvatarAddress::normalizedAvatarURL(*m_url);
    }
    if (remote) {
        // An existing view is reused for the next remote address, which keeps its place below the
        // ring.
        if (!m_remote) {
            m_remote = new CachedRemoteImage(this);
            m_remote->setCircular(true);
            m_remote->setGeometry(rect());
            m_remote->show();
            // A new child is stacked on top of its siblings and would hide an outline set earlier.
            if (m_ring)
                m_ring->raise();
        }
        m_remote->setUrl(*remote);
    } else if (m_remote) {
        // Without a remote address the view must go, or its old picture would still cover the
        // badge or the inline picture.
        delete m_remote;
        m_remote = nullptr;
    }
    update();
}

void KelvraAvatar::paintBadge(QPainter &painter, const QRectF &frame, const QColor &fallback,
                              const QString &initial)
{
    QPainterPath circle;
    circle.addEllipse(frame);
    painter.fillPath(circle, fallback);
    // The letter scales with the circle: a frame 50 wide gives a font size of 22.
    painter.setFont(KelvraFonts::system(0.44 * frame.width(), QFont::Bold));
    painter.setPen(Qt::white);
    painter.drawText(frame, Qt::AlignCenter, initial);
}

void KelvraAvatar::paintPicture(QPainter &painter, const QRectF &frame, const QImage &image,
                                bool circular)
{
    // Also guards the divisions by the image's size and by the scale below.
    if (image.isNull() || frame.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (circular) {
        QPainterPath circle;
        circle.addEllipse(frame);
        // Intersecting keeps a clip the caller has already set, such as that of a scrolled row.
        painter.setClipPath(circle, Qt::IntersectClip);
    }
    // Scale to fill, keeping the aspect ratio; the overflow is cropped.
    const QSizeF source = image.size();
    // The larger ratio fills the frame. A 200 by 100 image in a 24 by 24 frame gives max(0.12,
    // 0.24) = 0.24, so a 100 by 100 part is shown, starting at x 50 and y 0.
    const double scale = qMax(frame.width() / source.width(), frame.height() / source.height());
    const QSizeF shown(frame.width() / scale, frame.height() / scale);
    painter.drawImage(frame, image,
                      QRectF(QPointF((source.width() - shown.width()) / 2,
                                     (source.height() - shown.height()) / 2),
                             shown));
    painter.restore();
}

void KelvraAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, m_size, m_size);
    if (!m_inline.isNull()) {
        paintPicture(p, frame, m_inline);
        return;
    }
    // The initial badge; a loaded remote picture is drawn over it by the child view.
    paintBadge(p, frame, m_fallback, m_initial);
}

void KelvraAvatar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_remote)
        m_remote->setGeometry(rect());
    if (m_ring)
        m_ring->setGeometry(rect());
}
