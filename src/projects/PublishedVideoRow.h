#pragma once

#include "PublishedVideo.h"

#include <QWidget>

class Clock;
class MacPublishedVideoThumbnail;
class QLabel;
class QPushButton;

// One published video: its cover, caption and meta line, the gift toggle when offered, and
// its status chip.
class PublishedVideoRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 56;

    PublishedVideoRow(const Clock &clock, QWidget *parent = nullptr);

    const PublishedVideo &video() const { return m_video; }
    void setVideo(const PublishedVideo &video, bool canMarkGift);
    MacPublishedVideoThumbnail *cover() const { return m_cover; }
    QPushButton *giftToggle() const { return m_gift; }
    QString metaLine() const;
    QString statusWord() const;

signals:
    // The new gift mark the member asked for.
    void giftRequested(bool gift);

private:
    const Clock &m_clock;
    PublishedVideo m_video;
    MacPublishedVideoThumbnail *m_cover;
    QLabel *m_caption;
    QLabel *m_meta;
    QPushButton *m_gift;
    QLabel *m_status;
};
