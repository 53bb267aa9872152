#pragma once

#include "CustomerLinkedProject.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class CustomerFormModel;
class EmptyValueMark;
class FormTextFieldRow;
class KelvraAnchoredPopover;
class KelvraChoiceMenu;
class KelvraFeedback;
class MacFormActionButton;
class MenuFieldLabel;
class OverlayChromeHeader;
class QLabel;
class QVBoxLayout;

// The customer form of the create and edit panels: the header, the card of name, phone and
// kind, the linked projects of an edited customer, the failure line and the save button. Draws
// its model and forwards every edit and click to it.
class CustomerFormSheet : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerFormSheet(CustomerFormModel *model, QWidget *parent = nullptr);
    ~CustomerFormSheet() override;

    CustomerFormModel *model() const { return m_model; }
    OverlayChromeHeader *header() const { return m_header; }
    FormTextFieldRow *nameRow() const { return m_nameRow; }
    // Null while the member may not see the phone.
    FormTextFieldRow *phoneRow() const { return m_phoneRow; }
    MenuFieldLabel *kindButton() const { return m_kindButton; }
    KelvraAnchoredPopover *kindPicker() const { return m_picker; }
    KelvraFeedback *hint() const { return m_hint; }
    MacFormActionButton *saveButton() const { return m_save; }
    // The linked-project cards now shown, in order.
    QList<QWidget *> linkedCards() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildFieldCard(QWidget *parent);
    void render();
    void renderLinked();

    QPointer<CustomerFormModel> m_model;
    OverlayChromeHeader *m_header;
    FormTextFieldRow *m_nameRow = nullptr;
    QWidget *m_phoneDivider = nullptr;
    FormTextFieldRow *m_phoneRow = nullptr;
    MenuFieldLabel *m_kindButton = nullptr;
    KelvraAnchoredPopover *m_picker = nullptr;
    KelvraChoiceMenu *m_choices = nullptr;
    QWidget *m_linkedBlock = nullptr;
    QVBoxLayout *m_linkedColumn = nullptr;
    EmptyValueMark *m_linkedEmpty = nullptr;
    QList<QWidget *> m_cards;
    // What the cards were made from.
    std::optional<QList<CustomerLinkedProject>> m_linkedItems;
    bool m_linkedReadsSignedOn = false;
    KelvraFeedback *m_hint;
    MacFormActionButton *m_save;
};
