#pragma once

#include <QPixmap>
#include <QWidget>

// The main window's reveal drawn over the live new side: a still of the leaving side fades out
// rising, and the whole veil fades so the new side shows through. The sides themselves carry
// no effect, so their own effects never nest inside one.
class RevealVeil : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress)
public:
    RevealVeil(const QPixmap &leaving, int rise, QWidget *parent);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_leaving;
    int m_rise;
    qreal m_progress = 0.0;
};
