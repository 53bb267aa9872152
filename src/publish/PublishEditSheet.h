/*
 * Declares the sheet's widgets and keeps a bare pointer to each part, beside a guarded pointer to
 * the model that supplies the content. The constructor takes that model, buildRows makes row
 * widgets under a given parent, and render takes no arguments, so what it draws has to come from
 * the members. The accessors hand the inner widgets to code outside the class.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class KelvraAnchoredPopover;
class KelvraChoiceMenu;
class KelvraDeadlinePopover;
class KelvraFeedback;
class MacFormActionButton;
class MenuFieldLabel;
class OverlayChromeHeader;
class PendingItemConfirmation;
class PublishEditModel;
class QLineEdit;

// The publish record sheet: link, publish time and counted-or-gift rows, the failure line, and
// the delete and save buttons with the delete confirmation. Draws its model and forwards input.
class PublishEditSheet : public QWidget
{
    Q_OBJECT
public:
    explicit PublishEditSheet(PublishEditModel *model, QWidget *parent = nullptr);
    ~PublishEditSheet() override;

    OverlayChromeHeader *header() const { return m_header; }
    QLineEdit *linkField() const { return m_link; }
    MenuFieldLabel *timeButton() const { return m_timeButton; }
    MenuFieldLabel *giftButton() const { return m_giftButton; }
    KelvraDeadlinePopover *timePicker() const { return m_timePicker; }
    KelvraChoiceMenu *giftChoices() const { return m_giftChoices; }
    KelvraFeedback *hint() const { return m_hint; }
    MacFormActionButton *deleteButton() const { return m_delete; }
    MacFormActionButton *saveButton() const { return m_save; }
    PendingItemConfirmation *confirmation() const { return m_confirmation; }

private:
    QWidget *buildRows(QWidget *parent);
    void render();

    // QPointer turns null by itself once the model is destroyed, so test it before use; the sheet
    // may outlive its model.
    QPointer<PublishEditModel> m_model;
    // This pointer has no default value, unlike those set to nullptr, so the constructor must
    // assign it before header() is read.
    OverlayChromeHeader *m_header;
    QLineEdit *m_link = nullptr;
    QWidget *m_timeRow = nullptr;
    MenuFieldLabel *m_timeButton = nullptr;
    KelvraDeadlinePopover *m_timePicker = nullptr;
    KelvraAnchoredPopover *m_timePopover = nullptr;
    QWidget *m_giftDivider = nullptr;
    QWidget *m_giftRow = nullptr;
    MenuFieldLabel *m_giftButton = nullptr;
    KelvraChoiceMenu *m_giftChoices = nullptr;
    KelvraAnchoredPopover *m_giftPopover = nullptr;
    KelvraFeedback *m_hint;
    MacFormActionButton *m_delete = nullptr;
    MacFormActionButton *m_save;
    PendingItemConfirmation *m_confirmation;
};
