/*
 * Builds the department sheet once and afterwards only copies the model's state into its widgets.
 * Input goes one way, from a widget's signal to a model method, and comes back through `changed`,
 * which runs `render()`. The delete takes a longer path: the button makes the model ask,
 * `render()` gives the confirmation an item, and the answer there starts the delete or cancels it.
 * Saving and deleting are coroutines started detached, so their outcome is seen only through the
 * model's signals.
 */
#include "DepartmentSettingsSheet.h"

#include "DepartmentSettingsModel.h"
#include "DetachedTask.h"
#include "FieldColors.h"
#include "FormRefusalReveal.h"
#include "FormSection.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitEnvironment.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "MacFormActionButton.h"
#include "OrganisationSheetParts.h"
#include "OverlayChromeHeader.h"
#include "Palette.h"
#include "PendingItemConfirmation.h"
#include "PermissionSettingsEditor.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace parts = OrganisationSheetParts;

// The model is held weakly, so each handler tests it first. The widgets must all exist before the
// closing `render()`, which writes to every one of them and draws the state the model already has,
// for which no `changed` will come.
DepartmentSettingsSheet::DepartmentSettingsSheet(DepartmentSettingsModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("departmentSettingsSheet"));
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = OrganisationSheetParts::header(QT_TRANSLATE_NOOP("Kelvra", "部门设置"),
                                              QT_TRANSLATE_NOOP("Kelvra", "关闭部门设置"), this);
    connect(m_header, &OverlayChromeHeader::closeRequested, this, [this] {
        if (m_model)
            m_model->close();
    });
    layout->addWidget(m_header);

    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = parts::body(this, column);
    QWidget *content = scroll->widget();
    m_name = new QLineEdit(content);
    m_name->setObjectName(QStringLiteral("departmentName"));
    m_name->setFrame(false);
    m_name->setMinimumWidth(220);
    m_name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_name->setFont(KelvraFonts::system(13, QFont::Medium));
    FieldColors::apply(m_name, Palette::inkColor());
    // The texts are looked up inside the function, so each run of it takes the language in force
    // at that time.
    LanguageFollower::follow(m_name, [field = m_name] {
        field->setPlaceholderText(kitText(QT_TRANSLATE_NOOP("Kelvra", "部门名")));
        field->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "部门名称")));
    });
    // `textEdited` reports typing only, not `setText`, so a name written by `render()` does not
    // come back as an edit.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_model)
            m_model->setName(text);
    });
    QWidget *nameRow = parts::labelledRow(
        parts::caption(QT_TRANSLATE_NOOP("Kelvra", "部门名称"), content), m_name, content);
    column->addWidget(new FormSection(QString(), nameRow, content));
    m_editor = new PermissionSettingsEditor(content);
    connect(m_editor, &PermissionSettingsEditor::boxClicked, this,
            [this](const PermissionBox &box) {
                if (m_model)
                    m_model->clickPermission(box);
            });
    column->addWidget(m_editor);
    m_hint = KelvraFeedback::failureLine(QStringLiteral("departmentHint"), content);
    column->addWidget(m_hint);
    column->addStretch(1);
    layout->addWidget(scroll, 1);

    m_delete = parts::footerButton(QT_TRANSLATE_NOOP("Kelvra", "删除部门"), true, this);
    m_delete->setObjectName(QStringLiteral("departmentDelete"));
    // Only asks: the model answers with the confirmation or, for a department with children, with
    // a hint.
    connect(m_delete, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->requestDelete();
    });
    m_save = parts::footerButton(QT_TRANSLATE_NOOP("Kelvra", "保存"), false, this);
    m_save->setObjectName(QStringLiteral("departmentSave"));
    connect(m_save, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            runDetached(m_model->save(), "DepartmentSettingsSheet: save");
    });
    layout->addWidget(parts::footer(this, {m_delete, m_save}));

    // The handler ignores the item it is given, because the model already knows which department
    // it edits.
    m_confirmation = new PendingItemConfirmation(
        kitText(QT_TRANSLATE_NOOP("Kelvra", "删除这个部门？")),
        kitText(QT_TRANSLATE_NOOP("Kelvra", "删除部门")), true, QString(),
        [this](const QVariant &) {
            if (m_model)
                runDetached(m_model->performDelete(), "DepartmentSettingsSheet: delete");
        },
        this);
    // An item that empties while the model is idle means the question was dismissed. When
    // `render()` empties it after the model lowered its flag, `cancelDelete()` finds nothing to
    // cancel and emits nothing, so the two cannot keep calling each other.
    connect(m_confirmation, &PendingItemConfirmation::itemChanged, this, [this] {
        if (m_model && !m_confirmation->item().isValid() && !m_model->isWorking())
            m_model->cancelDelete();
    });

    connect(model, &DepartmentSettingsModel::changed, this, &DepartmentSettingsSheet::render);
    // The model emits `refused` after `changed`, so `render()` has already set and shown the hint
    // that is scrolled to here.
    connect(model, &DepartmentSettingsModel::refused, this,
            [this, scroll] { FormRefusalReveal::reveal(scroll, m_hint); });
    render();
}

void DepartmentSettingsSheet::render()
{
    if (!m_model)
        return;
    const DepartmentSettingsModel &model = *m_model;
    const bool working = model.isWorking();
    m_header->setCloseDisabled(working);
    // Written only when different, as `setText` moves the cursor to the end. While someone types
    // in the middle of the name, draft and field agree and the field is left alone; a name trimmed
    // by a save differs and is replaced.
    if (m_name->text() != model.draft().name)
        m_name->setText(model.draft().name);
    // Takes the opposite of the edit right; the model tests the same right again on each click.
    m_editor->setOwner(!model.canEdit());
    m_editor->setPermissions(model.draft().permissions);
    m_hint->setMessage(model.hint());
    m_hint->setVisible(!model.hint().isEmpty());
    // The right decides whether the button is there at all, running work only whether it can be
    // pressed.
    m_delete->setVisible(model.showsDelete());
    m_delete->setEnabled(!working);
    m_save->setEnabled(model.canSave());
    m_save->setBusy(working);
    // A valid item stands for an open question and an empty one for none. This comes before the
    // dialog's text is set, since there may be no dialog until then.
    m_confirmation->setItem(model.isConfirmingDelete() ? QVariant(model.saved().id) : QVariant());
    // The question stays the title; what the deletion takes with it is the text under it.
    if (m_confirmation->dialog())
        m_confirmation->dialog()->setInformativeText(model.deleteMessage());
}
