/*
 * Assembles the task detail from a header, a scrolling column of cards and a foot, and redraws it
 * when the model reports a change. Input goes to the model, whose `changed` signal brings control
 * back to render, which runs the drawing steps in turn. The widgets must be built before the first
 * render, as those steps read them directly.
 */
#include "TaskDetailSheet.h"

#include "KelvraAnchoredPopover.h"
#include "StageProgressView.h"
#include "TaskDetailModel.h"
#include "TaskSurfaceCard.h"

#include <QDesktopServices>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

TaskDetailSheet::TaskDetailSheet(TaskDetailModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("taskDetailSheet"));
    // The sheet takes the focus itself, so that no field starts selected.
    setFocusPolicy(Qt::StrongFocus);
    m_model->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHeader(layout);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("taskDetailScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollContent = new QWidget(scroll);
    auto *cards = new QVBoxLayout(m_scrollContent);
    cards->setContentsMargins(40, 16, 40, 16);
    cards->setSizeConstraint(QLayout::SetMinimumSize);
    cards->setSpacing(16);

    auto *progressCard = new TaskSurfaceCard(12, 16, std::nullopt, 28, m_scrollContent);
    m_progress = new StageProgressView(TaskDetailModel::stages, 0, progressCard);
    m_progress->setObjectName(QStringLiteral("taskStageProgress"));
    progressCard->addContent(m_progress);
    cards->addWidget(progressCard);
    buildStageCard(cards);
    buildSubtaskCard(cards);
    buildScriptLine(cards);
    buildHistoryEntry(cards);
    cards->addStretch();
    // Cards keep their natural height; the area scrolls instead of squeezing them.
    for (int i = 0; i < cards->count(); ++i) {
        // Spacers such as the stretch just added have no widget and are skipped.
        if (QWidget *card = cards->itemAt(i)->widget())
            card->setSizePolicy(card->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }
    scroll->setWidget(m_scrollContent);
    layout->addWidget(scroll, 1);
    buildFoot(layout);

    connect(m_model, &TaskDetailModel::changed, this, &TaskDetailSheet::render);
    // The signal reports later changes only, so the first state is drawn by a direct call.
    render();
}

// Runs before QWidget deletes the children, so the model that the popovers' handlers use still
// exists. A popover that was never opened is null, which delete accepts.
TaskDetailSheet::~TaskDetailSheet()
{
    // Popovers are top-level windows; they go with the sheet.
    delete m_personPopover;
    delete m_deadlinePopover;
}

void TaskDetailSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus();
    m_model->prepareOnAppear();
}

void TaskDetailSheet::render()
{
    // takeAnimatedChange stands first so that it is called on every render; behind isVisible() it
    // would be skipped for a hidden sheet.
    const bool animated = m_model->takeAnimatedChange() && isVisible() && !Motion::reduceMotion();
    m_curve = animated ? std::optional(Motion::stateSpring()) : std::nullopt;
    renderHeader();
    renderStageCard();
    renderSubtasks();
    renderRestoreAndHistory();
    renderPanels();
    renderPopovers();
    // The curve holds for this pass alone, so changeCurve() gives none between renders.
    m_curve.reset();
}

void TaskDetailSheet::openLink(const QString &text)
{
    if (const std::optional<QString> link = TaskDetailFields::openableLink(text))
        QDesktopServices::openUrl(QUrl(*link));
}
