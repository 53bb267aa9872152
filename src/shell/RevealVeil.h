#pragma once

#include <QPixmap>
#include <QWidget>

// The main window's reveal, drawn whole by the veil over the new side: a still of the leaving
// side fades out rising while the new side fades in. The new side is pictured once, when the
// veil first paints (its layout done by then), with whatever else lies under the veil; the veil
// paints every pixel, so Qt does not paint the new side again for each frame. What the new side
// changes meanwhile shows when the veil goes. The sides themselves carry no effect, so their own
// effects never nest inside one.
class RevealVeil : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress)
public:
    RevealVeil(const QPixmap &leaving, int rise, QWidget *parent);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    // Whether the new side is pictured now.
    bool holdsArriving() const { return !m_arriving.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Pictures what lies under the veil: its visible siblings below it, as they paint.
    void takeArriving();
    void takeLeavingOver();

    QPixmap m_leaving;
    QPixmap m_arriving;
    // The leaving still over the background, and the background below it for the rise.
    QPixmap m_leavingOver;
    int m_rise;
    qreal m_progress = 0.0;
};
