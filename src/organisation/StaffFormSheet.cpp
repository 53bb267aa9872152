/*
 * Builds the settings form for one member once and afterwards only refreshes it. Edits in the
 * widgets go to StaffFormModel, and its `changed` signal brings control back to render(), which
 * copies the draft, the permissions and the busy state into the widgets. Which rows exist is fixed
 * at construction by whether the member is the founder and whether the login is bound, so render()
 * tests those pointers for null. The model is held weakly, and each handler that calls it checks
 * first that it is still there.
 */
#include "StaffFormSheet.h"

#include "DetachedTask.h"
#include "FieldColors.h"
#include "FormRefusalReveal.h"
#include "FormSection.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraChoiceMenu.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "MacFormActionButton.h"
#include "MacSwitch.h"
#include "MenuFieldLabel.h"
#include "OrganisationSheetParts.h"
#include "OverlayChromeHeader.h"
#include "Palette.h"
#include "StaffFormModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace parts = OrganisationSheetParts;

namespace {

// The prompt serves as both placeholder and accessible name and is looked up again whenever the
// follower runs. The lambda keeps the bare pointer, so callers must pass text that lives as long
// as the field, as string literals do.
QLineEdit *valueField(const char *prompt, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setFrame(false);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFont(KelvraFonts::system(13, QFont::Medium));
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Room for the prompt; the caption takes what is left.
    field->setMinimumWidth(220);
    FieldColors::apply(field, Palette::inkColor());
    LanguageFollower::follow(field, [field, prompt] {
        field->setPlaceholderText(kitText(prompt));
        field->setAccessibleName(kitText(prompt));
    });
    return field;
}

} // namespace

// `model` must not be null: its founder flag, choices and draft are read directly while the rows
// are built. The widgets get their values only from the render() at the end, which therefore has
// to come after all of them exist.
StaffFormSheet::StaffFormSheet(StaffFormModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("staffFormSheet"));
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = OrganisationSheetParts::header(QT_TRANSLATE_NOOP("Kelvra", "个人设置"),
                                              QT_TRANSLATE_NOOP("Kelvra", "关闭个人设置"), this);
    // The sheet does not hide itself here; it only passes the request on to the model.
    connect(m_header, &OverlayChromeHeader::closeRequested, this, [this] {
        if (m_model)
            m_model->close();
    });
    layout->addWidget(m_header);

    QVBoxLayout *column = nullptr;
    // `column` is an output argument: body() sets it to the layout that takes the sections, so it
    // is usable only after this call.
    QScrollArea *scroll = parts::body(this, column);
    QWidget *content = scroll->widget();

    auto *memberCard = new QWidget(content);
    auto *rows = new QVBoxLayout(memberCard);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // A founder gets no department row, menu or popover. The four pointers m_department,
    // m_departmentRow, m_choices and m_picker are set together or all stay null, which is why
    // render() tests only the first.
    if (!model->isFounder()) {
        m_department = parts::choiceValue(memberCard);
        m_department->setObjectName(QStringLiteral("staffDepartment"));
        // The click only flips the flag in the model; render() then opens or hides the popover to
        // match it.
        connect(m_department, &QAbstractButton::clicked, this, [this] {
            if (m_model)
                m_model->setPickingDepartment(!m_model->isPickingDepartment());
        });
        m_departmentRow
            = parts::labelledRow(parts::caption(QT_TRANSLATE_NOOP("Kelvra", "部门"), memberCard),
                                 m_department, memberCard);
        rows->addWidget(m_departmentRow);
        rows->addWidget(parts::divider(memberCard));
        QStringList titles;
        // The titles keep the order of departmentChoices(), and the picked index is passed on
        // unchanged, so row 0 is "全员" and row 1 the first department. Sorting or filtering the
        // menu here would pick the wrong department.
        for (const OrganisationRules::MoveTarget &choice : model->departmentChoices())
            titles << choice.title;
        m_choices = new KelvraChoiceMenu(titles, QString());
        m_choices->setObjectName(QStringLiteral("staffDepartmentChoices"));
        connect(m_choices, &KelvraChoiceMenu::pickedAt, this, [this](qsizetype index) {
            if (m_model)
                m_model->pickDepartment(index);
        });
        m_picker = new KelvraAnchoredPopover(m_choices, this);
        // When the popover goes away by itself the flag has to follow. Left true, it would make
        // the next render() open the popover again.
        connect(m_picker, &KelvraAnchoredPopover::closed, this, [this] {
            if (m_model)
                m_model->setPickingDepartment(false);
        });
    }
    m_title = valueField(QT_TRANSLATE_NOOP("Kelvra", "职位"), memberCard);
    m_title->setObjectName(QStringLiteral("staffTitle"));
    // textEdited fires for typing but not for setText(), so render() can write the draft into the
    // field without calling back into the model.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_model)
            m_model->setTitle(text);
    });
    rows->addWidget(parts::labelledRow(
        parts::caption(QT_TRANSLATE_NOOP("Kelvra", "职位"), memberCard), m_title, memberCard));
    // Built always; the render shows it while the signed-in member may see it.
    m_emailDivider = parts::divider(memberCard);
    rows->addWidget(m_emailDivider);
    // Read once: a bound login gets a read-only label, an unbound one an editor. Exactly one of
    // m_emailValue and m_email is set, and a later change of the flag does not swap them.
    const bool bound = model->draft().loginBound;
    m_emailCaption = parts::caption(bound ? QT_TRANSLATE_NOOP("Kelvra", "已登录")
                                          : QT_TRANSLATE_NOOP("Kelvra", "注册邮箱"),
                                    memberCard);
    QWidget *value = nullptr;
    if (bound) {
        m_emailValue = new QLabel(memberCard);
        m_emailValue->setObjectName(QStringLiteral("staffRegisteredEmail"));
        // Keeps an address that contains markup characters from being read as rich text.
        m_emailValue->setTextFormat(Qt::PlainText);
        m_emailValue->setFont(KelvraFonts::system(13, QFont::Medium));
        value = m_emailValue;
    } else {
        m_email = valueField(QT_TRANSLATE_NOOP("Kelvra", "他用来注册的邮箱"), memberCard);
        m_email->setObjectName(QStringLiteral("staffRegisteredEmail"));
        m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText);
        // valueField() names the field by its longer prompt; this puts the row's short caption in
        // its place for assistive tools and leaves the placeholder as it is.
        LanguageFollower::follow(m_email, [field = m_email] {
            field->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "注册邮箱")));
        });
        connect(m_email, &QLineEdit::textEdited, this, [this](const QString &text) {
            if (m_model)
                m_model->setEmail(text);
        });
        value = m_email;
    }
    m_emailRow = parts::labelledRow(m_emailCaption, value, memberCard);
    rows->addWidget(m_emailRow);
    column->addWidget(
        new FormSection(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "成员")), memberCard, content));

    auto *loginRow = new QWidget(content);
    loginRow->setMinimumHeight(52);
    auto *loginLayout = new QHBoxLayout(loginRow);
    loginLayout->setContentsMargins(0, 0, 0, 0);
    auto *loginText = new QLabel(loginRow);
    loginText->setFont(KelvraFonts::system(13, QFont::Medium));
    LanguageFollower::follow(loginText, [loginText] {
        loginText->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "可登录")));
    });
    loginLayout->addWidget(loginText);
    loginLayout->addStretch(1);
    m_allowed = new MacSwitch(loginRow);
    m_allowed->setObjectName(QStringLiteral("staff-allowed"));
    LanguageFollower::follow(m_allowed, [button = m_allowed] {
        button->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "可登录")));
    });
    // `clicked` comes from the user and not from setChecked(), so render() can set the switch
    // without calling setAllowed(). The argument is the state after the click.
    connect(m_allowed, &QAbstractButton::clicked, this, [this](bool checked) {
        if (m_model)
            m_model->setAllowed(checked);
    });
    loginLayout->addWidget(m_allowed);
    column->addWidget(new FormSection(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "登录权限")),
                                      loginRow, content));

    m_hint = KelvraFeedback::failureLine(QStringLiteral("staffFormHint"), content);
    column->addWidget(m_hint);
    column->addStretch(1);
    layout->addWidget(scroll, 1);

    m_leave = parts::footerButton(QT_TRANSLATE_NOOP("Kelvra", "离职"), true, this);
    m_leave->setObjectName(QStringLiteral("staffLeave"));
    connect(m_leave, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->leave();
    });
    m_save = parts::footerButton(QT_TRANSLATE_NOOP("Kelvra", "保存"), false, this);
    m_save->setObjectName(QStringLiteral("staffSave"));
    // save() is a coroutine, so the click starts it and returns at once. Its progress and outcome
    // come back through `changed` and `refused`.
    connect(m_save, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            runDetached(m_model->save(), "StaffFormSheet: save");
    });
    layout->addWidget(parts::footer(this, {m_leave, m_save}));

    // render() has to run before the reveal below: it fills m_hint and makes it visible, so there
    // is a line to scroll to.
    connect(model, &StaffFormModel::changed, this, &StaffFormSheet::render);
    // The hint closes the form, under the permissions of a long one.
    connect(model, &StaffFormModel::refused, this,
            [this, scroll] { FormRefusalReveal::reveal(scroll, m_hint); });
    render();
}

// Runs after every change, each keystroke included, so each step must be harmless when nothing it
// shows has changed.
void StaffFormSheet::render()
{
    if (!m_model)
        return;
    const StaffFormModel &model = *m_model;
    const bool canEdit = model.canEdit();
    const bool working = model.isWorking();
    m_header->setCloseDisabled(working);
    if (m_department) {
        m_department->setValue(model.departmentLabel());
        m_department->setAccessibleName(KitLocale::formatted(
            kitText(QT_TRANSLATE_NOOP("Kelvra", "部门，%@")), {model.departmentLabel()}));
        m_department->setEnabled(canEdit && !working);
        m_choices->setSelectedIndex(model.departmentChoiceIndex());
        // Brings the popover in line with the flag and does nothing when they already agree. It
        // opens only while the button is itself visible, since the popover is anchored to that
        // row.
        if (model.isPickingDepartment() && !m_picker->isVisible() && m_department->isVisible())
            m_picker->popup(m_departmentRow, KelvraAnchoredPopover::ArrowEdge::Top);
        else if (!model.isPickingDepartment() && m_picker->isVisible())
            m_picker->hide();
    }
    // A keystroke travels through setTitle() and `changed` back to this line. Writing the same
    // text again would move the cursor to the end and drop the undo history, so the field is set
    // only when it differs.
    if (m_title->text() != model.draft().title)
        m_title->setText(model.draft().title);
    m_title->setEnabled(canEdit);
    const bool showsEmail = model.showsRegisteredEmail();
    m_emailDivider->setVisible(showsEmail);
    m_emailRow->setVisible(showsEmail);
    // The draft can differ from what was just typed, because the model keeps only ASCII: typing
    // "a中@" leaves "a@" in the draft, and the field is corrected here.
    if (m_email && m_email->text() != model.draft().email)
        m_email->setText(model.draft().email);
    if (m_emailValue)
        m_emailValue->setText(model.draft().email.isEmpty()
                                  ? kitText(QT_TRANSLATE_NOOP("Kelvra", "无"))
                                  : model.draft().email);
    m_allowed->setChecked(model.draft().allowed);
    // The founder's switch shows the login permission but stays locked, whatever canEdit() says.
    m_allowed->setEnabled(!model.isFounder() && canEdit && !working);
    m_hint->setMessage(model.hint());
    // A hidden widget takes no room in the column, so an empty hint leaves no gap.
    m_hint->setVisible(!model.hint().isEmpty());
    m_leave->setVisible(model.showsLeave());
    m_leave->setEnabled(!working);
    m_save->setEnabled(model.canSave());
    m_save->setBusy(working);
}
