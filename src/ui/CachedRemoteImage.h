#pragma once

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

// Shows a remote picture scaled to fill (cropped), or its placeholder until one is there.
// Loading starts when shown and when the address changes; a picture once shown stays.
class CachedRemoteImage : public QWidget
{
    Q_OBJECT
public:
    explicit CachedRemoteImage(QWidget *parent = nullptr);
    ~CachedRemoteImage() override;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);

    // Shown while there is no picture; owned by this widget. Null shows nothing.
    void setPlaceholder(QWidget *placeholder);
    QWidget *placeholder() const { return m_placeholder; }

    // Cut the picture to a circle.
    void setCircular(bool circular);

    const QImage &image() const { return m_image; }
    bool isLoading() const { return !m_fetch.isNull(); }

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void startLoad();
    void cancelLoad();
    void setImage(const QImage &image);

    QUrl m_url;
    QImage m_image;
    QWidget *m_placeholder = nullptr;
    QPointer<QObject> m_fetch;
    bool m_circular = false;
};
