/*
 * Draws the invitation panel from two sources, the page model for departments, rights and the busy
 * state, and its invitations flow for the phone, the chosen department, the join code and the
 * list. Widgets are made once in the constructor and refreshed by `render()` on the page's
 * `changed`; the flow itself is listened to only for `refused`. Clicks and typing change the flow,
 * never the widgets directly, so even the department picker opens and closes through a flag in the
 * flow. The invitation rows are the exception to the fixed widgets: they are thrown away and built
 * anew, but only when a key made from their contents differs from the last one.
 */
#include "InvitePanel.h"
#include "StableOrder.h"

#include "CompanyInvitations.h"
#include "CompanyPageModel.h"
#include "DetachedTask.h"
#include "EmptyValueMark.h"
#include "FieldColors.h"
#include "FormRefusalReveal.h"
#include "FormSection.h"
#include "IndicatorLight.h"
#include "JoinCodeButton.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraChoiceMenu.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "MacFormActionButton.h"
#include "MenuFieldLabel.h"
#include "OrganisationRules.h"
#include "OrganisationSheetParts.h"
#include "OverlayChromeHeader.h"
#include "Palette.h"
#include "PlainTextButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace parts = OrganisationSheetParts;

namespace {

// Plain text is forced because a `QLabel` otherwise guesses the format, and a name or address
// holding something like "<b>" would be read as markup. The colour is set once, so a label that
// needs another one is made anew.
QLabel *line(const QString &text, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KelvraFonts::system(size, QFont::Medium));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The state capsule of an invitation: a light and "已加入" or "待加入".
class StateCapsule : public QWidget
{
public:
    // The state is fixed at construction. An invitation that becomes joined gets a new capsule,
    // which works because the joined mark is part of the key in `renderList()`.
    StateCapsule(bool joined, QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 7, 10, 7);
        layout->setSpacing(6);
        const QColor ink = Palette::inkColor();
        layout->addWidget(new IndicatorLight(
            joined ? Palette::statusGreen() : Palette::withOpacity(ink, 0.35), false, 7, this));
        QLabel *text = line(joined ? kitText(QT_TRANSLATE_NOOP("Kelvra", "已加入"))
                                   : kitText(QT_TRANSLATE_NOOP("Kelvra", "待加入")),
                            11, Palette::withOpacity(ink, joined ? 0.78 : 0.46), this);
        layout->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the shadow and the outline. A widget of 60 by 28 gives a shape
        // of 58 by 25 starting at (1, 1), with radius 12.5; its bottom lies at 26, and the shadow,
        // moved down by 1.5, ends at 27.5, still inside the widget.
        const QRectF shape = QRectF(rect()).adjusted(1, 1, -1, -2);
        QPainterPath capsule;
        capsule.addRoundedRect(shape, shape.height() / 2, shape.height() / 2);
        // Painted from back to front: the shadow, the fill over it, then the outline, which would
        // be partly covered if it came before the fill.
        painter.fillPath(capsule.translated(0, 1.5), QColor(0, 0, 0, 14));
        painter.fillPath(capsule, Palette::withOpacity(Palette::surfaceWhite(), 0.78));
        painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
        painter.drawPath(capsule);
    }
};

} // namespace

InvitePanel::InvitePanel(CompanyPageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("invitePanelContent"));
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_joinCode = new JoinCodeButton;
    // Without this policy a right click would not emit `customContextMenuRequested`, and the menu
    // below would never open.
    m_joinCode->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_joinCode, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->invitations().copyJoinCode();
    });
    // A new menu is built for every request, so its texts and enabled entries match that moment.
    // `popup` returns at once, which is why the menu has to delete itself on closing; the point
    // arrives in the button's coordinates and is mapped to the screen.
    connect(m_joinCode, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        QMenu *menu = joinCodeMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_joinCode->mapToGlobal(at));
    });
    m_header = new OverlayChromeHeader(kitText(QT_TRANSLATE_NOOP("Kelvra", "邀请员工")),
                                       kitText(QT_TRANSLATE_NOOP("Kelvra", "关闭邀请员工")), true,
                                       m_joinCode, this);
    // Tested here as well as in `render()`, which disables the close control while the page is
    // busy.
    connect(m_header, &OverlayChromeHeader::closeRequested, this, [this] {
        if (m_model && !m_model->isBusy())
            m_model->closeInvitations();
    });
    layout->addWidget(m_header);

    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = parts::body(this, column);
    QWidget *content = scroll->widget();
    auto *form = new QWidget(content);
    auto *rows = new QVBoxLayout(form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    m_phone = new QLineEdit(form);
    m_phone->setObjectName(QStringLiteral("invitePhone"));
    m_phone->setFrame(false);
    m_phone->setMinimumWidth(220);
    m_phone->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_phone->setFont(KelvraFonts::system(13, QFont::Medium));
    // These hints steer on-screen keyboards only; other characters can still be typed or pasted,
    // so the field's text is not certain to be a number.
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly | Qt::ImhNoPredictiveText);
    FieldColors::apply(m_phone, Palette::inkColor());
    LanguageFollower::follow(m_phone, [field = m_phone] {
        field->setPlaceholderText(kitText(QT_TRANSLATE_NOOP("Kelvra", "手机号")));
        field->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "手机号")));
    });
    connect(m_phone, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_model)
            m_model->invitations().setPhone(text);
    });
    rows->addWidget(parts::labelledRow(parts::caption(QT_TRANSLATE_NOOP("Kelvra", "手机号"), form),
                                       m_phone, form));
    rows->addWidget(parts::divider(form));
    m_department = parts::choiceValue(form);
    m_department->setObjectName(QStringLiteral("inviteDepartment"));
    // Only flips the flag in the flow. The popover follows in `render()`, which compares the flag
    // with what is on screen.
    connect(m_department, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->invitations().setPickingDepartment(
                !m_model->invitations().isPickingDepartment());
    });
    // The whole row is kept because the popover is anchored to it, not to the button inside it.
    m_departmentRow = parts::labelledRow(parts::caption(QT_TRANSLATE_NOOP("Kelvra", "部门"), form),
                                         m_department, form);
    rows->addWidget(m_departmentRow);
    column->addWidget(
        new FormSection(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "邀请信息")), form, content));
    m_choices = new KelvraChoiceMenu;
    m_choices->setObjectName(QStringLiteral("inviteDepartmentChoices"));
    // The department drawn under the pointer, looked up again: one gone since the menu was
    // drawn takes no pick.
    connect(m_choices, &KelvraChoiceMenu::pickedKey, this, [this](const QString &id) {
        if (!m_model)
            return;
        for (const AppDepartment &department : m_model->departments()) {
            if (department.id == id) {
                m_model->invitations().pickDepartment(department.id);
                return;
            }
        }
    });
    m_picker = new KelvraAnchoredPopover(m_choices, this);
    // The popover can also close by itself. Clearing the flag then keeps the next `render()` from
    // opening it again.
    connect(m_picker, &KelvraAnchoredPopover::closed, this, [this] {
        if (m_model)
            m_model->invitations().setPickingDepartment(false);
    });

    m_hint = KelvraFeedback::failureLine(QStringLiteral("inviteHint"), content);
    column->addWidget(m_hint);

    // Starts empty; `renderList()` fills it and is the only place that changes its rows.
    m_list = new QWidget(content);
    m_list->setObjectName(QStringLiteral("inviteList"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    column->addWidget(
        new FormSection(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已邀请")), m_list, content));
    column->addStretch(1);
    layout->addWidget(scroll, 1);

    m_send = parts::footerButton(QT_TRANSLATE_NOOP("Kelvra", "邀请"), false, this);
    m_send->setObjectName(QStringLiteral("inviteSend"));
    connect(m_send, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            runDetached(m_model->invitations().sendInvite(), "InvitePanel: invite");
    });
    layout->addWidget(parts::footer(this, {m_send}));

    // A change in the invitations flow is drawn only when the page model emits `changed` for it,
    // since no other signal leads to `render()`.
    connect(model, &CompanyPageModel::changed, this, &InvitePanel::render);
    // The hint sits under the invitation list, which grows with every invite.
    connect(&model->invitations(), &CompanyInvitations::refused, this,
            [this, scroll] { FormRefusalReveal::reveal(scroll, m_hint); });
    render();
}

// Returns a menu that is not yet shown and belongs to the panel; the caller decides when it opens
// and goes away. What is enabled is settled here and does not follow later changes while the menu
// is open. Copying needs only a code, so it stays possible during other work, while renewing needs
// an idle page and the organisation right.
QMenu *InvitePanel::joinCodeMenu()
{
    auto *menu = new QMenu(this);
    QAction *copy = menu->addAction(kitText(QT_TRANSLATE_NOOP("Kelvra", "复制组织码")));
    copy->setObjectName(QStringLiteral("joinCodeCopy"));
    QAction *renew = menu->addAction(kitText(QT_TRANSLATE_NOOP("Kelvra", "换组织码")));
    renew->setObjectName(QStringLiteral("joinCodeRenew"));
    if (m_model) {
        copy->setEnabled(!m_model->invitations().joinCode().isEmpty());
        renew->setEnabled(!m_model->isBusy() && m_model->canEditOrganization());
    }
    // The handlers hold their own weak pointer, so a page model destroyed while the menu is open
    // turns both entries into no-ops.
    const QPointer<CompanyPageModel> model = m_model;
    connect(copy, &QAction::triggered, menu, [model] {
        if (model)
            model->invitations().copyJoinCode();
    });
    connect(renew, &QAction::triggered, menu, [model] {
        if (model)
            runDetached(model->invitations().renewJoinCode(), "InvitePanel: new join code");
    });
    return menu;
}

// Brings every widget in line with the model and can be run any number of times. Fields and
// popover are touched only where they differ from the model, so a `changed` caused by typing does
// not disturb the typing.
void InvitePanel::render()
{
    if (!m_model)
        return;
    const CompanyInvitations &flow = m_model->invitations();
    const bool busy = m_model->isBusy();
    m_header->setCloseDisabled(busy);
    m_joinCode->setCodeText(kitText(flow.joinCodeText()));
    m_joinCode->setEnabled(!busy && !flow.joinCode().isEmpty());
    // `setText` would throw the cursor to the end, so it is kept for a phone the flow itself has
    // changed.
    if (m_phone->text() != flow.phone())
        m_phone->setText(flow.phone());
    // A department's name is the studio's own text: only the fallback is translated.
    const QString label = flow.departmentLabel();
    m_department->setValue(label);
    // The button shows just the label, so the spoken name adds what it is for: with the label "设计"
    // the source text becomes "部门，设计".
    m_department->setAccessibleName(
        KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "部门，%@")), {label}));
    QStringList names;
    QStringList ids;
    std::optional<qsizetype> chosen;
    const QList<AppDepartment> &departments = m_model->departments();
    // Names and ids are filled in step, so one position means the same department in both. With
    // ids d1, d2, d3 and d2 chosen, the index is 1; it stays unset when nothing is chosen or the
    // chosen department is no longer in the list, and the menu then marks no entry.
    for (qsizetype i = 0; i < departments.size(); ++i) {
        names << departments.at(i).name;
        ids << departments.at(i).id;
        if (departments.at(i).id == flow.departmentId() && !chosen)
            chosen = i;
    }
    m_choices->setOptions(names, ids);
    m_choices->setSelectedIndex(chosen);
    // Opens only when the flag is set, the popover is not up yet and the button is really on
    // screen. The last test matters for the first `render()`, run by the constructor before the
    // panel is shown, when there is nothing to anchor to.
    if (flow.isPickingDepartment() && !m_picker->isVisible() && m_department->isVisible())
        m_picker->popup(m_departmentRow, KelvraAnchoredPopover::ArrowEdge::Top);
    else if (!flow.isPickingDepartment() && m_picker->isVisible())
        m_picker->hide();
    m_hint->setMessage(flow.hint());
    m_hint->setVisible(!flow.hint().isEmpty());
    m_send->setEnabled(!busy);
    m_send->setBusy(busy);
    // The fill dims to 0.28 while the invitation cannot go, sending included; a press before it
    // can still says why.
    m_send->setFillOpacity(flow.canSendInvite() ? 1.0 : 0.28);
    renderList();
}

// Must be called with a live model: `render()` has tested it and this method does not. It works in
// two stages, first settling the order of the rows, then comparing their contents with those last
// drawn and rebuilding only on a difference.
void InvitePanel::renderList()
{
    const CompanyInvitations &flow = m_model->invitations();
    const bool busy = m_model->isBusy();
    // Rows keep the order they were first shown in while the panel is open: a list read again
    // in another order never moves a row, and its revoke button, under the pointer.
    QStringList keys;
    // Identifies an invitation for the order by code, phone and email. Name and joined state are
    // left out, so a row keeps its place when either changes. The separator keeps neighbouring
    // fields apart: "12" with "3" and "1" with "23" would otherwise give the same key.
    for (const AppInvite &invite : flow.invites())
        keys << invite.code + QLatin1Char('\x1f') + invite.phone + QLatin1Char('\x1f')
                + invite.email;
    QList<AppInvite> invites;
    // `arrange` gives positions in the freshly read list. If A, B were shown and the list now
    // reads B, A, the positions are 1, 0 and the rows stay A, B.
    for (const qsizetype position : m_order.arrange(keys))
        invites << flow.invites().at(position);
    QStringList parts;
    // Built after the ordering, so a changed order also changes the key. Writing "|" for the
    // separator, a pending invitation with code A1, name Li and neither phone nor email gives
    // "A1|Li||-", and "+" in place of "-" once joined.
    for (const AppInvite &invite : std::as_const(invites))
        parts << invite.code + QLatin1Char('\x1f') + invite.name + QLatin1Char('\x1f')
                + invite.phone + QLatin1Char('\x1f') + invite.email
                + (invite.joined ? QStringLiteral("+") : QStringLiteral("-"));
    // The busy mark is part of the key because the revoke buttons are enabled or disabled only
    // when they are built.
    const QString key = parts.join(QLatin1Char('\x1e')) + (busy ? QStringLiteral("!") : QString());
    // Most often a change elsewhere, such as a typed digit, ends here, and the rows with their
    // buttons stay as they are.
    if (key == m_listedKey)
        return;
    m_listedKey = key;
    // `takeAt` hands over the layout item but not its widget, so each is disposed of separately.
    // The widget goes by `deleteLater` because this can run inside the click of a revoke button in
    // that very row, which must outlive its own signal.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (invites.isEmpty()) {
        auto *none = new EmptyValueMark(kitText(QT_TRANSLATE_NOOP("Kelvra", "无")), 80, m_list);
        none->setObjectName(QStringLiteral("inviteListEmpty"));
        m_listLayout->addWidget(none);
        // A child added to a parent that is already visible starts hidden, so it is shown
        // explicitly; the rules and rows below need the same.
        none->show();
        return;
    }
    const QColor ink = Palette::inkColor();
    for (qsizetype i = 0; i < invites.size(); ++i) {
        const AppInvite &invite = invites.at(i);
        if (i > 0) {
            // The local list `parts` does not get in the way here: a name before `::` is looked up
            // only among namespaces, types and templates, so this still means the namespace alias.
            QWidget *rule = parts::divider(m_list);
            m_listLayout->addWidget(rule);
            rule->show();
        }
        auto *entry = new QWidget(m_list);
        entry->setObjectName(QStringLiteral("invite-") + invite.code);
        auto *entryLayout = new QVBoxLayout(entry);
        entryLayout->setContentsMargins(0, 0, 0, 0);
        entryLayout->setSpacing(0);
        auto *row = new QWidget(entry);
        row->setMinimumHeight(52);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(line(OrganisationRules::inviteMainLine(invite), 13, ink, row));
        // The phone has a line of its own only beside a name: Li with 123 gets one, 123 without a
        // name does not.
        if (!invite.name.isEmpty() && !invite.phone.isEmpty())
            texts->addWidget(line(invite.phone, 11, Palette::mutedInkColor(), row));
        if (!invite.email.isEmpty())
            texts->addWidget(line(invite.email, 11, Palette::mutedInkColor(), row));
        rowLayout->addLayout(texts, 1);
        auto *state = new StateCapsule(invite.joined, row);
        // Fixed to its own size, so spare width goes to the texts, which have the stretch, and the
        // capsule is not drawn out.
        state->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        rowLayout->addWidget(state, 0, Qt::AlignVCenter);
        entryLayout->addWidget(row);
        // Only a pending invitation that has a code can be revoked; other rows end after their
        // texts and state.
        if (!invite.joined && !invite.code.isEmpty()) {
            auto *revoke
                = new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "撤销邀请")), entry);
            revoke->setObjectName(QStringLiteral("inviteRevoke-") + invite.code);
            revoke->setTextFont(KelvraFonts::system(13, QFont::Medium));
            revoke->setTextColor(Palette::dangerRed());
            revoke->setEnabled(!busy && m_model->canEditOrganization());
            const QPointer<CompanyPageModel> model = m_model;
            // The invitation is captured by value, since the list it comes from is local and gone
            // by the time of a click. The weak model pointer covers a page destroyed in between.
            connect(revoke, &QAbstractButton::clicked, this, [model, invite] {
                if (model)
                    runDetached(model->invitations().cancelInvite(invite), "InvitePanel: revoke");
            });
            entryLayout->addWidget(revoke, 0, Qt::AlignLeft);
        }
        m_listLayout->addWidget(entry);
        entry->show();
    }
}
