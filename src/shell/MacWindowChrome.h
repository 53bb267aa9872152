#pragma once

#include <QObject>
#include <QPointer>

class QPropertyAnimation;
class QWidget;

// Keeps the frameless main window in shape: the sign-in mode fixed at 860 by 680, the main mode
// at least 1280 by 840 (within the screen's available geometry) and resizable, kept on a
// screen; a change of mode animates the window's size around its centre in 0.32 s.
class MacWindowChrome : public QObject
{
    Q_OBJECT
public:
    static constexpr int modeChangeMilliseconds = 320;

    explicit MacWindowChrome(QWidget *window, QObject *parent = nullptr);

    QWidget *window() const { return m_window; }
    void setAuth(bool auth);
    void applyChrome();
    bool isAnimating() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void animateModeChange(bool auth);
    void finishModeChange();

    QPointer<QWidget> m_window;
    QPointer<QPropertyAnimation> m_animation;
    bool m_applying = false;
};
