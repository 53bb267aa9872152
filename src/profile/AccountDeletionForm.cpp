/*
 * Shows account deletion in two steps drawn from AccountDeletionModel: a choice for each
 * organisation listed, then a summary to confirm. The frame of warning, scroll area and two
 * buttons is built once, while everything below the warning is discarded and built again by
 * renderDetails() on every render. Clicks only call the model; its `changed` and `busyChanged`
 * signals lead back to render(), so the rows carry no state from one render to the next. The first
 * show starts loading the requirements.
 */
#include "AccountDeletionForm.h"

#include "AccountDeletionModel.h"
#include "DetachedTask.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitText.h"
#include "MacCompactActionButton.h"
#include "MacFormActionButton.h"
#include "MacFormSheet.h"
#include "Palette.h"
#include "PlainTextLabel.h"
#include "ProgressSpinner.h"
#include "ShapePaths.h"
#include "Symbols.h"
#include "TaskScrollArea.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A rounded fill behind a column of parts.
class FilledBox : public QWidget
{
public:
    FilledBox(QColor fill, double radius, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_fill(fill)
        , m_radius(radius)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(ShapePaths::continuousRoundedRect(QRectF(rect()), m_radius), m_fill);
    }

private:
    QColor m_fill;
    double m_radius;
};

// A choice pill: ink when chosen, soft white otherwise.
class ChoicePill : public QAbstractButton
{
public:
    ChoicePill(const QString &text, bool selected, QWidget *parent = nullptr)
        : QAbstractButton(parent)
    {
        setText(text);
        // A click must not change the pill by itself. The model records the choice, and the
        // following render builds a new pill with the new `chosen` value.
        setCheckable(false);
        setProperty("chosen", selected);
        setCursor(Qt::PointingHandCursor);
        setFont(KelvraFonts::system(12, QFont::Medium));
        setAccessibleName(text);
    }
    QSize sizeHint() const override
    {
        // 12 pixels on each side of the text, so a text 60 wide gives a pill of 84 by 32.
        return QSize(fontMetrics().horizontalAdvance(text()) + 24, 32);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool chosen = property("chosen").toBool();
        const QRectF r = QRectF(rect());
        // A radius of half the height gives fully round ends, 16 at the usual height of 32.
        p.fillPath(ShapePaths::continuousRoundedRect(r, r.height() / 2),
                   chosen ? Palette::inkFillColor()
                          : Palette::withOpacity(Palette::surfaceWhite(), 0.78));
        p.setPen(chosen ? QColor(Qt::white) : Palette::mutedInkColor());
        p.drawText(r, Qt::AlignCenter, text());
    }
};

// One member who may receive the organisation: name, the id's end and the mark.
class CandidateRow : public QAbstractButton
{
public:
    // `chosen` is fixed for the row's life; a different successor shows through the rows of the
    // next render.
    CandidateRow(const QString &text, bool chosen, QWidget *parent = nullptr)
        : QAbstractButton(parent)
        , m_chosen(chosen)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFont(KelvraFonts::system(13, QFont::Normal));
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The 200 is only a starting width, since the expanding policy lets the row fill its card. The
    // 24 is the 12 pixel inset that paintEvent() keeps above and below the text.
    QSize sizeHint() const override { return QSize(200, fontMetrics().height() + 24); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        p.fillPath(ShapePaths::continuousRoundedRect(r, 12),
                   Palette::withOpacity(Palette::surfaceWhite(), 0.78));
        const QRectF inner = r.adjusted(12, 12, -12, -12);
        const double mark = 16;
        Symbols::paint(
            p, m_chosen ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
            QRectF(inner.right() - mark, inner.center().y() - mark / 2, mark, mark),
            Palette::inkColor());
        p.setPen(Palette::inkColor());
        // Leaves room for the mark and a gap of 10: a row 300 wide has 276 inside the insets and
        // 250 for the text. Longer names are elided and never run under the mark.
        const QRectF textRect = inner.adjusted(0, 0, -(mark + 10), 0);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(text(), Qt::ElideRight, int(textRect.width())));
    }

private:
    bool m_chosen;
};

QLabel *line(const QString &text, double size, const QColor &color, QWidget *parent,
             QFont::Weight weight = QFont::Normal)
{
    QLabel *label = plainTextLabel(text, size, weight, color, parent);
    label->setWordWrap(true);
    return label;
}

// The text is resolved once, when it is called, and does not follow the language afterwards. That
// is why changeEvent() renders everything again.
QString key(const char *text)
{
    return kitText(text);
}

// The one consent for every dissolution: the mark and the wrapped statement.
class ConsentRow : public QAbstractButton
{
public:
    ConsentRow(bool accepted, QWidget *parent)
        : QAbstractButton(parent)
        , m_accepted(accepted)
    {
        setObjectName(QStringLiteral("macDeletionDissolutionConsent"));
        setCursor(Qt::PointingHandCursor);
        setFont(KelvraFonts::system(13, QFont::Normal));
        setText(key(QT_TRANSLATE_NOOP(
            "Kelvra",
            "我确认有权解散所选组织，已妥善处理成员数据，并理解全部共享业务数据将永久删除。")));
        setAccessibleName(text());
        // Checkable so that the state is exposed with the button, but the mark is painted from
        // m_accepted. A click's own toggle is therefore not drawn; the mark changes when the
        // model's answer builds a new row.
        setCheckable(true);
        setChecked(accepted);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // The statement wraps, so its height depends on the width the layout gives it. Without this
    // the row would keep the height computed for a width of 300 and could cut the text or leave a
    // gap.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return textRect(width).height(); }
    QSize sizeHint() const override { return QSize(300, heightForWidth(300)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(
            p, m_accepted ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
            QRectF(0, 1, mark, mark), Palette::inkColor());
        p.setPen(Palette::inkColor());
        // Draws into the rectangle that heightForWidth() measures, with the same flags, so the
        // lines break where the layout expected.
        p.drawText(textRect(width()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
    }

private:
    static constexpr int mark = 16;
    QRect textRect(int width) const
    {
        // The text starts at 16 + 10 = 26, which leaves 274 of a row 300 wide. The lower bound of
        // 1 keeps the width positive in a row narrower than the mark, and 10000 is just a height
        // the text will not reach.
        const int left = mark + 10;
        return fontMetrics().boundingRect(QRect(left, 0, std::max(1, width - left), 10000),
                                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
    }
    bool m_accepted;
};

} // namespace

AccountDeletionForm::AccountDeletionForm(AccountDeletionModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("accountDeletionForm"));
    // The form takes ownership of the model, which must not be null. The code below uses m_model
    // without checks because it lives as long as the form.
    model->setParent(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_sheet
        = new MacFormSheet(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "注销账号")), nullptr, this);
    outer->addWidget(m_sheet);
    m_sheet->contentLayout()->setSpacing(20);

    QScrollArea *scroll = TaskScrollArea::create(m_sheet);
    m_scrollBody = new QWidget;
    m_column = new QVBoxLayout(m_scrollBody);
    m_column->setContentsMargins(0, 4, 0, 4);
    m_column->setSpacing(20);
    m_warning = line(QString(), 14, Palette::inkColor(), m_scrollBody);
    m_column->addWidget(m_warning);
    // Keeps the contents at the top. The details are later inserted between the warning and this
    // stretch.
    m_column->addStretch(1);
    scroll->setWidget(m_scrollBody);
    // Has to follow setWidget(), which turns the background fill on for the widget it receives.
    m_scrollBody->setAutoFillBackground(false);
    // The scroll area takes the sheet's stretch.
    QLayoutItem *stretch = m_sheet->contentLayout()->takeAt(m_sheet->contentLayout()->count() - 1);
    // takeAt() passes ownership of the item to the caller. The step relies on the last item of the
    // new sheet's content layout being its stretch.
    delete stretch;
    m_sheet->contentLayout()->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_left = new MacFormActionButton(QString(), false, false, 44, m_sheet);
    m_left->setObjectName(QStringLiteral("macAccountDeletionCancel"));
    m_right = new MacFormActionButton(QString(), true, true, 44, m_sheet);
    m_right->setObjectName(QStringLiteral("macAccountDeletionConfirm"));
    buttons->addWidget(m_left, 1);
    buttons->addWidget(m_right, 1);
    m_sheet->contentLayout()->addLayout(buttons);

    // Both buttons keep one connection through the two steps; the model knows which step is
    // current and render() only changes their texts.
    connect(m_left, &QAbstractButton::clicked, m_model, &AccountDeletionModel::cancelOrReturn);
    connect(m_right, &QAbstractButton::clicked, m_model, &AccountDeletionModel::proceed);
    // The sheet's close control and Escape: the close test of the host decides.
    connect(m_sheet, &MacFormSheet::closeRequested, m_model, &AccountDeletionModel::close);
    connect(m_model, &AccountDeletionModel::changed, this, &AccountDeletionForm::render);
    connect(m_model, &AccountDeletionModel::busyChanged, this, &AccountDeletionForm::render);
    render();
}

void AccountDeletionForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget can be shown many times, but the load starts by itself only the first time. After
    // that the retry button in the details starts it again.
    if (!m_started) {
        m_started = true;
        runDetached(m_model->loadRequirements(), "AccountDeletionForm: plan");
    }
}

void AccountDeletionForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        render();
    QWidget::changeEvent(event);
}

// The new row becomes a child of m_details, so this and the other builders may run only after
// renderDetails() has created the current one.
QWidget *AccountDeletionForm::consentRow(bool accepted)
{
    auto *row = new ConsentRow(accepted, m_details);
    connect(row, &QAbstractButton::clicked, m_model,
            &AccountDeletionModel::toggleDissolutionAccepted);
    return row;
}

// Needs a loaded draft, which it dereferences without a test; renderDetails() checks for it first.
// `requirement` refers into that draft and is used only while the card is being built.
QWidget *AccountDeletionForm::organisationCard(const AccountDeletionRequirement &requirement)
{
    // Null as long as nothing is chosen for this organisation, so both uses of `choice` test it.
    const AccountDeletionChoice *choice = m_model->draft()->choiceFor(requirement.orgId);
    const QString action = choice ? choice->action() : QString();
    auto *card = new FilledBox(Palette::withOpacity(Palette::inkColor(), 0.045), 16, m_details);
    card->setObjectName(QStringLiteral("accountDeletionOrg-") + requirement.orgId);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    // The count and its unit read as one text, in the count's plural form ("1 member").
    layout->addWidget(line(
        requirement.orgName + QStringLiteral(" · ")
            + kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "%lld位成员"), requirement.memberCount),
        14, Palette::inkColor(), card, QFont::Medium));
    // Copied because the click handlers run long after this call, when the `requirement` reference
    // may no longer be valid.
    const QString orgId = requirement.orgId;
    auto *pills = new QHBoxLayout;
    pills->setSpacing(10);
    // Captures by reference, which is fine as it is called only within this method. The click
    // handler inside it outlives the method and so captures the model pointer, the id and the
    // action by value.
    const auto addPill = [&](const char *title, const QString &pillAction) {
        auto *pill = new ChoicePill(key(title), action == pillAction, card);
        pill->setObjectName(QStringLiteral("accountDeletionPill-") + pillAction);
        connect(pill, &QAbstractButton::clicked, m_model,
                [model = m_model, orgId, pillAction] { model->chooseAction(orgId, pillAction); });
        pills->addWidget(pill);
    };
    // A handover is offered only when somebody can receive the organisation, and dissolving only
    // when the requirement allows it. If neither holds, the card has no pills and the two notes at
    // its end say why.
    if (!requirement.candidates.isEmpty())
        addPill(QT_TRANSLATE_NOOP("Kelvra", "交接后注销"), AccountDeletionChoice::handover);
    if (requirement.canDissolve)
        addPill(QT_TRANSLATE_NOOP("Kelvra", "解散组织并注销"), AccountDeletionChoice::dissolve);
    pills->addStretch(1);
    layout->addLayout(pills);
    if (action == AccountDeletionChoice::handover) {
        layout->addWidget(line(key(QT_TRANSLATE_NOOP("Kelvra", "选择接收成员")), 11,
                               Palette::mutedInkColor(), card));
        // The end of the id tells members with equal names apart: "member-482913" shows as
        // "482913". right() returns the whole id when it has fewer than six characters.
        for (const AccountSuccessor &candidate : requirement.candidates) {
            auto *row
                = new CandidateRow(candidate.name + QStringLiteral(" · ") + candidate.id.right(6),
                                   choice && choice->successorId() == candidate.id, card);
            row->setObjectName(QStringLiteral("accountDeletionCandidate-") + candidate.id);
            const QString successorId = candidate.id;
            connect(row, &QAbstractButton::clicked, m_model, [model = m_model, orgId, successorId] {
                model->chooseSuccessor(orgId, successorId);
            });
            layout->addWidget(row);
        }
        layout->addWidget(
            line(key(QT_TRANSLATE_NOOP(
                     "Kelvra", "交接负责人／管理员权限，保留组织及共享业务数据，再注销您的账号。")),
                 12, Palette::mutedInkColor(), card));
    }
    if (action == AccountDeletionChoice::dissolve)
        layout->addWidget(line(key(QT_TRANSLATE_NOOP("Kelvra",
                                                     "该组织全部共享业务数据将永久删除，成员的组织"
                                                     "关系将移除；其他成员的个人账号保留。")),
                               12, Palette::dangerRed(), card));
    // This note and the next do not depend on the chosen action; each explains a pill that is
    // absent.
    if (requirement.candidates.isEmpty())
        layout->addWidget(line(key(QT_TRANSLATE_NOOP("Kelvra", "暂无已注册并启用的接收成员。")), 12,
                               Palette::mutedInkColor(), card));
    if (!requirement.canDissolve)
        layout->addWidget(
            line(key(QT_TRANSLATE_NOOP("Kelvra", "您是唯一管理员但并非组织负责人，需先完成交接。")),
                 12, Palette::mutedInkColor(), card));
    return card;
}

// Read-only counterpart of the cards for the confirming step. Like them it needs a loaded draft,
// and the model words the outcome for each organisation.
QWidget *AccountDeletionForm::summary()
{
    auto *box = new QWidget(m_details);
    box->setObjectName(QStringLiteral("accountDeletionSummary"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(
        line(key(QT_TRANSLATE_NOOP("Kelvra", "请核对以下选择。确认后无法恢复账号或已删除的数据。")),
             14, Palette::dangerRed(), box));
    for (const AccountDeletionRequirement &requirement : m_model->draft()->requirements) {
        auto *entry = new QVBoxLayout;
        entry->setSpacing(6);
        entry->addWidget(line(requirement.orgName, 14, Palette::inkColor(), box, QFont::Medium));
        entry->addWidget(
            line(m_model->summaryLine(requirement), 13, Palette::mutedInkColor(), box));
        layout->addLayout(entry);
    }
    return box;
}

// Brings the whole form in line with the model and may be called at any time after construction.
// It also runs for a change of language, so every text is set here and not in the constructor.
void AccountDeletionForm::render()
{
    const bool busy = m_model->isBusy();
    const bool confirming = m_model->isConfirming();
    m_sheet->setTitle(confirming ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "确认注销"))
                                 : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "注销账号")));
    m_sheet->setBusy(busy);
    // Disabling the body disables everything inside it, so the pills, rows and consent need no
    // busy test of their own.
    m_scrollBody->setEnabled(!busy);
    m_warning->setText(key(QT_TRANSLATE_NOOP(
        "Kelvra", "注销后账号、个人资料和登录凭据将永久删除且不可恢复，所有设备将退出登录。")));
    m_left->setText(confirming ? key(QT_TRANSLATE_NOOP("Kelvra", "返回修改"))
                               : key(QT_TRANSLATE_NOOP("Kelvra", "取消")));
    m_left->setEnabled(!busy);
    // Must come after setText(), which replaces a button's shortcut with the one its text defines,
    // or with none. In the confirming step Escape therefore goes back to the choices, just as a
    // click on this button does.
    m_left->setShortcut(QKeySequence(Qt::Key_Escape));
    // Busy is tested first, so the progress text wins over the confirm text while the deletion
    // runs.
    m_right->setText(busy             ? key(QT_TRANSLATE_NOOP("Kelvra", "注销中…"))
                         : confirming ? key(QT_TRANSLATE_NOOP("Kelvra", "确认永久注销"))
                                      : key(QT_TRANSLATE_NOOP("Kelvra", "下一步")));
    m_right->setEnabled(m_model->canProceed());
    m_right->setBusy(busy);
    renderDetails();
}

// Replaces m_details as a whole. Rebuilding avoids keeping track of which cards, candidates and
// notes belong to the current choices.
void AccountDeletionForm::renderDetails()
{
    if (m_details) {
        m_column->removeWidget(m_details);
        // This can run inside a click from a button in the old details: a pill calls
        // chooseAction(), the model emits `changed`, and render() arrives here. Deleting at once
        // would destroy the button while its signal is still being delivered, so the old widget is
        // hidden now and deleted from the event loop.
        m_details->hide();
        m_details->deleteLater();
    }
    m_details = new QWidget(m_scrollBody);
    m_details->setObjectName(QStringLiteral("accountDeletionDetails"));
    auto *layout = new QVBoxLayout(m_details);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    // Loading does not exclude the parts below: a draft or message the model still holds is shown
    // under the spinner.
    if (m_model->isLoading()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *spinner = new ProgressSpinner(ProgressSpinner::ControlSize::Small, m_details);
        row->addWidget(spinner);
        row->addWidget(line(key(QT_TRANSLATE_NOOP("Kelvra", "正在核对组织")), 13,
                            Palette::mutedInkColor(), m_details));
        row->addStretch(1);
        layout->addLayout(row);
    }
    const std::optional<AccountDeletionDraft> &draft = m_model->draft();
    if (draft) {
        // With no organisation that needs a decision, this note takes the place of the cards. It
        // stands outside the step test, so it also appears above the summary.
        if (draft->requirements.isEmpty())
            layout->addWidget(
                line(key(QT_TRANSLATE_NOOP("Kelvra",
                                           "仅您一人使用且由您负责的组织一并删除；其他组织的共享记"
                                           "录保留，并匿名化您的身份。")),
                     13, Palette::mutedInkColor(), m_details));
        if (!m_model->isConfirming()) {
            for (const AccountDeletionRequirement &requirement : draft->requirements)
                layout->addWidget(organisationCard(requirement));
            // One row covers every dissolution: two organisations set to dissolve still ask for a
            // single consent, and with none the row is left out.
            if (draft->hasDissolveChoice())
                layout->addWidget(consentRow(draft->dissolutionAccepted));
        } else {
            layout->addWidget(summary());
        }
    }
    if (!m_model->message().isEmpty()) {
        auto *message = new KelvraFeedback(m_details);
        message->setObjectName(QStringLiteral("accountDeletionMessage"));
        message->setFont(KelvraFonts::system(12, QFont::Normal));
        message->setTextColor(Palette::dangerRed());
        message->setWordWrap(true);
        // The model supplies a text key, which is translated here, so the same message changes
        // language at the next render.
        message->setMessage(kitText(m_model->message()));
        layout->addWidget(message);
        // Loading again is offered only while choosing, and the button is disabled during a load
        // so that it cannot start a second one.
        if (!m_model->isConfirming()) {
            auto *retry = new MacCompactActionButton(
                key(QT_TRANSLATE_NOOP("Kelvra", "重新核对组织")), m_details);
            retry->setObjectName(QStringLiteral("accountDeletionRetry"));
            retry->setEnabled(!m_model->isBusy() && !m_model->isLoading());
            connect(retry, &QAbstractButton::clicked, m_model, [model = m_model] {
                runDetached(model->loadRequirements(), "AccountDeletionForm: plan again");
            });
            layout->addWidget(retry, 0, Qt::AlignLeft);
        }
    }
    // Index 0 is the warning and the stretch comes last, so index 1 puts the details between them.
    // Another widget placed above would have to change this number.
    m_column->insertWidget(1, m_details);
    // Children appear together with their parent only if they exist when it is shown; this one is
    // usually made later, so it is shown explicitly.
    m_details->show();
}
