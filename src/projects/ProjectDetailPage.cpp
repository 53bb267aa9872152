/*
 * Lays out a project's detail in one of two forms and fills it from the model. The form is settled
 * at the first show: a panel if the surroundings offer a way to close an overlay, else a
 * stand-alone page whose header floats over the scrolling cards. `build` then creates the widgets,
 * and from there on each `changed` of the model runs `render`, which updates header, cards and
 * edit overlay. Scrolling takes the same path: the offset goes into the model and comes back as
 * the backdrop's opacity and the compact title.
 */
#include "ProjectDetailPage.h"

#include "CreateProjectModel.h"
#include "CreateProjectSheet.h"
#include "GlassCircleIcon.h"
#include "InkNameCapsule.h"
#include "KelvraFonts.h"
#include "KitEnvironment.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "MacOverlayHost.h"
#include "PageWash.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PressScaleButton.h"
#include "ProjectDetailCards.h"
#include "ProjectDetailCompactTitle.h"
#include "ProjectDetailFigures.h"
#include "ProjectDetailModel.h"
#include "SheetCircleButton.h"
#include "TaskScrollArea.h"
#include "TaskStatusCapsule.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int pageInset = KitMetrics::pageMargin;
constexpr int headerTop = 40;
constexpr int headerBottom = 16;
constexpr int contentBottom = 36;
constexpr int floatingTop = 12;
constexpr int washExtra = 64;
constexpr int editWidth = 480;
constexpr int editHeight = 640;
constexpr int glassSide = 48;

// The floating header's backdrop: a frosted white that fades out downwards, and a white wash
// over it; drawn at the opacity the scroll gives it, never taking clicks.
class HeaderBackdrop : public QWidget
{
public:
    explicit HeaderBackdrop(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setOpacity(double opacity)
    {
        // `render` calls this on each model change, so an equal value must not repaint. The shift
        // by 1 makes the comparison work at 0.
        if (qFuzzyCompare(1 + opacity, 1 + m_opacity))
            return;
        m_opacity = opacity;
        update();
    }
    double opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_opacity <= 0)
            return;
        QPainter p(this);
        p.setOpacity(m_opacity);
        QLinearGradient frost(0, 0, 0, height());
        const QColor base = Palette::withOpacity(Palette::surfaceWhite(), 0.7);
        // The frost stays at 0.7 down to 42% of the height, drops to 0.7 × 0.35 = 0.245 at 72% and
        // ends at nothing, so the cards pass under it without a hard edge.
        frost.setColorAt(0, base);
        frost.setColorAt(0.42, base);
        frost.setColorAt(0.72, Palette::withOpacity(Palette::surfaceWhite(), 0.7 * 0.35));
        frost.setColorAt(1, Qt::transparent);
        p.fillRect(rect(), frost);
        // Laid over the frost, it makes the top nearly solid: with 0.92 over 0.7, about 0.98 of
        // what lies beneath is covered at full opacity.
        QLinearGradient wash(0, 0, 0, height());
        wash.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.92f));
        wash.setColorAt(0.38, QColor::fromRgbF(1, 1, 1, 0.55f));
        wash.setColorAt(0.72, QColor::fromRgbF(1, 1, 1, 0.12f));
        wash.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
        p.fillRect(rect(), wash);
    }

private:
    double m_opacity = 0;
};

PressScaleButton *glassButton(const QString &symbol, const QString &label, QWidget *parent)
{
    auto *button = new PressScaleButton(PressScaleButton::Style::TaskButtonStyle,
                                        new GlassCircleIcon(symbol), parent);
    // The button shows only a symbol, so the label is what a screen reader gets.
    button->setAccessibleName(label);
    button->setFixedSize(glassSide, glassSide);
    return button;
}

} // namespace

ProjectDetailPage::ProjectDetailPage(ProjectDetailModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("projectDetailPage"));
    // A change may come before the first show, when no widgets exist yet; `render` returns early
    // until the layout is decided.
    connect(model, &ProjectDetailModel::changed, this, &ProjectDetailPage::render);
}

ProjectDetailPage::~ProjectDetailPage() = default;

MacOverlayHost *ProjectDetailPage::editOverlay() const
{
    return m_editHost.panel();
}

QList<QWidget *> ProjectDetailPage::cards() const
{
    QList<QWidget *> shown;
    for (QWidget *card : QList<QWidget *> {m_summary, m_info, m_videos, m_collections}) {
        // isHidden reads the card's own flag, whereas isVisible would also be false for each card
        // while the page itself is off screen.
        if (card && !card->isHidden())
            shown << card;
    }
    return shown;
}

void ProjectDetailPage::close()
{
    // Inside an overlay the surroundings do the closing and no signal goes out; `closeRequested`
    // is for the stand-alone page.
    if (const auto closeOverlay = KitEnvironment::closeOverlay(this)) {
        closeOverlay();
        return;
    }
    emit closeRequested();
}

void ProjectDetailPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The environment is looked up through this widget, so the choice waits until the page is
    // shown in its place. The test also keeps a later show from building a second time.
    if (m_layout == Layout::Undecided)
        build(KitEnvironment::closeOverlay(this) ? Layout::Panel : Layout::Standalone);
}

QWidget *ProjectDetailPage::buildSections(QWidget *parent)
{
    m_sections = new QWidget(parent);
    m_sections->setObjectName(QStringLiteral("projectDetailSections"));
    m_sectionsLayout = new QVBoxLayout(m_sections);
    m_sectionsLayout->setSpacing(KitMetrics::blockSpacing);
    m_summary = new ProjectSummaryCard(m_model, m_sections);
    m_info = new ProjectInfoCard(m_model, m_sections);
    m_videos = new PublishedVideosCard(m_model, m_sections);
    m_collections = new ProjectCollectionsCard(m_model, m_sections);
    // This order is the order on the page, top to bottom, and `cards` lists the same one.
    for (QWidget *card : QList<QWidget *> {m_summary, m_info, m_videos, m_collections})
        m_sectionsLayout->addWidget(card);
    // Takes the spare height, so that few or short cards stay at the top instead of spreading out.
    m_sectionsLayout->addStretch(1);
    return m_sections;
}

QWidget *ProjectDetailPage::buildPanelHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("projectDetailHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(pageInset, headerTop, pageInset, headerBottom);
    row->setSpacing(KitMetrics::controlSpacing);
    // The capsules and the chip start empty; `render` fills them at the end of `build`.
    m_level = new InkNameCapsule(QString(), std::nullopt, header);
    row->addWidget(m_level);
    m_producer
        = new PersonNameChip(QString(), std::nullopt, QString(), QString(), std::nullopt, header);
    row->addWidget(m_producer);
    m_status = new TaskStatusCapsule(QString(), QColor(), true, std::nullopt, header);
    row->addWidget(m_status);
    row->addStretch(1);
    row->addSpacing(KitMetrics::controlSpacing);
    auto *edit = new SheetCircleButton(QStringLiteral("pencil"),
                                       kitText(QT_TRANSLATE_NOOP("Kelvra", "编辑项目")), header);
    edit->setObjectName(QStringLiteral("projectDetailEdit"));
    // Only sets the flag. The overlay opens from `render`, which runs on the `changed` that
    // follows.
    connect(edit, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->setEditing(true);
    });
    m_edit = edit;
    row->addWidget(edit);
    auto *close = new SheetCircleButton(
        QStringLiteral("xmark"), kitText(QT_TRANSLATE_NOOP("Kelvra", "关闭项目详情")), header);
    close->setObjectName(QStringLiteral("projectDetailClose"));
    connect(close, &QAbstractButton::clicked, this, &ProjectDetailPage::close);
    row->addWidget(close);
    return header;
}

// Makes the same level, status and edit members as the panel's header, so `render` can treat both
// alike. It has no producer chip, which is why `render` tests `m_producer` first.
QWidget *ProjectDetailPage::buildFloatingHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("projectDetailFloatingHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(pageInset, floatingTop, pageInset, headerBottom);
    row->setSpacing(KitMetrics::controlSpacing);
    auto *back = glassButton(QStringLiteral("chevron.left"),
                             kitText(QT_TRANSLATE_NOOP("Kelvra", "返回项目")), header);
    back->setObjectName(QStringLiteral("projectDetailBack"));
    connect(back, &QAbstractButton::clicked, this, &ProjectDetailPage::close);
    row->addWidget(back);
    row->addStretch(1);
    row->addSpacing(KitMetrics::controlSpacing);
    // Sits after the stretch and starts hidden, so it takes no room in the row until the scroll
    // brings it in.
    m_compactTitle = new ProjectDetailCompactTitle(header);
    row->addWidget(m_compactTitle);
    m_level = new InkNameCapsule(QString(), std::nullopt, header);
    row->addWidget(m_level);
    m_status = new TaskStatusCapsule(QString(), QColor(), true, std::nullopt, header);
    row->addWidget(m_status);
    auto *edit = glassButton(QStringLiteral("pencil"),
                             kitText(QT_TRANSLATE_NOOP("Kelvra", "编辑项目")), header);
    edit->setObjectName(QStringLiteral("projectDetailEdit"));
    connect(edit, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->setEditing(true);
    });
    m_edit = edit;
    row->addWidget(edit);
    // No layout holds this header, so nothing resizes it when a text or a child's visibility
    // changes. The filter catches the layout request that follows and places it again.
    header->installEventFilter(this);
    return header;
}

void ProjectDetailPage::build(Layout layout)
{
    // Set before anything else, as `render` and `placeFloating` return early while the layout is
    // undecided.
    m_layout = layout;
    m_scroll = TaskScrollArea::create(this);
    m_scroll->setObjectName(QStringLiteral("projectDetailScroll"));
    // QScrollArea::setWidget switches autoFillBackground on for its widget, so the call that
    // switches it off must come after this one.
    m_scroll->setWidget(buildSections(m_scroll));
    // The area fills what it holds; the panel or the page's wash shows through instead.
    m_sections->setAutoFillBackground(false);
    if (layout == Layout::Panel) {
        KitEnvironment::setChipSurface(this, ChipSurface::Light);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_header = buildPanelHeader(this);
        column->addWidget(m_header);
        // The header has its own place in the column here, so the cards need no top margin; in the
        // stand-alone form `placeFloating` sets one that clears the floating header.
        m_sectionsLayout->setContentsMargins(pageInset, 0, pageInset, contentBottom);
        column->addWidget(m_scroll, 1);
    } else {
        // Stand-alone children are stacked from back to front: page wash, scroll area, backdrop,
        // header. No layout manages them.
        m_pageWash = new PageWash(PageWashKind::Projects, this);
        m_pageWash->lower();
        m_scroll->raise();
        m_wash = new HeaderBackdrop(this);
        m_header = buildFloatingHeader(this);
        // The header is not touched from here; the model clamps the offset and its `changed`
        // brings `render` round.
        connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            if (m_model)
                m_model->applyScrollOffset(value);
        });
    }
    // Comes before the placement, because the header's size hint depends on the texts and on which
    // of its children are shown.
    render();
    placeFloating();
    // Children added to a widget that is already visible stay hidden until they are shown, and
    // this runs inside the show event. Only direct children are taken, so cards and buttons that
    // `render` has just hidden stay hidden.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->show();
}

void ProjectDetailPage::placeFloating()
{
    // The panel's layout places its own children, and the wash and backdrop used below do not
    // exist there.
    if (m_layout != Layout::Standalone || !m_model)
        return;
    m_pageWash->setGeometry(rect());
    m_scroll->setGeometry(rect());
    const int headerHeight = m_header->sizeHint().height();
    m_header->setGeometry(0, 0, width(), headerHeight);
    // A new height emits `changed`, so `render` may run in the middle of this method.
    m_model->setHeaderHeight(headerHeight);
    m_wash->setGeometry(0, 0, width(), int(m_model->headerHeight()) + washExtra);
    // With the 48-point buttons as the tallest items the header is 12 + 48 + 16 = 76 high: the
    // cards then start at 92 and the backdrop reaches down to 140, past the header's lower edge.
    m_sectionsLayout->setContentsMargins(pageInset, int(m_model->headerHeight()) + 16, pageInset,
                                         contentBottom);
    // The header is raised last; the other way round the backdrop would cover its buttons.
    m_wash->raise();
    m_header->raise();
}

void ProjectDetailPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFloating();
}

bool ProjectDetailPage::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the request without consuming it, so the header's own layout still gets the event.
    if (watched == m_header && event->type() == QEvent::LayoutRequest)
        placeFloating();
    return QWidget::eventFilter(watched, event);
}

void ProjectDetailPage::render()
{
    if (!m_model || m_layout == Layout::Undecided)
        return;
    const AccountProject &project = m_model->project();
    m_level->setText(ProjectDetailFigures::levelCaption(project));
    m_status->setText(project.cycleHealthLabel(m_model->clock()));
    m_status->setColor(project.cycleHealthColor(m_model->clock()));
    if (m_producer) {
        m_producer->setPerson(project.producer, project.producerAvatarUrl,
                              project.producerAvatarColor, project.producerId.value_or(QString()));
        // Without a name the chip would be an empty shape in the row, so it goes.
        m_producer->setVisible(!project.producer.isEmpty());
    }
    m_edit->setVisible(m_model->canEdit());
    if (m_layout == Layout::Standalone) {
        // The cast holds because `build` puts a HeaderBackdrop into `m_wash`, and does so in this
        // layout, which the test above has made sure of.
        static_cast<HeaderBackdrop *>(m_wash)->setOpacity(m_model->washOpacity());
        m_compactTitle->setText(project.name);
        m_compactTitle->setShown(m_model->showsCompactTitle());
    }

    m_summary->refresh();
    // Visibility is settled anew each time, since the kind of project and the rights can change
    // with the store. A hidden card is not refreshed; it catches up in the same pass that shows it
    // again.
    m_info->setVisible(m_model->showsInfoCard());
    if (m_model->showsInfoCard())
        m_info->refresh();
    m_videos->refresh();
    m_collections->setVisible(m_model->showsCollections());
    if (m_model->showsCollections())
        m_collections->refresh();

    // Runs on each render with the current flag, so opening and closing both follow from the
    // model's state. The factory passed along builds the sheet on the project as it stands at that
    // moment.
    m_editHost.sync(m_model->isEditing(), [this] {
        auto *sheet = new CreateProjectSheet(m_model->makeEditModel(nullptr));
        // The sheet needs its model at construction, so the model is made without a parent and
        // handed over afterwards; it is then deleted together with the sheet.
        sheet->model()->setParent(sheet);
        MacOverlayHost::Options options;
        options.panelWidth = editWidth;
        options.panelHeight = editHeight;
        auto *host = new MacOverlayHost(
            sheet, options,
            [model = m_model] {
                // Dismissing the panel only clears the flag; the `changed` this causes runs
                // `render`, which passes the new flag to `sync`.
                if (model)
                    model->setEditing(false);
            },
            this);
        host->setObjectName(QStringLiteral("projectEditPanel"));
        // A save closes the overlay; the store holds the saved project already.
        connect(sheet->model(), &CreateProjectModel::closeRequested, m_model,
                &ProjectDetailModel::projectSaved);
        return host;
    });
}
