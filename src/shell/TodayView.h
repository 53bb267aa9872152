#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class MacOverlayHost;
class MacPageOverlayBridge;
class MacSidebar;
class ApplicationMenuButton;
class MacTrafficLights;
class MacWindowMoveFill;
class PageRegistry;
class PageStack;
class PageWash;
class ReadPermissionGate;
class SheetReconciler;
class MainWindowModel;

// The main window's content: the page background, the sidebar and the page it selects (behind
// the read gate), the window buttons, and the sheets of the model's sheet stack. Pages and
// sheets come from a registry; this view knows none of them.
class TodayView : public QWidget
{
    Q_OBJECT
public:
    // With the model's pages and sheets.
    explicit TodayView(MainWindowModel *model, QWidget *parent = nullptr);
    ~TodayView() override;

    MainWindowModel *model() const { return m_model; }
    MacSidebar *sidebar() const { return m_sidebar; }
    MacPageOverlayBridge *overlayBridge() const { return m_bridge; }
    PageStack *pages() const { return m_pages; }
    // The page shown, or the read gate.
    QWidget *currentPage() const;
    // The host of the sheet of that kind, null when none shows.
    MacOverlayHost *sheetHost(const QString &kind) const;
    MacOverlayHost *taskDetailHost() const;
    MacOverlayHost *alertHost() const;
    MacTrafficLights *trafficLights() const { return m_lights; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void render();
    void routePage();
    ReadPermissionGate *gate();
    void layoutLayers();

    QPointer<MainWindowModel> m_model;
    MacPageOverlayBridge *m_bridge;
    MacWindowMoveFill *m_moveFill;
    PageWash *m_wash;
    QWidget *m_shell;
    MacSidebar *m_sidebar;
    QWidget *m_pageArea;
    PageStack *m_pages;
    ReadPermissionGate *m_gate = nullptr;
    MacTrafficLights *m_lights;
    ApplicationMenuButton *m_menuButton;
    QWidget *m_rim;
    std::unique_ptr<SheetReconciler> m_sheets;
};
