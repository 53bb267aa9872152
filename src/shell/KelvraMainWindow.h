#pragma once

#include <QMainWindow>

// The program's one window: frameless with translucent corners, its content clipped to a
// 28-point rounded rectangle; the edges resize it through the window system in the main mode.
// Closing hides it; the program keeps running.
class KelvraMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int resizeMargin = 6;

    explicit KelvraMainWindow(QWidget *parent = nullptr);
    ~KelvraMainWindow() override;

    // The edges a point of the window lies on, for a resizable window.
    Qt::Edges edgesAt(const QPoint &position) const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isResizable() const;
};
