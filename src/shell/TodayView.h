#pragma once

#include "AppTab.h"

#include <functional>
#include <optional>

#include <QPointer>
#include <QWidget>

class HomePage;
#include "MacOverlayHost.h"
class MacPageOverlayBridge;
class MacSidebar;
class MacTrafficLights;
class MacWindowMoveFill;
class PageWash;
class TodayViewModel;

// The main window's content: the page background, the sidebar and the page it selects (behind
// the read gate), the window buttons, and the overlays the shared state asks for.
class TodayView : public QWidget
{
    Q_OBJECT
public:
    explicit TodayView(TodayViewModel *model, QWidget *parent = nullptr);
    ~TodayView() override;

    TodayViewModel *model() const { return m_model; }
    MacSidebar *sidebar() const { return m_sidebar; }
    MacPageOverlayBridge *overlayBridge() const { return m_bridge; }
    QWidget *currentPage() const { return m_page; }
    HomePage *homePage() const;
    MacOverlayHost *taskDetailHost() const { return m_taskDetail; }
    MacOverlayHost *alertHost() const { return m_alert; }
    MacTrafficLights *trafficLights() const { return m_lights; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void render();
    void routePage();
    void renderOverlays();
    QWidget *makePage(AppTab tab);
    MacOverlayHost *makeSheetHost(const QString &title, std::optional<double> width,
                                  std::optional<double> height, std::function<void()> onClose);
    void layoutLayers();

    QPointer<TodayViewModel> m_model;
    MacPageOverlayBridge *m_bridge;
    MacWindowMoveFill *m_moveFill;
    PageWash *m_wash;
    QWidget *m_shell;
    MacSidebar *m_sidebar;
    QWidget *m_pageArea;
    QWidget *m_page = nullptr;
    std::optional<AppTab> m_pageTab;
    bool m_pageGated = false;
    MacTrafficLights *m_lights;
    QWidget *m_rim;
    QPointer<MacOverlayHost> m_createTask;
    QPointer<MacOverlayHost> m_taskDetail;
    QString m_taskDetailId;
    QPointer<MacOverlayHost> m_createProject;
    QPointer<MacOverlayHost> m_projectDetail;
    QString m_projectDetailId;
    QPointer<MacOverlayHost> m_alert;
};
