#include "TodayView.h"

#include "AppTabRawValue.h"
#include "ApplicationMenu.h"
#include "HomePage.h"
#include "KelvraFonts.h"
#include "KitEnvironment.h"
#include "Localizer.h"
#include "MacCompactActionButton.h"
#include "MacFormSheet.h"
#include "MacOverlayHost.h"
#include "MacPageOverlayBridge.h"
#include "MacSidebar.h"
#include "MacTrafficLights.h"
#include "MacWindowMoveFill.h"
#include "Motion.h"
#include "PageWash.h"
#include "Palette.h"
#include "ReadPermissionGate.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "TitleOnlyPage.h"
#include "TodayViewModel.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

// The glass rim along the window's rounded edge; takes no clicks.
class WindowRim : public QWidget
{
public:
    explicit WindowRim(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF rim = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(QBrush(Palette::glassRimGradient(rim)), 1));
        painter.drawRoundedRect(rim, 27.5, 27.5);
    }
};

// The alert "无法打开任务": its message and one button "知道了".
QWidget *makeAlert(const QString &message, std::function<void()> dismiss)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("notificationOpenAlert"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(28, 28, 28, 24);
    layout->setSpacing(12);
    auto *title = new QLabel(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无法打开任务"))), box);
    title->setFont(KelvraFonts::system(17, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    // The refusal texts and the store's messages are keys; a service text shows as it came.
    auto *text = new QLabel(Localizer::text(message), box);
    text->setObjectName(QStringLiteral("notificationOpenAlertMessage"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto *button = new MacCompactActionButton(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "知道了"))), box);
    button->setObjectName(QStringLiteral("notificationOpenAlertDismiss"));
    QObject::connect(button, &QAbstractButton::clicked, box, std::move(dismiss));
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return box;
}

// The owner removes a closed host: hidden at once, so it leaves the registry now.
void dismiss(MacOverlayHost *host)
{
    host->hide();
    host->deleteLater();
}

} // namespace

TodayView::TodayView(TodayViewModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_bridge(new MacPageOverlayBridge(this))
    , m_moveFill(new MacWindowMoveFill(this))
    , m_wash(new PageWash(PageWashKind::Notice, this))
    , m_shell(new QWidget(this))
    , m_sidebar(new MacSidebar(m_shell))
    , m_pageArea(new QWidget(m_shell))
    , m_lights(new MacTrafficLights(this))
    , m_rim(new WindowRim(this))
{
    setObjectName(QStringLiteral("todayView"));
    m_wash->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shell->setAttribute(Qt::WA_NoSystemBackground);
    auto *row = new QHBoxLayout(m_shell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_sidebar);
    row->addWidget(m_pageArea, 1);
    auto *pageLayout = new QVBoxLayout(m_pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // The pages and their overlays find the registry; the sidebar does not get it.
    KitEnvironment::setPageOverlayBridge(m_pageArea, m_bridge);
    KitEnvironment::setPageOverlayBridge(this, m_bridge);
    KitEnvironment::setPageOverlayBridge(m_sidebar, nullptr);

    // Presses on empty parts of the shell pass up to this view, which moves the window.

    connect(m_sidebar, &MacSidebar::selectRequested, model, &TodayViewModel::setTab);
    connect(model, &TodayViewModel::changed, this, &TodayView::render);
    render();
}

TodayView::~TodayView() = default;

HomePage *TodayView::homePage() const
{
    return qobject_cast<HomePage *>(m_page);
}

void TodayView::render()
{
    if (!m_model || !m_model->store())
        return;
    SessionStore *store = m_model->store();
    m_sidebar->setShowsNoticeDot(m_model->showsNoticeDot());
    m_sidebar->setShowsFinance(store->permissions().canSeeFinance());
    m_sidebar->setAllowedTabs(store->permissions().allowedTabs());
    m_sidebar->setSelection(m_model->tab());
    routePage();
    renderOverlays();
}

QWidget *TodayView::makePage(AppTab tab)
{
    if (!m_model->allowsTab(tab)) {
        auto *gate = new ReadPermissionGate(m_pageArea);
        connect(gate, &ReadPermissionGate::signOutRequested, m_model.data(),
                &TodayViewModel::signOut);
        return gate;
    }
    if (tab == AppTab::Home)
        return new HomePage(m_model, m_pageArea);
    auto *page = new TitleOnlyPage(AppTabRawValue::titleKey(tab), m_pageArea);
    page->setObjectName(QStringLiteral("page-") + AppTabRawValue::of(tab));
    return page;
}

void TodayView::routePage()
{
    const AppTab tab = m_model->tab();
    const bool gated = !m_model->allowsTab(tab);
    if (m_page && m_pageTab == tab && m_pageGated == gated)
        return;
    const bool animate = m_page && !gated && !Motion::reduceMotion();
    delete m_page;
    m_pageTab = tab;
    m_pageGated = gated;
    m_page = makePage(tab);
    m_pageArea->layout()->addWidget(m_page);
    m_page->show();
    if (!animate)
        return;
    // A new page fades in while sliding 8 points up into place.
    auto *effect = new QGraphicsOpacityEffect(m_page);
    m_page->setGraphicsEffect(effect);
    auto *group = new QParallelAnimationGroup(m_page);
    auto *fade = new QPropertyAnimation(effect, "opacity", group);
    fade->setDuration(320);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    group->addAnimation(fade);
    QPointer<QWidget> page = m_page;
    connect(group, &QParallelAnimationGroup::finished, m_page, [page] {
        if (page)
            page->setGraphicsEffect(nullptr);
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

MacOverlayHost *TodayView::makeSheetHost(const QString &title, std::optional<double> width,
                                         std::optional<double> height,
                                         std::function<void()> onClose)
{
    auto *sheet = new MacFormSheet(title);
    MacOverlayHost::Options options;
    options.panelWidth = width;
    options.panelHeight = height;
    auto *host = new MacOverlayHost(sheet, options, onClose, this);
    connect(sheet, &MacFormSheet::closeRequested, host, &MacOverlayHost::requestClose);
    host->show();
    host->raise();
    return host;
}

void TodayView::renderOverlays()
{
    QPointer<TodayViewModel> model = m_model;

    if (m_model->isCreatingTask() && !m_createTask) {
        m_createTask = makeSheetHost(
            Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "新建任务"))), 480,
            std::nullopt, [model] {
                if (model)
                    model->setCreatingTask(false);
            });
    } else if (!m_model->isCreatingTask() && m_createTask) {
        dismiss(m_createTask);
        m_createTask = nullptr;
    }

    const std::optional<TodayTask> &task = m_model->selectedTask();
    if (task && (!m_taskDetail || m_taskDetailId != task->id)) {
        if (m_taskDetail)
            dismiss(m_taskDetail);
        m_taskDetailId = task->id;
        m_taskDetail = makeSheetHost(task->displayTitle(), 480, std::nullopt, [model] {
            if (model)
                model->closeTaskDetail();
        });
        m_taskDetail->setObjectName(QStringLiteral("macTaskDetailHost"));
        KitEnvironment::setCloseTaskDetail(m_taskDetail->content(), [model] {
            if (model)
                model->closeTaskDetail();
        });
    } else if (!task && m_taskDetail) {
        dismiss(m_taskDetail);
        m_taskDetail = nullptr;
        m_taskDetailId.clear();
    }

    if (m_model->isCreatingProject() && !m_createProject) {
        m_createProject = makeSheetHost(
            Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "新建项目"))), 480, 640,
            [model] {
                if (model)
                    model->setCreatingProject(false);
            });
    } else if (!m_model->isCreatingProject() && m_createProject) {
        dismiss(m_createProject);
        m_createProject = nullptr;
    }

    const std::optional<AccountProject> &project = m_model->selectedProject();
    if (project && (!m_projectDetail || m_projectDetailId != project->id)) {
        if (m_projectDetail)
            dismiss(m_projectDetail);
        m_projectDetailId = project->id;
        m_projectDetail = makeSheetHost(project->name, std::nullopt, std::nullopt, [model] {
            if (model)
                model->setSelectedProject(std::nullopt);
        });
    } else if (!project && m_projectDetail) {
        dismiss(m_projectDetail);
        m_projectDetail = nullptr;
        m_projectDetailId.clear();
    }

    if (m_model->showsNotificationOpenError() && !m_alert) {
        const auto dismiss = [model] {
            if (model)
                model->dismissNotificationOpenError();
        };
        MacOverlayHost::Options options;
        options.panelWidth = 360;
        options.fitsContent = true;
        m_alert = new MacOverlayHost(makeAlert(m_model->notificationOpenError(), dismiss), options,
                                     dismiss, this);
        m_alert->setObjectName(QStringLiteral("notificationOpenAlertHost"));
        m_alert->show();
    } else if (!m_model->showsNotificationOpenError() && m_alert) {
        dismiss(m_alert);
        m_alert = nullptr;
    }

    // Later layers lie above earlier ones.
    for (MacOverlayHost *host : {m_createTask.data(), m_taskDetail.data(), m_createProject.data(),
                                 m_projectDetail.data(), m_alert.data()}) {
        if (host)
            host->raise();
    }
    m_rim->raise();
}

void TodayView::layoutLayers()
{
    const QRect bounds = rect();
    m_moveFill->setGeometry(bounds);
    m_wash->setGeometry(bounds);
    m_shell->setGeometry(bounds);
    m_lights->move(24 - 4, 18 - 4);
    m_lights->raise();
    m_rim->setGeometry(bounds);
    m_rim->raise();
}

void TodayView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void TodayView::mousePressEvent(QMouseEvent *event)
{
    if (!ApplicationMenu::startMove(this, event))
        QWidget::mousePressEvent(event);
}

void TodayView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!ApplicationMenu::popup(event))
        QWidget::contextMenuEvent(event);
}
