#pragma once

#include <QWidget>

// A panel inside the window over a dimmed backdrop: `width` wide, as high as its content (at
// most the window less a margin), centred; Escape and a click on the backdrop ask to close.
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
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_content;
    int m_panelWidth;
};
