#pragma once

#include <QWidget>

// A panel inside the window over a dimmed backdrop, sized as the kit's overlay panel: `width`
// wide at most, as high as its content, 56 points from every edge, centred. The backdrop takes
// every click beside the panel and does nothing with it; Escape asks to close.
class AuthOverlayPanel : public QWidget
{
    Q_OBJECT

public:
    AuthOverlayPanel(QWidget *content, int panelWidth, QWidget *host);

    QWidget *content() const { return m_content; }
    QRect panelRect() const;

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_content;
    int m_panelWidth;
};
