#include "HandleCard.h"

#include "AvatarPalette.h"
#include "Clock.h"
#include "DetailRowLabel.h"
#include "HandleLookups.h"
#include "HandleNotices.h"
#include "InkNameCapsule.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraAvatar.h"
#include "KelvraDeadlinePopover.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KelvraPersonPopover.h"
#include "KitEnvironment.h"
#include "KitText.h"
#include "Localizer.h"
#include "MacCompactActionButton.h"
#include "MacFormActionButton.h"
#include "MacScrollableRemarkField.h"
#include "NoticeCover.h"
#include "NoticePageModel.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PlainInputFieldStyle.h"
#include "SessionStore.h"
#include "SheetCircleButton.h"
#include "SoftTimeCapsule.h"
#include "StageProgressView.h"
#include "Symbols.h"
#include "TaskReads.h"
#include "TaskStatusCapsule.h"
#include "TaskSurfaceCard.h"
#include "WebLinks.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel *plainLabel(const QString &text, double size, QFont::Weight weight, const QColor &color,
                   QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KelvraFonts::system(size, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QColor ink(double opacity)
{
    return Palette::withOpacity(Palette::inkColor(), opacity);
}

TaskSurfaceCard *surfaceCard(double spacing)
{
    return new TaskSurfaceCard(spacing, 16, std::nullopt, 28);
}

// The labelled box of the title, caption and script-link rows.
QWidget *fieldBox(const QString &labelKey, QWidget *content)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("handleFieldBox"));
    box->setMinimumHeight(48);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    row->addWidget(new DetailRowLabel(labelKey, box));
    row->addWidget(content, 1);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, ink(0.045));
    box->setPalette(palette);
    return box;
}

QPushButton *flatButton(QWidget *parent = nullptr)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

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
    connect(model, &NoticePageModel::changed, this, [this] {
        if (structure() != m_structure)
            rebuild();
        else
            sync();
    });
    connect(model, &NoticePageModel::itemsChanged, this, [this] {
        if (structure() != m_structure)
            rebuild();
        else
            sync();
    });
    rebuild();
}

TodayTask HandleCard::cardTask() const
{
    const NoticePageState &state = m_model->state();
    const std::optional<NoticeItem> &item
        = m_mode == Mode::Review ? state.reviewItem : state.dispatchItem;
    return item ? item->task : TodayTask();
}

QList<TodayTask> HandleCard::shownWorkItems() const
{
    if (m_mode == Mode::Review)
        return m_model->currentReviewTasks();
    return m_model->dispatchTargets();
}

bool HandleCard::busy() const
{
    const NoticePageState &state = m_model->state();
    if (m_mode == Mode::Review)
        return state.reviewing;
    return state.dispatching || state.terminatingDispatch;
}

QString HandleCard::structure() const
{
    if (!m_model)
        return {};
    const NoticePageState &state = m_model->state();
    QStringList parts {cardTask().serverId(), QString::number(state.splitDispatchPeople),
                       QString::number(state.splitDispatchTimes),
                       QString::number(m_model->isPublishDispatch())};
    for (const TodayTask &item : shownWorkItems())
        parts << item.serverId() + QLatin1Char('/') + item.coverURL.value_or(QString());
    return parts.join(QLatin1Char('|'));
}

void HandleCard::rebuild()
{
    if (!m_model)
        return;
    m_structure = structure();
    if (m_personPopover)
        m_personPopover->deleteLater();
    if (m_timePopover)
        m_timePopover->deleteLater();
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
    column->addWidget(buildBody(), 1);
    column->addWidget(buildFooter());
    m_layout->addWidget(m_content);
    sync();
}

QWidget *HandleCard::buildHeader()
{
    const TodayTask task = cardTask();
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(40, 40, 40, 16);
    row->setSpacing(8);
    row->addWidget(new InkNameCapsule(m_model->store().taskReads().resolvedProjectName(task)));
    const QString producer = task.producerName.trimmed().isEmpty()
        ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无"))
        : task.producerName.trimmed();
    auto *chip = new PersonNameChip(producer, task.producerAvatarUrl, task.producerAvatarColor,
                                    task.producerId.value_or(QString()));
    chip->setAccessibleName(kitText("项目负责人") + QLatin1Char(' ') + producer);
    row->addWidget(chip);
    row->addWidget(new TaskStatusCapsule(task.status.trimmed().isEmpty()
                                             ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "进行中"))
                                             : task.status.trimmed(),
                                         task.statusColor, true));
    row->addStretch(1);
    const QString closeLabel = m_mode == Mode::Review
        ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "关闭审核"))
        : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "关闭下一站"));
    auto *close = new SheetCircleButton(QStringLiteral("xmark"), Localizer::text(closeLabel));
    close->setObjectName(QStringLiteral("handleCardClose"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (!m_model || busy())
            return;
        if (m_mode == Mode::Review)
            m_model->closeReview();
        else if (m_model->canCloseDispatch())
            m_model->closeDispatch();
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
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(40, 16, 40, 16);
    column->setSpacing(16);
    column->addWidget(buildStageCard(task));
    column->addWidget(buildSummaryCard(task));
    column->addWidget(buildWorkItemsCard(task));
    if (QWidget *links = buildScriptLinksCard())
        column->addWidget(links);
    column->addStretch(1);
    scroll->setWidget(content);
    m_editables << content;
    return scroll;
}

QWidget *HandleCard::buildStageCard(const TodayTask &task)
{
    auto *card = surfaceCard(12);
    const int index = m_mode == Mode::Review ? HandleLookups::stageIndexOfPhase(task.phase)
                                             : HandleLookups::dispatchStageIndex(task);
    auto *stages = new StageProgressView(HandleLookups::stations(), index);
    stages->setObjectName(QStringLiteral("handleStageProgress"));
    card->addContent(stages);
    return card;
}

QWidget *HandleCard::buildSummaryCard(const TodayTask &task)
{
    auto *card = surfaceCard(12);
    const QString titleText = m_mode == Mode::Review
        ? task.displayTitle()
        : HandleLookups::dispatchTitle(task, QLocale());
    auto *title = plainLabel(titleText, 21, QFont::Bold, Palette::inkColor());
    title->setObjectName(QStringLiteral("handleCardTitle"));
    card->addContent(title);

    auto *remarkBox = new QWidget;
    auto *remarkColumn = new QVBoxLayout(remarkBox);
    remarkColumn->setContentsMargins(0, 8, 0, 0);
    remarkColumn->setSpacing(8);
    remarkColumn->addWidget(plainLabel(kitText("任务备注"), 11, QFont::Normal, ink(0.46)));
    auto *remark = new MacScrollableRemarkField(m_model->state().remarkDraft, true);
    remark->setObjectName(QStringLiteral("handleRemark"));
    remark->setFixedHeight(88);
    connect(remark, &MacScrollableRemarkField::textEdited, m_model,
            &NoticePageModel::setRemarkDraft);
    connect(remark, &MacScrollableRemarkField::focusChanged, m_model,
            &NoticePageModel::setRemarkFocused);
    m_syncs << [this, remark] { remark->setText(m_model->state().remarkDraft); };
    remarkColumn->addWidget(remark);
    card->addContent(remarkBox);

    const NoticePageState &state = m_model->state();
    if (m_mode == Mode::Review) {
        const HandleLookups::Person person = HandleLookups::responsiblePerson(task);
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 16, 0, 0);
        row->setSpacing(8);
        const QString name = person.name.isEmpty()
            ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无"))
            : person.name;
        auto *chip
            = new PersonNameChip(name, person.avatarUrl, person.avatarColor, person.personId);
        chip->setObjectName(QStringLiteral("handleResponsiblePerson"));
        chip->setAccessibleName(person.name.isEmpty()
                                    ? kitText("任务负责人无")
                                    : kitText("任务负责人") + QLatin1Char(' ') + name);
        row->addWidget(chip);
        const QString delivery = task.deliveryTime.trimmed();
        row->addWidget(new SoftTimeCapsule(
            delivery.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "未定时")) : delivery));
        row->addStretch(1);
        card->addContent(line);
    } else if (!state.splitDispatchPeople || !state.splitDispatchTimes) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("handleSharedPickerRow"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 16, 0, 0);
        row->setSpacing(12);
        if (!state.splitDispatchPeople)
            row->addWidget(personControl(NoticePageModel::sharedKey));
        if (!state.splitDispatchTimes)
            row->addWidget(timePicker(NoticePageModel::sharedKey));
        row->addStretch(1);
        card->addContent(line);
    }
    return card;
}

QWidget *HandleCard::buildWorkItemsCard(const TodayTask &task)
{
    auto *card = surfaceCard(0);
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QString headerText = m_mode == Mode::Review
        ? HandleLookups::stageWord(task.phase)
        : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "派单"));
    row->addWidget(plainLabel(Localizer::text(headerText), 12, QFont::DemiBold,
                              Palette::withOpacity(QColor::fromRgbF(0.08, 0.09, 0.11), 0.46)));
    row->addStretch(1);
    if (m_mode == Mode::Dispatch && m_model->dispatchTargets().size() >= 2)
        row->addWidget(buildSplitToggles());
    card->addContent(header);
    for (const TodayTask &item : shownWorkItems())
        card->addContent(buildWorkItemRow(item));
    return card;
}

QWidget *HandleCard::buildSplitToggles()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const NoticePageState &state = m_model->state();
    const auto toggle = [&](const QString &name, bool split, const QString &on, const QString &off,
                            const QString &labelOn, const QString &labelOff) {
        auto *button = flatButton();
        button->setObjectName(name);
        button->setText(Localizer::text(split ? on : off));
        button->setAccessibleName(Localizer::text(split ? labelOn : labelOff));
        button->setFont(KelvraFonts::system(11, QFont::Bold));
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, split ? QColor(Qt::white) : ink(0.58));
        palette.setColor(QPalette::Button, split ? Palette::inkFillColor() : ink(0.06));
        button->setPalette(palette);
        button->setAutoFillBackground(true);
        m_actions << button;
        row->addWidget(button);
        return button;
    };
    if (!m_model->isPublishDispatch()) {
        auto *people = toggle(QStringLiteral("handleSplitPeople"), state.splitDispatchPeople,
                              QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "不同人")),
                              QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "同一人")),
                              QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "改回同一人")),
                              QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "不同人")));
        connect(people, &QAbstractButton::clicked, m_model,
                &NoticePageModel::toggleSplitDispatchPeople);
    }
    auto *times = toggle(QStringLiteral("handleSplitTimes"), state.splitDispatchTimes,
                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "逐条设置")),
                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "同一时间")),
                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "改回同一时间")),
                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "不同时间")));
    connect(times, &QAbstractButton::clicked, m_model, &NoticePageModel::toggleSplitDispatchTimes);
    return box;
}

QWidget *HandleCard::buildWorkItemRow(const TodayTask &item)
{
    const QString key = item.serverId();
    const NoticePageState &state = m_model->state();
    auto *rowBox = new QWidget;
    auto *column = new QVBoxLayout(rowBox);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(12);

    auto *titleLine = new QWidget;
    auto *line = new QHBoxLayout(titleLine);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto *title = new QLineEdit(m_model->handleTitle(item));
    title->setObjectName(QStringLiteral("handleSubtaskTitle-") + key);
    title->setPlaceholderText(kitText("子任务内容"));
    title->setMinimumHeight(44);
    PlainInputFieldStyle::apply(title, QColor(Qt::black));
    connect(title, &QLineEdit::textEdited, m_model,
            [this, key](const QString &text) { m_model->setHandleTitle(key, text); });
    m_syncs << [this, title, item] {
        if (!title->hasFocus())
            title->setText(m_model->handleTitle(item));
    };
    line->addWidget(title, 1);
    if (m_mode == Mode::Dispatch && state.splitDispatchTimes)
        line->addWidget(timePicker(key));
    if (m_mode == Mode::Dispatch && state.splitDispatchPeople)
        line->addWidget(personControl(key));
    column->addWidget(fieldBox(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "标题")), titleLine));

    if (m_mode == Mode::Review || m_model->isPublishDispatch()) {
        auto *coverRow = new QWidget;
        coverRow->setMinimumHeight(72);
        auto *coverLine = new QHBoxLayout(coverRow);
        coverLine->setContentsMargins(12, 0, 12, 0);
        coverLine->addWidget(
            new DetailRowLabel(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "封面"))));
        coverLine->addStretch(1);
        const QString cover = item.coverURL.value_or(QString());
        if (!cover.trimmed().isEmpty()) {
            coverLine->addWidget(new NoticeCover(cover, 56));
        } else {
            auto *none = plainLabel(kitText("无"), 12, QFont::Medium, ink(0.34));
            none->setFixedSize(56, 56);
            none->setAlignment(Qt::AlignCenter);
            coverLine->addWidget(none);
        }
        column->addWidget(coverRow);

        auto *caption = new QLineEdit(m_model->captionText(item));
        caption->setObjectName(QStringLiteral("handleCaption-") + key);
        caption->setPlaceholderText(kitText("无"));
        caption->setAccessibleName(kitText("发布文案"));
        caption->setMinimumHeight(44);
        PlainInputFieldStyle::apply(caption, QColor(Qt::black));
        connect(caption, &QLineEdit::textEdited, m_model,
                [this, key](const QString &text) { m_model->setCaptionDraft(key, text); });
        m_syncs << [this, caption, item] {
            if (!caption->hasFocus())
                caption->setText(m_model->captionText(item));
        };
        column->addWidget(fieldBox(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "文案")), caption));
    }
    if (m_mode == Mode::Review) {
        const QString status
            = item.reviewStatus.value_or(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "待审核")));
        auto *label
            = plainLabel(kitText("审核状态") + QStringLiteral("  ") + Localizer::text(status), 12,
                         QFont::Normal, Palette::mutedInkColor());
        label->setObjectName(QStringLiteral("handleReviewStatus-") + key);
        column->addWidget(label);
    }
    return rowBox;
}

QWidget *HandleCard::buildScriptLinksCard()
{
    const QStringList links = HandleNotices::uniqueScriptLinks(shownWorkItems());
    if (links.isEmpty() && m_mode == Mode::Dispatch)
        return nullptr;
    auto *card = surfaceCard(12);
    const QStringList shown = links.isEmpty() ? QStringList {QString()} : links;
    for (const QString &link : shown) {
        auto *field = new QWidget;
        auto *row = new QHBoxLayout(field);
        row->setContentsMargins(0, 0, 0, 0);
        auto *text = plainLabel(link.isEmpty() ? kitText("无") : link, 13, QFont::Normal,
                                Palette::mutedInkColor());
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(text, 1);
        auto *open = new MacCompactActionButton(kitText("打开"));
        open->setAccessibleName(kitText("打开脚本"));
        const std::optional<QString> normalized = normalizedWebLink(link);
        open->setEnabled(normalized.has_value());
        connect(open, &QAbstractButton::clicked, this, [normalized] {
            if (!normalized)
                return;
            const QUrl url(*normalized);
            if (url.isValid())
                QDesktopServices::openUrl(url);
        });
        row->addSpacing(12);
        row->addWidget(open);
        card->addContent(fieldBox(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "脚本链接")), field));
    }
    return card;
}

QWidget *HandleCard::personControl(const QString &key)
{
    if (m_model->isPublishDispatch()) {
        const std::optional<ProjectPerson> person = m_model->publishPerson();
        QString name = person ? person->name.trimmed() : QString();
        if (name.isEmpty())
            name = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目负责人"));
        auto *chip
            = new PersonNameChip(name, person ? person->avatarUrl : std::nullopt,
                                 person ? person->avatarColor : QString(),
                                 person ? person->id.value_or(QString()).trimmed() : QString());
        chip->setObjectName(QStringLiteral("handlePublishPerson"));
        chip->setAccessibleName(Localizer::text(m_model->dispatchStationWord()) + kitText("负责人")
                                + QLatin1Char(' ') + Localizer::text(name));
        return chip;
    }
    auto *button = flatButton();
    button->setObjectName(QStringLiteral("handlePersonPicker-") + key);
    button->setIconSize(QSize(32, 32));
    connect(button, &QAbstractButton::clicked, this, [this, key] {
        if (m_model)
            m_model->openPersonPicker(key);
    });
    m_syncs << [this, button, key] {
        const QString id = m_model->dispatchPersonId(key);
        std::optional<ProjectPerson> current;
        for (const ProjectPerson &person : m_model->assignablePeople()) {
            if (person.id.value_or(QString()).trimmed() == id && !id.isEmpty()) {
                current = person;
                break;
            }
        }
        const QString name = current ? current->name.trimmed() : QString();
        const QString station = Localizer::text(m_model->dispatchStationWord());
        if (name.isEmpty()) {
            button->setIcon(QIcon(
                Symbols::pixmap(QStringLiteral("plus"), 32, ink(0.46), devicePixelRatioF(), 1.45)));
            button->setText(QString());
            button->setAccessibleName(kitText("选择") + station + kitText("负责人"));
        } else {
            button->setIcon(QIcon());
            button->setText(name);
            button->setAccessibleName(station + kitText("负责人") + QLatin1Char(' ') + name);
        }
    };
    m_personButtons.insert(key, button);
    m_actions << button;
    return button;
}

QWidget *HandleCard::timePicker(const QString &key)
{
    auto *button = flatButton();
    button->setObjectName(QStringLiteral("handleTimePicker-") + key);
    connect(button, &QAbstractButton::clicked, this, [this, key] {
        if (m_model)
            m_model->openTimePicker(key);
    });
    m_syncs << [this, button, key] {
        const std::optional<QDateTime> due = m_model->dispatchDue(key);
        const QString label = Localizer::text(m_model->dispatchDeadlineLabel());
        if (due) {
            const QString text = m_model->dispatchDueText(*due);
            button->setText(text);
            button->setAccessibleName(label + QLatin1Char(' ') + text);
        } else {
            button->setText(kitText("未定时"));
            button->setAccessibleName(kitText("设置") + label);
        }
    };
    m_timeButtons.insert(key, button);
    m_actions << button;
    return button;
}

QWidget *HandleCard::buildFooter()
{
    auto *footer = new QWidget;
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(40, 16, 40, 32);
    column->setSpacing(8);
    m_hint = new KelvraFeedback(footer);
    m_hint->setObjectName(QStringLiteral("handleCardHint"));
    m_hint->setFont(KelvraFonts::system(12, QFont::DemiBold));
    m_hint->setTextColor(Palette::dangerRed());
    m_hint->setAlignment(Qt::AlignCenter);
    column->addWidget(m_hint);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    if (m_mode == Mode::Review) {
        auto *back = flatButton();
        back->setObjectName(QStringLiteral("handleReviewReturn"));
        back->setAccessibleName(kitText("驳回修改"));
        back->setIcon(QIcon(Symbols::pixmap(QStringLiteral("arrow.uturn.backward"), 20, ink(0.62),
                                            devicePixelRatioF(), 1.25)));
        back->setFixedSize(52, 52);
        connect(back, &QAbstractButton::clicked, m_model, &NoticePageModel::beginReviewReturn);
        m_syncs << [this, back] {
            back->setEnabled(!m_model->state().reviewing && m_model->canEditHandle());
        };
        row->addWidget(back);
    } else {
        auto *stop = flatButton();
        stop->setObjectName(QStringLiteral("handleDispatchTerminate"));
        stop->setAccessibleName(kitText("终止任务"));
        stop->setIcon(QIcon(Symbols::pixmap(QStringLiteral("stop.fill"), 16, Palette::dangerRed(),
                                            devicePixelRatioF(), 1.25)));
        stop->setFixedSize(52, 52);
        connect(stop, &QAbstractButton::clicked, m_model,
                &NoticePageModel::beginDispatchTermination);
        m_syncs << [this, stop] {
            stop->setVisible(m_model->offersDispatchTermination());
            stop->setEnabled(!busy() && m_model->canEditHandle());
        };
        row->addWidget(stop);
    }
    const QString primary = m_mode == Mode::Review
        ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "审核通过"))
        : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "派单"));
    m_primary = new MacFormActionButton(Localizer::text(primary), true, false, 52);
    m_primary->setObjectName(QStringLiteral("handlePrimaryAction"));
    m_primary->setAccessibleName(Localizer::text(primary));
    connect(m_primary, &QAbstractButton::clicked, this, [this] {
        if (!m_model)
            return;
        if (m_mode == Mode::Review)
            m_model->startHandleTask(m_model->passReview());
        else
            m_model->startHandleTask(m_model->sendDispatch());
    });
    row->addWidget(m_primary, 1);
    column->addLayout(row);
    return footer;
}

void HandleCard::sync()
{
    if (!m_model)
        return;
    const NoticePageState &state = m_model->state();
    const std::optional<QString> &hint
        = m_mode == Mode::Review ? state.reviewHint : state.dispatchHint;
    m_hint->setMessage(hint.value_or(QString()));
    m_hint->setVisible(hint.has_value());
    const bool primaryBusy
        = m_mode == Mode::Review ? state.reviewing : m_model->dispatchPrimaryBusy();
    m_primary->setEnabled(!primaryBusy && m_model->canEditHandle());
    const QString primary = m_mode == Mode::Review
        ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "审核通过"))
        : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "派单"));
    m_primary->setText(primaryBusy ? QStringLiteral("… ") + Localizer::text(primary)
                                   : Localizer::text(primary));
    m_close->setEnabled(!busy());
    const bool editable = !busy() && m_model->canEditHandle();
    for (QWidget *widget : std::as_const(m_editables))
        widget->setEnabled(editable);
    for (const auto &step : std::as_const(m_syncs))
        step();
    syncPopovers();
}

void HandleCard::syncPopovers()
{
    const NoticePageState &state = m_model->state();
    const QString personKey = state.pickingPersonKey.value_or(QString());
    if (m_personPopover && m_personPopoverKey != personKey) {
        m_personPopover->close();
        m_personPopover = nullptr;
    }
    if (!personKey.isEmpty() && !m_personPopover && m_personButtons.contains(personKey)) {
        auto *list = new KelvraPersonPopover;
        list->setPeople(m_model->assignablePeople());
        list->setSelectionTest([this, personKey](const ProjectPerson &person) {
            return m_model
                && person.id.value_or(QString()).trimmed() == m_model->dispatchPersonId(personKey);
        });
        connect(list, &KelvraPersonPopover::personSelected, this,
                [this, personKey](const ProjectPerson &person) {
                    if (m_model)
                        m_model->pickDispatchPerson(person, personKey);
                });
        m_personPopover = new KelvraAnchoredPopover(list, this);
        m_personPopoverKey = personKey;
        connect(m_personPopover, &KelvraAnchoredPopover::closed, this, [this, personKey] {
            if (m_model)
                m_model->personPickerClosed(personKey);
        });
        m_personPopover->popup(m_personButtons.value(personKey),
                               KelvraAnchoredPopover::ArrowEdge::Top);
    }

    const QString timeKey = state.pickingTimeKey.value_or(QString());
    if (m_timePopover && m_timePopoverKey != timeKey) {
        m_timePopover->close();
        m_timePopover = nullptr;
    }
    if (!timeKey.isEmpty() && !m_timePopover && m_timeButtons.contains(timeKey)) {
        const QDateTime date = m_model->dispatchDue(timeKey).value_or(m_model->clock().now());
        auto *picker = new KelvraDeadlinePopover(false, date, std::nullopt, true, m_model->clock());
        connect(picker, &KelvraDeadlinePopover::changed, this,
                [this, timeKey](const QDateTime &picked) {
                    if (m_model)
                        m_model->setDispatchDue(picked, timeKey);
                });
        m_timePopover = new KelvraAnchoredPopover(picker, this);
        m_timePopoverKey = timeKey;
        connect(m_timePopover, &KelvraAnchoredPopover::closed, this, [this, timeKey] {
            if (m_model)
                m_model->timePickerClosed(timeKey);
        });
        m_timePopover->popup(m_timeButtons.value(timeKey),
                             KelvraAnchoredPopover::ArrowEdge::Bottom);
    }
}
