#pragma once

#include <QPointer>
#include <QWidget>

class AccountDeletionModel;
class KelvraFeedback;
class MacFormActionButton;
class MacFormSheet;
class QLabel;
class QVBoxLayout;
struct AccountDeletionRequirement;

// The account deletion sheet: the warning, the loading row, one card per organisation with its
// choices and the consent, or the summary; the failure line with "重新核对组织"; cancel or
// back, and next or delete.
class AccountDeletionForm : public QWidget
{
    Q_OBJECT
public:
    // Takes `model` over; starts the plan's load when first shown.
    explicit AccountDeletionForm(AccountDeletionModel *model, QWidget *parent = nullptr);

    AccountDeletionModel *model() const { return m_model; }
    MacFormSheet *sheet() const { return m_sheet; }
    MacFormActionButton *leftButton() const { return m_left; }
    MacFormActionButton *rightButton() const { return m_right; }
    // The content below the warning, rebuilt on every change.
    QWidget *details() const { return m_details; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void render();
    void renderDetails();
    QWidget *organisationCard(const AccountDeletionRequirement &requirement);
    QWidget *summary();
    QWidget *consentRow(bool accepted);

    AccountDeletionModel *m_model;
    MacFormSheet *m_sheet;
    QWidget *m_scrollBody;
    QLabel *m_warning;
    QVBoxLayout *m_column;
    QWidget *m_details = nullptr;
    MacFormActionButton *m_left;
    MacFormActionButton *m_right;
    bool m_started = false;
};
