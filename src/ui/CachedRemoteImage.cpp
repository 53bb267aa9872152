/*
 * Shows a picture from the shared cache or fetches it, but only while the widget is visible:
 * showing starts a load and hiding cancels it. Each picture, cached or fetched, goes through
 * setImage(), which hides the placeholder, repaints and emits the signal.
 */
#include "CachedRemoteImage.h"

#include "AvatarCache.h"
#include "KelvraAvatar.h"

#include <QPainter>

CachedRemoteImage::CachedRemoteImage(QWidget *parent)
    : QWidget(parent)
{ }

CachedRemoteImage::~CachedRemoteImage()
{
    cancelLoad();
}

void CachedRemoteImage::setUrl(const QUrl &url)
{
    // Compares the encoded form, which is also the cache's key.
    if (m_url.toString(QUrl::FullyEncoded) == url.toString(QUrl::FullyEncoded))
        return;
    m_url = url;
    // The old fetch must go first, or its picture could arrive for the new address. The old
    // picture stays until another comes.
    cancelLoad();
    if (isVisible())
        startLoad();
}

void CachedRemoteImage::setPlaceholder(QWidget *placeholder)
{
    if (m_placeholder == placeholder)
        return;
    delete m_placeholder;
    m_placeholder = placeholder;
    if (m_placeholder) {
        // setParent() hides a widget, so its visibility is set after this.
        m_placeholder->setParent(this);
        m_placeholder->setGeometry(rect());
        m_placeholder->setVisible(m_image.isNull());
    }
}

void CachedRemoteImage::setCircular(bool circular)
{
    if (m_circular == circular)
        return;
    m_circular = circular;
    update();
}

void CachedRemoteImage::startLoad()
{
    if (m_url.isEmpty())
        return;
    const QImage hit = AvatarCache::shared().cached(m_url);
    if (!hit.isNull()) {
        setImage(hit);
        return;
    }
    m_fetch
        = AvatarCache::shared().load(m_url, this, [this](const QImage &image) { setImage(image); });
}

void CachedRemoteImage::cancelLoad()
{
    // Deleting the fetch in flight cancels it.
    delete m_fetch.data();
    // A null m_fetch lets the next showEvent() load again.
    m_fetch.clear();
}

void CachedRemoteImage::setImage(const QImage &image)
{
    m_image = image;
    if (m_placeholder)
        m_placeholder->setVisible(false);
    update();
    emit imageChanged();
}

void CachedRemoteImage::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    KelvraAvatar::paintPicture(p, QRectF(rect()), m_image, m_circular);
}

void CachedRemoteImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_placeholder)
        m_placeholder->setGeometry(rect());
}

void CachedRemoteImage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Asks again even with a picture in place; a cache hit then emits imageChanged() once more.
    if (m_fetch.isNull())
        startLoad();
}

void CachedRemoteImage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    cancelLoad();
}
