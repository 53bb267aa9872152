#pragma once

#include <QWidget>

#include <functional>

class AuthEntry;
class FieldShake;
class AuthOrgSlider;
class AuthPrimaryButton;
class AuthTextRow;
class KelvraFeedback;
class PlainSymbolButton;
class QAbstractButton;
class QVBoxLayout;

// The organisation step: join (offers or a join code) or create, the avatar, the person's name,
// the store's message and "下一步".
class OrganisationStepView : public QWidget
{
    Q_OBJECT

public:
    // Asks for an image file; an empty path changes nothing.
    using FilePicker = std::function<QString(QWidget *parent)>;

    explicit OrganisationStepView(AuthEntry *entry, QWidget *parent = nullptr);

    void setFilePicker(FilePicker picker) { m_picker = std::move(picker); }
    void pickAvatar();

    AuthOrgSlider *slider() const { return m_slider; }
    AuthTextRow *inviteRow() const { return m_inviteRow; }
    AuthTextRow *orgNameRow() const { return m_orgNameRow; }
    AuthTextRow *personRow() const { return m_personRow; }
    AuthPrimaryButton *primaryButton() const { return m_primary; }
    KelvraFeedback *messageLabel() const { return m_message; }
    QAbstractButton *avatarButton() const { return m_avatarButton; }
    PlainSymbolButton *clearAvatarButton() const { return m_clearAvatar; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void rebuildOffers();

    AuthEntry *m_entry;
    AuthOrgSlider *m_slider;
    QWidget *m_offersBox;
    QVBoxLayout *m_offersLayout;
    FieldShake *m_inviteShake;
    AuthTextRow *m_inviteRow;
    FieldShake *m_orgNameShake;
    AuthTextRow *m_orgNameRow;
    FieldShake *m_personShake;
    AuthTextRow *m_personRow;
    PlainSymbolButton *m_clearAvatar;
    QAbstractButton *m_avatarButton;
    KelvraFeedback *m_message;
    AuthPrimaryButton *m_primary;
    FilePicker m_picker;
};
