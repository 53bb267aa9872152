#pragma once

#include <QPointer>
#include <QWidget>

class AccountLinkRow;
class FieldShake;
class KelvraAvatar;
class ProfilePageModel;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The identity card of the editor pane: avatar, nickname, the e-mail and phone rows and, for a
// super admin, the company name. Edits go to the page model's identity.
class ProfileIdentityEditor : public QWidget
{
    Q_OBJECT
public:
    explicit ProfileIdentityEditor(ProfilePageModel *model, QWidget *parent = nullptr);

    QLineEdit *nicknameField() const { return m_nickname; }
    QLineEdit *companyField() const { return m_company; }
    FieldShake *nicknameShake() const { return m_nicknameShake; }
    FieldShake *companyShake() const { return m_companyShake; }
    AccountLinkRow *emailRow() const { return m_email; }
    AccountLinkRow *phoneRow() const { return m_phone; }
    QWidget *avatarButton() const;
    // Asks for a picture and saves it; the dialog is replaced in tests.
    void pickAvatar();
    void setAvatarPicker(std::function<QString(QWidget *)> picker);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Field;
    QWidget *textRow(const char *label, QLineEdit *&field, FieldShake *&shake);
    void render();
    void retranslate();

    QPointer<ProfilePageModel> m_model;
    QVBoxLayout *m_rows;
    KelvraAvatar *m_avatar;
    QLineEdit *m_nickname = nullptr;
    FieldShake *m_nicknameShake = nullptr;
    QWidget *m_nicknameClear = nullptr;
    AccountLinkRow *m_email;
    AccountLinkRow *m_phone;
    QWidget *m_companyRule;
    QLineEdit *m_company = nullptr;
    FieldShake *m_companyShake = nullptr;
    QWidget *m_companyClear = nullptr;
    QList<QPair<QLabel *, const char *>> m_labels;
    std::function<QString(QWidget *)> m_picker;
};
