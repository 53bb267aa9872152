/*
 * Builds the body of the handle card from a task: stage progress, title and remark, work item rows
 * and script links. What the user types goes by signal to the draft flow, and closures added to
 * m_syncs carry stored drafts back into the same fields. In review mode the person and time are
 * read-only; in dispatch mode they become pickers, shared in the summary or placed on the rows, as
 * the split flags say. A split change needs a new build, because the flags are read while the
 * widgets are made.
 */
#include "HandleCard.h"

#include "AppLanguage.h"
#include "DetailRowLabel.h"
#include "GrowingTextField.h"
#include "HandleCardParts.h"
#include "HandleDispatchFlow.h"
#include "HandleDraftFlow.h"
#include "HandleFieldBox.h"
#include "HandleLookups.h"
#include "HandleNotices.h"
#include "KelvraFonts.h"
#include "KitText.h"
#include "Localizer.h"
#include "MacCompactActionButton.h"
#include "MacScrollableRemarkField.h"
#include "MiddleElidedLabel.h"
#include "NoticeCover.h"
#include "NoticePageModel.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PlainInputFieldStyle.h"
#include "PlainTextLabel.h"
#include "SoftTimeCapsule.h"
#include "StageProgressView.h"
#include "TaskSurfaceCard.h"
#include "TrailingWrapLayout.h"
#include "WebLinks.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include <limits>

// The index counts into the station list given to the view, so both lookups must follow that
// list's order. In review the task's phase gives the position; in dispatch the whole task is
// looked up.
QWidget *HandleCard::buildStageCard(const TodayTask &task)
{
    auto *card = HandleCardParts::surfaceCard(12);
    const int index = m_mode == Mode::Review ? HandleLookups::stageIndexOfPhase(task.phase())
                                             : HandleLookups::dispatchStageIndex(task);
    auto *stages = new StageProgressView(HandleLookups::stations(), index);
    stages->setObjectName(QStringLiteral("handleStageProgress"));
    card->addContent(stages);
    return card;
}

// Stacks the title, the remark and at most one line on who and when. The title has no closure in
// m_syncs, so a new title or app language shows after the next build.
QWidget *HandleCard::buildSummaryCard(const TodayTask &task)
{
    auto *card = HandleCardParts::surfaceCard(12);
    const QString titleText = m_mode == Mode::Review
        ? task.displayTitle()
        : HandleLookups::dispatchTitle(task, currentAppLocale());
    auto *title = plainTextLabel(titleText, 21, QFont::Bold, Palette::inkColor());
    title->setObjectName(QStringLiteral("handleCardTitle"));
    card->addContent(title);

    auto *remarkBox = new QWidget;
    auto *remarkColumn = new QVBoxLayout(remarkBox);
    remarkColumn->setContentsMargins(0, 8, 0, 0);
    remarkColumn->setSpacing(8);
    remarkColumn->addWidget(
        plainTextLabel(kitText("任务备注"), 11, QFont::Normal, HandleCardParts::ink(0.46)));
    auto *remark = new MacScrollableRemarkField(m_model->drafts()->state().remarkDraft, true);
    remark->setObjectName(QStringLiteral("handleRemark"));
    remark->setFixedHeight(88);
    remark->setAccessibleName(kitText("任务备注"));
    PlainInputFieldStyle::applyBoxed(remark, 13);
    connect(remark, &MacScrollableRemarkField::textEdited, m_model->drafts(),
            &HandleDraftFlow::setRemarkDraft);
    connect(remark, &MacScrollableRemarkField::focusChanged, m_model->drafts(),
            &HandleDraftFlow::setRemarkFocused);
    // Brings the stored remark back into the field. The closure holds a bare pointer, so m_syncs
    // may run only while the widgets of this build are alive.
    m_syncs << [this, remark] { remark->setText(m_model->drafts()->state().remarkDraft); };
    remarkColumn->addWidget(remark);
    card->addContent(remarkBox);

    const HandleDispatchFlow::State &state = m_model->dispatch()->state();
    if (m_mode == Mode::Review) {
        const HandleLookups::Person person = HandleLookups::responsiblePerson(task);
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 16, 0, 0);
        row->setSpacing(8);
        // The fallback word fills the chip, so name is never empty from here on; the accessible
        // name below has to test person.name instead.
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
        // A delivery time of blanks only counts as unset.
        const QString delivery = task.deliveryTime().trimmed();
        row->addWidget(new SoftTimeCapsule(
            delivery.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "未定时")) : delivery));
        row->addStretch(1);
        card->addContent(line);
    } else if (!state.splitDispatchPeople || !state.splitDispatchTimes) {
        // With nothing split both pickers stand here. With only the people split the time picker
        // is left, and each row gets its own person picker; with both split this line is not built
        // at all.
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("handleSharedPickerRow"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 16, 0, 0);
        row->setSpacing(12);
        if (!state.splitDispatchPeople)
            row->addWidget(personControl(HandleDispatchFlow::sharedKey));
        if (!state.splitDispatchTimes)
            row->addWidget(timePicker(HandleDispatchFlow::sharedKey));
        row->addStretch(1);
        card->addContent(line);
    }
    return card;
}

// Puts the heading first and then one row per shown work item. The card's own spacing is 0 and
// each row brings 6 above and below, so neighbouring rows stand 12 apart.
QWidget *HandleCard::buildWorkItemsCard(const TodayTask &task)
{
    auto *card = HandleCardParts::surfaceCard(0);
    auto *header = new QWidget;
    // The split toggles go below the heading where a language's words leave them no room
    // beside it.
    auto *row = new TrailingWrapLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QString headerText = m_mode == Mode::Review
        ? HandleLookups::stageWord(task.phase())
        : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "派单"));
    row->addWidget(plainTextLabel(Localizer::text(headerText), 12, QFont::DemiBold,
                                  Palette::withOpacity(QColor::fromRgbF(0.08, 0.09, 0.11), 0.46)));
    // With a single target, one choice for all and one choice each mean the same, so the toggles
    // appear from two targets on.
    if (m_mode == Mode::Dispatch && m_model->dispatch()->dispatchTargets().size() >= 2)
        addSplitToggles(row);
    card->addContent(header);
    for (const TodayTask &item : shownWorkItems())
        card->addContent(buildWorkItemRow(item));
    return card;
}

// Builds the title box of one item and, where they apply, cover, caption and review status. The
// item's server id is the key for its drafts, its pickers and its object names, so ids must differ
// between rows.
QWidget *HandleCard::buildWorkItemRow(const TodayTask &item)
{
    const QString key = item.serverId();
    const HandleDispatchFlow::State &state = m_model->dispatch()->state();
    auto *rowBox = new QWidget;
    auto *column = new QVBoxLayout(rowBox);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(12);

    auto *titleLine = new QWidget;
    auto *line = new QHBoxLayout(titleLine);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // The row keeps the field's 44 points; the field itself grows from one line to two.
    titleLine->setMinimumHeight(44);
    auto *title = new GrowingTextField(2);
    title->setText(m_model->drafts()->handleTitle(item));
    title->setObjectName(QStringLiteral("handleSubtaskTitle-") + key);
    title->setPlaceholderText(kitText("子任务内容"));
    PlainInputFieldStyle::apply(title, QColor(Qt::black));
    connect(title, &GrowingTextField::textEdited, m_model,
            [this, key](const QString &text) { m_model->drafts()->setHandleTitle(key, text); });
    // A focused field is left alone, so a sync set off while the user types cannot replace the
    // text under the cursor. The item is copied, because the reference belongs to the loop that
    // builds the rows.
    m_syncs << [this, title, item] {
        if (!title->hasFocus())
            title->setText(m_model->drafts()->handleTitle(item));
    };
    line->addWidget(title, 1, Qt::AlignVCenter);
    // These pickers use the item's key; the shared ones in the summary use sharedKey. In a
    // dispatch, time and person each have either the shared picker or the row pickers, not both.
    if (m_mode == Mode::Dispatch && state.splitDispatchTimes)
        line->addWidget(timePicker(key));
    if (m_mode == Mode::Dispatch && state.splitDispatchPeople)
        line->addWidget(personControl(key));
    column->addWidget(
        HandleCardParts::fieldBox(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "标题")), titleLine));

    // Review shows cover and caption for all stages, a dispatch only when it leads to publishing.
    if (m_mode == Mode::Review || m_model->dispatch()->isPublishDispatch()) {
        auto *coverRow = new HandleFieldBox(0.045, 0.06);
        coverRow->setObjectName(QStringLiteral("handleCoverBox"));
        coverRow->setMinimumHeight(72);
        auto *coverLine = new QHBoxLayout(coverRow);
        coverLine->setContentsMargins(12, 0, 12, 0);
        coverLine->addWidget(
            new DetailRowLabel(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "封面"))), 0,
            Qt::AlignVCenter);
        coverLine->addStretch(1);
        // A missing cover and a blank one both take the branch with the word, whose square uses
        // the same 56 that is given to the cover.
        const QString cover = item.coverURL().value_or(QString());
        if (!cover.trimmed().isEmpty()) {
            coverLine->addWidget(new NoticeCover(cover, 56));
        } else {
            auto *none = new HandleFieldBox(0.06, 0);
            none->setFixedSize(56, 56);
            auto *noneText = plainTextLabel(kitText("无"), 12, QFont::Medium,
                                            HandleCardParts::ink(0.34), none);
            noneText->setAlignment(Qt::AlignCenter);
            noneText->setGeometry(0, 0, 56, 56);
            coverLine->addWidget(none);
        }
        column->addWidget(coverRow);

        // The caption grows with its text, line by line, without a limit; its line keeps at
        // least the 44 points of a one-line field.
        auto *captionLine = new QWidget;
        captionLine->setMinimumHeight(44);
        auto *captionLayout = new QVBoxLayout(captionLine);
        captionLayout->setContentsMargins(0, 0, 0, 0);
        auto *caption = new GrowingTextField(std::numeric_limits<int>::max());
        caption->setText(m_model->drafts()->captionText(item));
        caption->setObjectName(QStringLiteral("handleCaption-") + key);
        caption->setPlaceholderText(kitText("无"));
        caption->setAccessibleName(kitText("发布文案"));
        PlainInputFieldStyle::apply(caption, QColor(Qt::black));
        connect(caption, &GrowingTextField::textEdited, m_model, [this, key](const QString &text) {
            m_model->drafts()->setCaptionDraft(key, text);
        });
        // Same focus rule as the title: the stored caption comes back once the field has lost
        // focus and the syncs run.
        m_syncs << [this, caption, item] {
            if (!caption->hasFocus())
                caption->setText(m_model->drafts()->captionText(item));
        };
        captionLayout->addWidget(caption, 0, Qt::AlignVCenter);
        column->addWidget(HandleCardParts::fieldBox(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "文案")), captionLine));
    }
    if (m_mode == Mode::Review) {
        // Only an absent status becomes the waiting word; a status that is present but empty stays
        // empty.
        const QString status
            = item.reviewStatus().value_or(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "待审核")));
        auto *label
            = plainTextLabel(kitText("审核状态") + QStringLiteral("  ") + Localizer::text(status),
                             12, QFont::Normal, Palette::mutedInkColor());
        label->setObjectName(QStringLiteral("handleReviewStatus-") + key);
        column->addWidget(label);
    }
    return rowBox;
}

// Returns null for a dispatch without links, so the caller has to test the result before placing
// it. A review without links still gets a card.
QWidget *HandleCard::buildScriptLinksCard()
{
    const QStringList links = HandleNotices::uniqueScriptLinks(shownWorkItems());
    if (links.isEmpty() && m_mode == Mode::Dispatch)
        return nullptr;
    auto *card = HandleCardParts::surfaceCard(12);
    // In a review an empty list becomes a list with one empty string, so the loop runs once and
    // shows the word for none.
    const QStringList shown = links.isEmpty() ? QStringList {QString()} : links;
    for (const QString &link : shown) {
        auto *field = new QWidget;
        auto *row = new QHBoxLayout(field);
        row->setContentsMargins(0, 0, 0, 0);
        auto *text = new MiddleElidedLabel;
        text->setFont(KelvraFonts::system(13, QFont::Normal));
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, Palette::mutedInkColor());
        text->setPalette(palette);
        text->setFullText(link.isEmpty() ? kitText("无") : link);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setObjectName(QStringLiteral("handleScriptLink"));
        row->addWidget(text, 1);
        auto *open = new MacCompactActionButton(kitText("打开"));
        open->setAccessibleName(kitText("打开脚本"));
        // Worked out once for both the button state and the click. The row shows the link as
        // stored, while the browser gets the normalized form.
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
        card->addContent(HandleCardParts::fieldBox(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "脚本链接")), field));
    }
    return card;
}
