#pragma once

#include "SheetFocus.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class MacOverlayHoleReporter;
class OverlayPanelSurface;
class MacPageOverlayBridge;

// An in-window sheet: a panel centred over a dimmed window. The host fills the area its
// parent gives it; when that area is the whole window it draws the dim itself, otherwise the
// shared window dimmer dims the window around the panel. Only the content's own close action
// closes it: no key and no click outside the panel does. It is modal for the keyboard too: the
// focus moves into it, Tab stays among its controls and the focus goes back when it goes.
class MacOverlayHost : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        std::optional<double> panelWidth;
        std::optional<double> panelHeight;
        bool fitsContent = false;
        std::function<bool()> canClose; // always true when empty
    };

    MacOverlayHost(QWidget *content, Options options, std::function<void()> onClose,
                   QWidget *parent = nullptr);
    ~MacOverlayHost() override;

    // The panel for a host of size S: at most the wanted size (640 by 680 by default), keeping
    // 56 points from every edge, but never below 360 by 320.
    static QSizeF panelSize(const QSizeF &hostSize, std::optional<double> panelWidth,
                            std::optional<double> panelHeight);
    // Whether a host rectangle covers the window rectangle within 12 points.
    static bool coversWindow(const QRectF &windowRect, const QRectF &hostRect);

    QUuid overlayID() const { return m_overlayID; }
    QWidget *content() const { return m_content; }
    OverlayPanelSurface *panel() const { return m_panel; }
    bool coversWindow() const;
    // Asks the close test, then retires the hole and calls onClose.
    void requestClose();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void layoutPanel();
    void leave();
    bool m_relayoutQueued = false;

    QUuid m_overlayID;
    Options m_options;
    std::function<void()> m_onClose;
    QPointer<QWidget> m_content;
    OverlayPanelSurface *m_panel;
    MacOverlayHoleReporter *m_reporter = nullptr;
    QPointer<MacPageOverlayBridge> m_bridge;
    SheetFocus m_focus;
};
