#pragma once

#include "KelvraVideoRecord.h"

#include <QWidget>

class PublishCover;

// The content of one publish record row: the selection mark in select mode, the cover, the
// caption, link and date line, and the counted-or-gift tag when the gift field shows.
class PublishRecordRow : public QWidget
{
    Q_OBJECT
public:
    explicit PublishRecordRow(QWidget *parent = nullptr);

    const KelvraVideoRecord &record() const { return m_record; }
    void setRecord(const KelvraVideoRecord &record, const QString &dateLine, bool showsGift);
    void setSelection(bool selecting, bool selected);
    PublishCover *cover() const { return m_cover; }
    const QString &dateLine() const { return m_dateLine; }
    bool showsGift() const { return m_showsGift; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCover();

    KelvraVideoRecord m_record;
    QString m_dateLine;
    bool m_showsGift = false;
    bool m_selecting = false;
    bool m_selected = false;
    PublishCover *m_cover;
};
