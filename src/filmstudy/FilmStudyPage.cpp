/*
 * Builds the film-study page once in the constructor and afterwards only brings its widgets in
 * line with the model. Input goes from the widgets to the model, its filters or its loader, and
 * the model's changed signal leads back to render(), which copies the state into the toolbar, the
 * hint bar and the panes. The detail form and the creation overlay are the parts that render()
 * builds and tears down, each when its form model changes. Show and hide events tell the model
 * when to start and stop its loading.
 */
#include "FilmStudyPage.h"

#include "ArchiveRangeCalendar.h"
#include "CapsuleSurface.h"
#include "EmptyValueMark.h"
#include "FieldColors.h"
#include "FilmStudyDeletionFlow.h"
#include "FilmStudyFilters.h"
#include "FilmStudyForm.h"
#include "FilmStudyFormModel.h"
#include "FilmStudyListColumn.h"
#include "FilmStudyLoadFlow.h"
#include "FilmStudyPageModel.h"
#include "FilmStudyWorkspace.h"
#include "GlassCardSurface.h"
#include "GlassCircleIcon.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "MacOverlayHost.h"
#include "MacPageTitle.h"
#include "Palette.h"
#include "PlainSymbolButton.h"
#include "PlainTextButton.h"
#include "PressScaleButton.h"
#include "ShownRender.h"
#include "Symbols.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int pageInset = KitMetrics::pageMargin;
// The toolbar, the search capsule and the round buttons share this height, so they line up in one
// row.
constexpr int rowHeight = 48;
constexpr int searchWidth = 320;

// Makes a square icon button whose label serves as both accessible name and tooltip. The icon goes
// back through the out parameter, because the caller may need to change its symbol later.
PressScaleButton *roundButton(const QString &symbol, const char *label, const QString &name,
                              GlassCircleIcon **icon, QWidget *parent)
{
    *icon = new GlassCircleIcon(symbol);
    auto *button = new PressScaleButton(PressScaleButton::Style::TaskButtonStyle, *icon, parent);
    button->setObjectName(name);
    button->setAccessibleName(kitText(label));
    button->setToolTip(kitText(label));
    button->setFixedSize(rowHeight, rowHeight);
    return button;
}

// One ink at 58 percent opacity, shared by the magnifier, the search field's second colour and the
// clear symbol.
QColor searchInk()
{
    return Palette::withOpacity(Palette::inkColor(), 0.58);
}

} // namespace

// The toolbar, the hint bar and both panes must exist before the render() call at the end, since
// that function uses their pointers without testing them.
FilmStudyPage::FilmStudyPage(FilmStudyPageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("page-filmStudies"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(pageInset, 0, pageInset, 0);
    layout->setSpacing(0);
    layout->addWidget(new MacPageTitle(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "拉片")), this));

    auto *body = new QVBoxLayout;
    body->setSpacing(16);
    body->setContentsMargins(0, 0, 0, 40);
    body->addWidget(buildToolbar());

    // The bar is built once and stays in the layout; render() shows it only while there is a
    // message.
    m_hintBar = new QWidget(this);
    auto *hintRow = new QHBoxLayout(m_hintBar);
    hintRow->setContentsMargins(28, 12, 28, 0);
    hintRow->setSpacing(8);
    m_hint = KelvraFeedback::failureLine(QStringLiteral("filmStudyPageHint"), m_hintBar);
    m_retry = new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "重试")), m_hintBar);
    m_retry->setObjectName(QStringLiteral("filmStudyRetry"));
    m_retry->setTextFont(KelvraFonts::system(13, QFont::Medium));
    connect(m_retry, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->loader().retry();
    });
    hintRow->addWidget(m_hint);
    hintRow->addWidget(m_retry);
    hintRow->addStretch(1);
    body->addWidget(m_hintBar);

    // The stretch factors split the width 380 to 1000, within the list's limits of 320 and 440. If
    // the panes share 1380 pixels, the list gets 380. If they share 2000, its part would be about
    // 551, so it stops at 440 and the detail pane takes the other 1560.
    auto *panes = new QHBoxLayout;
    panes->setSpacing(KitMetrics::tileSpacing);
    m_listPane = new GlassCardSurface(this);
    m_listPane->setMinimumWidth(320);
    m_listPane->setMaximumWidth(440);
    auto *listLayout = new QVBoxLayout(m_listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_list = new FilmStudyListColumn(model, m_listPane);
    listLayout->addWidget(m_list);
    m_detailPane = new GlassCardSurface(this);
    m_detailPane->setObjectName(QStringLiteral("filmStudyDetailPane"));
    m_detailStack = new QStackedLayout(m_detailPane);
    // This mark stays in the stack for the page's whole life, so there is something to show
    // whenever no form exists.
    m_detailEmpty = new EmptyValueMark(QStringLiteral("无"), 280, m_detailPane);
    m_detailEmpty->setObjectName(QStringLiteral("filmStudyDetailEmpty"));
    m_detailStack->addWidget(m_detailEmpty);
    panes->addWidget(m_listPane, 380);
    panes->addWidget(m_detailPane, 1000);
    body->addLayout(panes, 1);
    layout->addLayout(body, 1);

    // Changes made while another page shows are rendered when this one shows again.
    auto *shown = new ShownRender(this, [this] { render(); });
    connect(model, &FilmStudyPageModel::changed, shown, &ShownRender::request);
    // Without this, keys would still go to the search field while the creation panel covers the
    // page.
    connect(model, &FilmStudyPageModel::creationStarted, this, [this] {
        if (m_search && m_search->hasFocus())
            m_search->clearFocus();
    });
    // The first render is called directly, so the widgets match the model before any change is
    // signalled.
    render();
}

// Creates the search field, the clear button and the three round buttons that render() relies on.
// The handlers test m_model, since the page can outlive its model.
QWidget *FilmStudyPage::buildToolbar()
{
    auto *toolbar = new QWidget(this);
    toolbar->setFixedHeight(rowHeight);
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto *capsule = new CapsuleSurface(toolbar);
    capsule->setFixedSize(searchWidth, rowHeight);
    auto *field = new QHBoxLayout(capsule);
    field->setContentsMargins(14, 0, 14, 0);
    field->setSpacing(8);
    auto *glass = new QLabel(capsule);
    glass->setPixmap(Symbols::pixmap(QStringLiteral("magnifyingglass"), 16, searchInk(),
                                     devicePixelRatioF(), 1.25));
    field->addWidget(glass);
    m_search = new QLineEdit(capsule);
    m_search->setObjectName(QStringLiteral("filmStudySearchField"));
    m_search->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "搜索拉片")));
    m_search->setPlaceholderText(kitText(QT_TRANSLATE_NOOP("Kelvra", "搜索拉片")));
    m_search->setFrame(false);
    m_search->setFont(KelvraFonts::system(14, QFont::Medium));
    FieldColors::apply(m_search, Palette::inkColor(), searchInk());
    // textEdited fires for typing but not for setText(), so the text that render() writes into the
    // field does not come back to the model as a new query.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_model)
            m_model->filters().setQuery(text);
    });
    // Return only gives up the keyboard.
    connect(m_search, &QLineEdit::returnPressed, m_search, [this] { m_search->clearFocus(); });
    field->addWidget(m_search, 1);
    m_clear
        = new PlainSymbolButton(QStringLiteral("xmark.circle.fill"), 17, QSize(30, 30), capsule);
    m_clear->setObjectName(QStringLiteral("filmStudyClearSearch"));
    m_clear->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "清除搜索")));
    m_clear->setSymbolColor(searchInk());
    // The field is not emptied here. The model's query is the source, and render() copies it back
    // into the field.
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        m_search->clearFocus();
        if (m_model)
            m_model->filters().clearSearch();
    });
    field->addWidget(m_clear);
    row->addWidget(capsule);
    row->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // The plus symbol stays the same, so its icon is not kept in a member. The two filter icons
    // are kept because render() swaps their symbols.
    GlassCircleIcon *plus = nullptr;
    m_create = roundButton(QStringLiteral("plus"), QT_TRANSLATE_NOOP("Kelvra", "添加拉片"),
                           QStringLiteral("filmStudyCreate"), &plus, toolbar);
    connect(m_create, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->startCreating();
    });
    m_filter = roundButton(QStringLiteral("line.3.horizontal.decrease"),
                           QT_TRANSLATE_NOOP("Kelvra", "筛选拉片"),
                           QStringLiteral("filmStudyFilter"), &m_filterIcon, toolbar);
    connect(m_filter, &QAbstractButton::clicked, this, &FilmStudyPage::openCreatorFilter);
    m_dateFilter = roundButton(QStringLiteral("calendar"), QT_TRANSLATE_NOOP("Kelvra", "日历视图"),
                               QStringLiteral("filmStudyDateFilter"), &m_dateIcon, toolbar);
    connect(m_dateFilter, &QAbstractButton::clicked, this, &FilmStudyPage::openDateFilter);
    buttons->addWidget(m_create);
    buttons->addWidget(m_filter);
    buttons->addWidget(m_dateFilter);
    row->addLayout(buttons);
    return toolbar;
}

// Builds the content of the creator popover without a parent; openCreatorFilter() hands it to the
// popover. The model is used unchecked, so the caller must have tested it. An account without
// super admin rights gets one line of text instead of choices.
QWidget *FilmStudyPage::creatorPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("filmStudyCreatorPanel"));
    panel->setFixedWidth(240);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto *title = new QLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "创建人")), panel);
    title->setFont(KelvraFonts::system(17, QFont::DemiBold));
    column->addWidget(title);
    if (!m_model->isSuperAdmin()) {
        auto *mine = new QLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "仅显示我的拉片")), panel);
        mine->setFont(KelvraFonts::system(15));
        column->addWidget(mine);
        return panel;
    }
    auto *scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(300);
    scroll->viewport()->setAutoFillBackground(false);
    auto *choices = new QWidget;
    auto *list = new QVBoxLayout(choices);
    list->setContentsMargins(0, 0, 0, 0);
    auto *group = new QButtonGroup(choices);
    // The lambda captures locals by reference and runs only inside this function. The click
    // handler inside it lives longer, so it holds its own copy of the id.
    const auto addChoice = [&](const QString &text, const QString &id) {
        auto *option = new QRadioButton(text, choices);
        option->setObjectName(QStringLiteral("filmStudyCreator-") + id);
        option->setChecked(m_model->filters().creatorId() == id);
        group->addButton(option);
        list->addWidget(option);
        // clicked is used rather than toggled, so the setChecked() call above does not set the
        // filter. It also fires for the choice that is already on, so picking it again still
        // closes the popover.
        connect(option, &QRadioButton::clicked, this, [this, id] {
            if (!m_model)
                return;
            m_model->filters().setCreatorId(id);
            // Picking a creator closes the popover.
            if (m_popover)
                m_popover->close();
        });
    };
    // The empty id stands for no creator filter; render() tests for the same empty value when it
    // chooses the icon.
    addChoice(kitText(QT_TRANSLATE_NOOP("Kelvra", "全部成员")), QString());
    for (const FilmStudyRecord &record : m_model->creatorChoices())
        addChoice(record.creatorName, record.creatorId);
    scroll->setWidget(choices);
    // QScrollArea::setWidget() turns the widget's background filling on, so it has to be switched
    // off after that call, not before.
    choices->setAutoFillBackground(false);
    column->addWidget(scroll);
    return panel;
}

// The panel is built anew for each opening, so its choices and its checked entry come from the
// current rows and filter. Both filter popovers share m_popover, so opening one closes the other.
void FilmStudyPage::openCreatorFilter()
{
    if (!m_model)
        return;
    if (m_popover)
        m_popover->close();
    m_popover = new KelvraAnchoredPopover(creatorPanel(), this);
    m_popover->setObjectName(QStringLiteral("filmStudyCreatorPopover"));
    // Closing deletes the popover through the event loop, so a radio button inside it can close it
    // from its own click handler. The guarded pointer turns null once it is gone.
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover->popup(m_filter, KelvraAnchoredPopover::ArrowEdge::Top);
}

void FilmStudyPage::openDateFilter()
{
    if (!m_model)
        return;
    if (m_popover)
        m_popover->close();
    // This call comes before dateMonth() and dateSpan() are read, so the calendar starts from the
    // state it leaves behind.
    m_model->filters().openDateFilter();
    auto *calendar = new ArchiveRangeCalendar(m_model->clock());
    calendar->setObjectName(QStringLiteral("filmStudyDateCalendar"));
    calendar->setShowsDateWheels(false);
    calendar->setCalendarLocale(KitLocale::current());
    // The labels run from Monday to Sunday.
    calendar->setWeekdays({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                           QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                           QStringLiteral("日")});
    // Month and span are set before the signals are connected, so these starting values are not
    // sent back to the filters as a choice of the user.
    calendar->setMonth(m_model->filters().dateMonth());
    calendar->setSpan(m_model->filters().dateSpan());
    connect(calendar, &ArchiveRangeCalendar::spanChanged, this,
            [this](const ArchiveDateSpan &span) {
                if (m_model)
                    m_model->filters().setDateSpan(span);
            });
    connect(calendar, &ArchiveRangeCalendar::monthChanged, this, [this](const QDateTime &month) {
        if (m_model)
            m_model->filters().setDateMonth(month);
    });
    m_popover = new KelvraAnchoredPopover(calendar, this);
    m_popover->setObjectName(QStringLiteral("filmStudyDatePopover"));
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover->popup(m_dateFilter, KelvraAnchoredPopover::ArrowEdge::Top);
}

// Copies the whole model state into the widgets and may run any number of times. The steps that
// would disturb the user, such as replacing text or rebuilding a form, first test whether
// something differs.
void FilmStudyPage::render()
{
    if (!m_model)
        return;
    const bool toolbar = m_model->toolbarEnabled();
    // setText() moves the cursor to the end, so it runs only when the texts differ, for instance
    // after the filters were cleared. During typing both are equal and the cursor stays where it
    // is.
    if (m_search->text() != m_model->filters().query())
        m_search->setText(m_model->filters().query());
    m_clear->setVisible(!m_model->filters().query().isEmpty());
    m_create->setVisible(m_model->canCreate());
    for (QWidget *button : {static_cast<QWidget *>(m_create), static_cast<QWidget *>(m_filter),
                            static_cast<QWidget *>(m_dateFilter)})
        button->setEnabled(toolbar);
    m_search->setEnabled(toolbar);
    // Each filter in force shows its own mark.
    m_filterIcon->setSystemName(m_model->filters().creatorId().isEmpty()
                                    ? QStringLiteral("line.3.horizontal.decrease")
                                    : QStringLiteral("line.3.horizontal.decrease.circle.fill"));
    m_dateIcon->setSystemName(m_model->filters().dateSpan().isEmpty()
                                  ? QStringLiteral("calendar")
                                  : QStringLiteral("calendar.badge.checkmark"));

    // The message can come from a load or from a deletion. The retry button starts a visible load
    // in both cases, and that load clears the deletion's message as well.
    const QString hint = m_model->visibleHint();
    m_hint->setMessage(hint);
    m_hintBar->setVisible(!hint.isEmpty());
    m_retry->setEnabled(m_model->retryEnabled());

    // A new scope closes the filters' popovers.
    if (const QString scope = m_model->scopeKey(); scope != m_shownScope) {
        m_shownScope = scope;
        if (m_popover)
            m_popover->close();
    }
    m_list->render();
    m_detailPane->setEnabled(m_model->detailEnabled());
    renderDetail();
    renderCreation();
}

// Keeps the existing form widget as long as it was built for the same form model and the same
// editable state. A poll that leaves both alone therefore does not replace the fields the user is
// typing in. When either differs, the widget is rebuilt from scratch.
void FilmStudyPage::renderDetail()
{
    FilmStudyFormModel *form = m_model->detailForm();
    const bool same = m_detailForm && m_detailForm->model() == form
        && (!form || m_detailForm->isBuiltEditable() == form->isEditable());
    if (same || (!form && !m_detailForm))
        return;
    if (m_detailForm) {
        // The old form leaves the stack at once but is deleted later, because this render can be
        // reached from a signal that the form itself set off.
        m_detailStack->removeWidget(m_detailForm);
        m_detailForm->deleteLater();
        m_detailForm = nullptr;
    }
    if (form) {
        m_detailForm = new FilmStudyForm(form, m_detailPane);
        m_detailStack->addWidget(m_detailForm);
        m_detailStack->setCurrentWidget(m_detailForm);
    } else {
        m_detailStack->setCurrentWidget(m_detailEmpty);
    }
}

// Compares the host as well as the model. m_creationModel is a guarded pointer and turns null when
// its form model is deleted, so after a close both model pointers can be null while the overlay is
// still up. The second test notices that and takes the overlay down.
void FilmStudyPage::renderCreation()
{
    FilmStudyFormModel *form = m_model->creationForm();
    if (form == m_creationModel && (form != nullptr) == (m_creationHost != nullptr))
        return;
    if (m_creationHost) {
        m_creationHost->hide();
        m_creationHost->deleteLater();
        m_creationHost = nullptr;
    }
    m_creationModel = form;
    if (!form)
        return;
    auto *content = new FilmStudyForm(form);
    MacOverlayHost::Options options;
    options.panelWidth = 560;
    options.panelHeight = 760;
    // The callbacks hold guarded pointers, since the overlay is deleted later and can outlive the
    // form model or the page model. With the form model gone, nothing stands against closing.
    QPointer<FilmStudyFormModel> guard = form;
    options.canClose = [guard] { return !guard || guard->canClose(); };
    QPointer<FilmStudyPageModel> model = m_model;
    auto close = [model] {
        if (model)
            model->closeCreation();
    };
    // The overlay and its content get the same close callback, so both ways of closing end in
    // closeCreation(), which asks the form whether it can close. The overlay itself disappears
    // when the model drops the form and render() runs again.
    m_creationHost = new MacOverlayHost(content, options, close, this);
    m_creationHost->setObjectName(QStringLiteral("filmStudyCreateHost"));
    KitEnvironment::setCloseOverlay(content, close);
    // The overlay is in no layout, so its size is set here and again in resizeEvent().
    m_creationHost->setGeometry(rect());
    m_creationHost->show();
    m_creationHost->raise();
}

// Spontaneous events come from the window system, such as restoring a minimised window. Only a
// show made by the application counts as the page appearing.
void FilmStudyPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_model && !event->spontaneous())
        m_model->pageAppeared();
}

// Minimising the window sends a spontaneous hide, which does not stop the poll. The load flow's
// test for an active window decides then whether rows are read.
void FilmStudyPage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_model && !event->spontaneous())
        m_model->pageDisappeared();
}

void FilmStudyPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_creationHost)
        m_creationHost->setGeometry(rect());
}
