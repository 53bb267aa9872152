/*
 * Builds the card's widgets from the state of the page model's flows and keeps them current as
 * that state changes. Model signals lead to one handler, which compares a text key of the card's
 * structure with the one stored at the last build: a different key builds everything anew, an
 * equal one only refreshes the existing widgets. Building also fills lists of widgets and closures
 * that the refresh walks through, so a refresh is valid only after a build. Presses go to the
 * flows, and the card shows their outcome when the model signals again.
 */
#include "HandleCard.h"

#include "HandleDispatchFlow.h"
#include "HandleReviewFlow.h"
#include "HandleRoundButton.h"
#include "HandleTerminationFlow.h"
#include "InkNameCapsule.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitEnvironment.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "Localizer.h"
#include "MacFormActionButton.h"
#include "NoticePageModel.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "ProgressSpinner.h"
#include "SheetCircleButton.h"
#include "TaskStatusCapsule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

// `model` must not be null here: it is connected to at once. The null checks elsewhere cover a
// model destroyed while the card still exists, which clears the QPointer.
HandleCard::HandleCard(NoticePageModel *model, Mode mode, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_mode(mode)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(mode == Mode::Review ? QStringLiteral("handleReviewCard")
                                       : QStringLiteral("handleDispatchCard"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
    // Refreshing in place keeps the widgets, and with them focus and scroll position, through
    // changes that touch only enabled states or texts.
    const auto follow = [this] {
        if (structure() != m_structure)
            rebuild();
        else
            sync();
    };
    connect(model, &NoticePageModel::changed, this, follow);
    connect(model, &NoticePageModel::itemsChanged, this, follow);
    rebuild();
}

// Without an open item this yields a default TodayTask, so the builders need no case of their own
// for it.
TodayTask HandleCard::cardTask() const
{
    const std::optional<NoticeItem> &item = m_mode == Mode::Review
        ? m_model->reviews()->state().reviewItem
        : m_model->dispatch()->state().dispatchItem;
    return item ? item->task : TodayTask();
}

QList<TodayTask> HandleCard::shownWorkItems() const
{
    if (m_mode == Mode::Review)
        return m_model->reviews()->currentReviewTasks();
    return m_model->dispatch()->dispatchTargets();
}

// In dispatch mode a running termination counts as well as a running dispatch, so either one
// blocks closing and editing.
bool HandleCard::busy() const
{
    if (m_mode == Mode::Review)
        return m_model->reviews()->state().reviewing;
    return m_model->dispatch()->state().dispatching
        || m_model->terminations()->state().terminatingDispatch;
}

// Joins what decides the rows into one string. With task "t1", the three dispatch values printing
// as 1, 0 and 0, and one work item "w1" without a cover, it is "t1|1|0|0|w1/". A new condition
// that adds or removes rows belongs in here, or the old rows stay until something else changes the
// key.
QString HandleCard::structure() const
{
    if (!m_model)
        return {};
    const HandleDispatchFlow &dispatch = *m_model->dispatch();
    QStringList parts {cardTask().serverId(), QString::number(dispatch.state().splitDispatchPeople),
                       QString::number(dispatch.state().splitDispatchTimes),
                       QString::number(dispatch.isPublishDispatch())};
    // The cover address is part of the key, so a cover that arrives later rebuilds the rows; so
    // does a changed order of the items.
    for (const TodayTask &item : shownWorkItems())
        parts << item.serverId() + QLatin1Char('/') + item.coverURL().value_or(QString());
    return parts.join(QLatin1Char('|'));
}

void HandleCard::rebuild()
{
    if (!m_model)
        return;
    // Stored from the same state the rows below are built from, so the next signal compares
    // against what is on screen.
    m_structure = structure();
    // deleteLater() only queues the deletion: both popover pointers stay set until the event loop
    // runs, so they are still non-null in the sync() at the end.
    if (m_personPopover)
        m_personPopover->deleteLater();
    if (m_timePopover)
        m_timePopover->deleteLater();
    // These hold raw pointers to the old rows, the closures through their captures. They must be
    // emptied before the next sync(), which would otherwise reach widgets that are gone or about
    // to go.
    m_editables.clear();
    m_actions.clear();
    m_syncs.clear();
    m_personButtons.clear();
    m_timeButtons.clear();
    // The old rows may be the sender of the change: hidden now, deleted later.
    if (m_content) {
        m_content->hide();
        m_layout->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    // The stretch gives the body the spare height, while header and footer keep their own.
    column->addWidget(buildBody(), 1);
    column->addWidget(buildFooter());
    m_layout->addWidget(m_content);
    // The builders leave the message, the enabled states and the busy display unset; this fills
    // them in.
    sync();
}

QWidget *HandleCard::buildHeader()
{
    const TodayTask task = cardTask();
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(KitMetrics::panelMargin, KitMetrics::panelMargin,
                            KitMetrics::panelMargin, KitMetrics::blockSpacing);
    row->setSpacing(KitMetrics::controlSpacing);
    row->addWidget(new InkNameCapsule(m_model->projectName(task)));
    // A name of blanks only, such as "  ", trims to empty and gets the placeholder too.
    const QString producer = task.producerName().trimmed().isEmpty()
        ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无"))
        : task.producerName().trimmed();
    auto *chip = new PersonNameChip(producer, task.producerAvatarUrl(), task.producerAvatarColor(),
                                    task.producerId().value_or(QString()));
    chip->setAccessibleName(kitText("项目负责人") + QLatin1Char(' ') + producer);
    row->addWidget(chip);
    row->addWidget(new TaskStatusCapsule(task.status().trimmed().isEmpty()
                                             ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "进行中"))
                                             : task.status().trimmed(),
                                         task.statusColor(), true));
    row->addStretch(1);
    // QT_TRANSLATE_NOOP only marks the literal for the translation tools and returns it unchanged;
    // the lookup happens in Localizer::text below.
    const QString closeLabel = m_mode == Mode::Review
        ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "关闭审核"))
        : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "关闭下一站"));
    auto *close = new SheetCircleButton(QStringLiteral("xmark"), Localizer::text(closeLabel));
    close->setObjectName(QStringLiteral("handleCardClose"));
    // Checks the state again at the click instead of relying on the button being disabled. In
    // dispatch mode the flow can also refuse, and then the press does nothing.
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (!m_model || busy())
            return;
        if (m_mode == Mode::Review)
            m_model->reviews()->closeReview();
        else if (m_model->dispatch()->canCloseDispatch())
            m_model->dispatch()->closeDispatch();
    });
    m_close = close;
    row->addWidget(close);
    return header;
}

QWidget *HandleCard::buildBody()
{
    const TodayTask task = cardTask();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("handleCardBody"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without indicators, as the body is drawn.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    scroll->viewport()->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KitMetrics::panelMargin, KitMetrics::blockSpacing,
                               KitMetrics::panelMargin, KitMetrics::blockSpacing);
    column->setSpacing(KitMetrics::blockSpacing);
    column->addWidget(buildStageCard(task));
    column->addWidget(buildSummaryCard(task));
    column->addWidget(buildWorkItemsCard(task));
    // Null means there are no links to show; skipping it also avoids an empty gap in the column.
    if (QWidget *links = buildScriptLinksCard())
        column->addWidget(links);
    column->addStretch(1);
    scroll->setWidget(content);
    // Taking the content turned its fill on; the card's surface shows through.
    content->setAutoFillBackground(false);
    // One entry covers the whole form, since Qt disables the children along with their parent. The
    // scroll area itself is not listed and stays enabled.
    m_editables << content;
    return scroll;
}

QWidget *HandleCard::buildFooter()
{
    auto *footer = new QWidget;
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(KitMetrics::panelMargin, KitMetrics::blockSpacing,
                               KitMetrics::panelMargin, KitMetrics::sectionGap);
    column->setSpacing(KitMetrics::controlSpacing);
    m_hint = new KelvraFeedback(footer);
    m_hint->setObjectName(QStringLiteral("handleCardHint"));
    m_hint->setFont(KelvraFonts::system(12, QFont::DemiBold));
    m_hint->setTextColor(Palette::dangerRed());
    m_hint->setAlignment(Qt::AlignCenter);
    column->addWidget(m_hint);

    auto *row = new QHBoxLayout;
    row->setSpacing(KitMetrics::tileSpacing);
    if (m_mode == Mode::Review) {
        auto *back = new HandleRoundButton(HandleRoundButton::Glyph::Return);
        back->setObjectName(QStringLiteral("handleReviewReturn"));
        back->setAccessibleName(kitText("驳回修改"));
        connect(back, &QAbstractButton::clicked, m_model->reviews(),
                &HandleReviewFlow::beginReviewReturn);
        // The closure keeps a raw pointer to the button, which holds because rebuild() empties the
        // list before it drops the old footer.
        m_syncs << [this, back] {
            back->setEnabled(!m_model->reviews()->state().reviewing && m_model->canEditHandle());
        };
        row->addWidget(back);
    } else {
        auto *stop = new HandleRoundButton(HandleRoundButton::Glyph::Stop);
        stop->setObjectName(QStringLiteral("handleDispatchTerminate"));
        stop->setAccessibleName(kitText("终止任务"));
        connect(stop, &QAbstractButton::clicked, m_model->terminations(),
                &HandleTerminationFlow::beginDispatchTermination);
        // Whether termination is offered is not part of structure(), so the button is built in
        // every dispatch footer and shown or hidden on each refresh.
        m_syncs << [this, stop] {
            stop->setVisible(m_model->terminations()->offersDispatchTermination());
            stop->setEnabled(!busy() && m_model->canEditHandle());
        };
        row->addWidget(stop);
    }
    const QString primary = m_mode == Mode::Review
        ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "审核通过"))
        : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "派单"));
    m_primary = new MacFormActionButton(Localizer::text(primary), true, false, 52);
    m_primary->setObjectName(QStringLiteral("handlePrimaryAction"));
    m_primary->setFont(
        KelvraFonts::system(KitMetrics::panelActionFontSize, KitMetrics::panelActionFontWeight));
    m_primary->setAccessibleName(Localizer::text(primary));
    // The flow's call returns a task that is handed to the model to run, so the handler does not
    // wait for the outcome.
    connect(m_primary, &QAbstractButton::clicked, this, [this] {
        if (!m_model)
            return;
        if (m_mode == Mode::Review)
            m_model->startHandleTask(m_model->reviews()->passReview());
        else
            m_model->startHandleTask(m_model->dispatch()->sendDispatch());
    });
    m_primary->spinner()->setObjectName(QStringLiteral("handlePrimarySpinner"));
    row->addWidget(m_primary, 1);
    column->addLayout(row);
    return footer;
}

// Needs a finished rebuild(): the message line, the primary button and the close button are null
// before the first one.
void HandleCard::sync()
{
    if (!m_model)
        return;
    const std::optional<QString> &hint = m_mode == Mode::Review
        ? m_model->reviews()->state().reviewHint
        : m_model->dispatch()->state().dispatchHint;
    m_hint->setMessage(hint.value_or(QString()));
    // Visibility follows the presence of a hint, not its text: an empty but set hint still shows
    // the line.
    m_hint->setVisible(hint.has_value());
    // Dispatch has its own busy test for the primary button, separate from busy(), which governs
    // closing and editing.
    const bool primaryBusy = m_mode == Mode::Review ? m_model->reviews()->state().reviewing
                                                    : m_model->dispatch()->dispatchPrimaryBusy();
    m_primary->setEnabled(!primaryBusy && m_model->canEditHandle());
    const QString primary = m_mode == Mode::Review
        ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "审核通过"))
        : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "派单"));
    m_primary->setText(Localizer::text(primary));
    m_primary->setBusy(primaryBusy);
    // Closing does not ask for the right to edit, so a member who may only look can still leave
    // the card.
    m_close->setEnabled(!busy());
    const bool editable = !busy() && m_model->canEditHandle();
    for (QWidget *widget : std::as_const(m_editables))
        widget->setEnabled(editable);
    // Runs after the form's enabled state is set. A step cannot enable a control inside a disabled
    // form, as Qt keeps children of a disabled parent disabled.
    for (const auto &step : std::as_const(m_syncs))
        step();
    syncPopovers();
}
