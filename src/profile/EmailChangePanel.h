#pragma once

#include "AuthField.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AuthCodeRow;
class AuthPrimaryButton;
class AuthTextRow;
class FieldShake;
class KelvraFeedback;
class ProfilePageModel;
class QLabel;
class QTimer;

// The e-mail change panel's content: the current address (step 1) or the new one (step 2), the
// code row with its resend wait, the store's failure line and the step's button.
class EmailChangePanel : public QWidget
{
    Q_OBJECT
public:
    explicit EmailChangePanel(ProfilePageModel *model, QWidget *parent = nullptr);

    AuthTextRow *newAddressRow() const { return m_newAddress; }
    AuthCodeRow *codeRow() const { return m_code; }
    AuthPrimaryButton *primaryButton() const { return m_primary; }
    KelvraFeedback *errorLine() const { return m_error; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();
    void focusField(std::optional<AuthField> field);

    QPointer<ProfilePageModel> m_model;
    QWidget *m_oldAddressCard;
    QLabel *m_oldAddressTitle;
    QLabel *m_oldAddress;
    FieldShake *m_newAddressCard;
    AuthTextRow *m_newAddress;
    FieldShake *m_codeCard;
    AuthCodeRow *m_code;
    KelvraFeedback *m_error;
    AuthPrimaryButton *m_primary;
    QTimer *m_timeline;
    std::optional<AuthField> m_focused;
};
