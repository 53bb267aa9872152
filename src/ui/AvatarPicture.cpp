/*
 * Settles on one of three looks for an avatar: inline picture, remote picture or badge. The
 * constructor decodes inline data and sets a remote address only when that gives no picture.
 * load() then fills m_picture from the shared cache or through a fetch, and paint() and content()
 * read the result.
 */
#include "AvatarPicture.h"

#include "AvatarAddress.h"
#include "AvatarCache.h"

#include <QPainter>

AvatarPicture::AvatarPicture(const std::optional<QString> &url, const QString &initial,
                             const QColor &fallback)
    : m_initial(initial)
    , m_fallback(fallback)
{
    if (!url)
        return;
    if (const auto bytes = AvatarAddress::inlineImageBytes(*url))
        m_inline = AvatarAddress::decodeImage(*bytes);
    if (m_inline.isNull())
        m_remote = AvatarAddress::normalizedAvatarURL(*url);
}

AvatarPicture::~AvatarPicture()
{
    cancel();
}

void AvatarPicture::load(QObject *context, const std::function<void()> &arrived)
{
    // Repeated calls are harmless: nothing starts without a remote address, with a picture or
    // during a fetch.
    if (!m_remote || !m_picture.isNull() || m_fetch)
        return;
    const QImage hit = AvatarCache::shared().cached(*m_remote);
    if (!hit.isNull()) {
        // A cache hit doesn't run `arrived`.
        m_picture = hit;
        return;
    }
    // Deleting the fetch cancels it, so the callback never outlives this picture.
    m_fetch = AvatarCache::shared().load(*m_remote, context, [this, arrived](const QImage &image) {
        m_picture = image;
        if (arrived)
            arrived();
    });
}

void AvatarPicture::cancel()
{
    // The QPointer is null once the fetch has been destroyed elsewhere, and deleting null does
    // nothing.
    delete m_fetch.data();
    m_fetch.clear();
}

void AvatarPicture::paint(QPainter &painter, const QRectF &frame) const
{
    if (!m_inline.isNull()) {
        KelvraAvatar::paintPicture(painter, frame, m_inline);
        return;
    }
    // Painted first, so the remote picture lies over it.
    KelvraAvatar::paintBadge(painter, frame, m_fallback, m_initial);
    KelvraAvatar::paintPicture(painter, frame, m_picture);
}

KelvraAvatar::Content AvatarPicture::content() const
{
    if (!m_inline.isNull())
        return KelvraAvatar::Content::InlinePicture;
    if (!m_picture.isNull())
        return KelvraAvatar::Content::RemotePicture;
    return KelvraAvatar::Content::InitialBadge;
}
