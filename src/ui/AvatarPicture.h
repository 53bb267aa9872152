#pragma once

#include "KelvraAvatar.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

class QPainter;

// A round avatar drawn by the view that shows it rather than by a widget of its own: the
// inline picture of the address, else the remote picture once loaded, else the initial on
// `fallback`. Loading a remote picture tells the view to repaint; a picture once loaded stays.
class AvatarPicture
{
public:
    AvatarPicture(const std::optional<QString> &url, const QString &initial,
                  const QColor &fallback);
    ~AvatarPicture();
    AvatarPicture(const AvatarPicture &) = delete;
    AvatarPicture &operator=(const AvatarPicture &) = delete;

    // Starts loading the remote picture unless it is there or on its way; `arrived` runs
    // when it comes, while `context` lives. A cached picture is taken at once.
    void load(QObject *context, const std::function<void()> &arrived);
    // Drops the load in flight, as a hidden view does.
    void cancel();

    void paint(QPainter &painter, const QRectF &frame) const;

    KelvraAvatar::Content content() const;
    std::optional<QUrl> remoteUrl() const { return m_remote; }
    bool isLoading() const { return !m_fetch.isNull(); }

private:
    QString m_initial;
    QColor m_fallback;
    QImage m_inline;
    std::optional<QUrl> m_remote;
    QImage m_picture;
    QPointer<QObject> m_fetch;
};
