#include "KelvraAvatar.h"

#include "AvatarAddress.h"
#include "CachedRemoteImage.h"
#include "KelvraFonts.h"

#include <QPainter>
#include <QPainterPath>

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
    resolve();
}

KelvraAvatar::KelvraAvatar(QWidget *parent)
    : KelvraAvatar(std::nullopt, QString(), 24, QColor(46, 107, 199), parent)
{ }

QString KelvraAvatar::initialOf(const QString &name)
{
    if (name.isEmpty())
        return {};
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

QSize KelvraAvatar::sizeHint() const
{
    const int side = qMax(0, qRound(m_size));
    return {side, side};
}

KelvraAvatar::Content KelvraAvatar::content() const
{
    if (!m_inline.isNull())
        return Content::InlinePicture;
    if (m_remote && !m_remote->image().isNull())
        return Content::RemotePicture;
    return Content::InitialBadge;
}

void KelvraAvatar::resolve()
{
    m_inline = QImage();
    std::optional<QUrl> remote;
    if (m_url) {
        if (const auto bytes = AvatarAddress::inlineImageBytes(*m_url))
            m_inline = AvatarAddress::decodeImage(*bytes);
        if (m_inline.isNull())
            remote = AvatarAddress::normalizedAvatarURL(*m_url);
    }
    if (remote) {
        if (!m_remote) {
            m_remote = new CachedRemoteImage(this);
            m_remote->setCircular(true);
            m_remote->setGeometry(rect());
            m_remote->show();
        }
        m_remote->setUrl(*remote);
    } else if (m_remote) {
        delete m_remote;
        m_remote = nullptr;
    }
    update();
}

void KelvraAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(0, 0, m_size, m_size);
    QPainterPath circle;
    circle.addEllipse(frame);
    if (!m_inline.isNull()) {
        p.setClipPath(circle);
        const QSizeF source = m_inline.size();
        const double scale = qMax(frame.width() / source.width(), frame.height() / source.height());
        const QSizeF shown(frame.width() / scale, frame.height() / scale);
        p.drawImage(frame, m_inline,
                    QRectF(QPointF((source.width() - shown.width()) / 2,
                                   (source.height() - shown.height()) / 2),
                           shown));
        return;
    }
    // The initial badge; a loaded remote picture is drawn over it by the child view.
    p.fillPath(circle, m_fallback);
    p.setFont(KelvraFonts::system(0.44 * m_size, QFont::Bold));
    p.setPen(Qt::white);
    p.drawText(frame, Qt::AlignCenter, m_initial);
}

void KelvraAvatar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_remote)
        m_remote->setGeometry(rect());
}
