#pragma once

#include "Motion.h"

#include <QWidget>

#include <functional>
#include <optional>

class AuthEntry;
class FieldShake;
class AuthOrgSlider;
class AuthPrimaryButton;
class AuthTextRow;
class KelvraFeedback;
class OpacityFade;
class PlainSymbolButton;
class QAbstractButton;
class QVBoxLayout;

// The organisation step: join (offers or a join code) or create, the avatar, the person's name,
// the store's message and "下一步". The fields that come with a change of the mode fade in
// where they stand while those that go fade out there (ease-in-out 0.16 s); choosing or
// cancelling an offer fades the code card and the offers' new look the same way along a spring
// (response 0.4 s, damping 0.8); under reduced motion both are an ease-out of 0.08 s.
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
    QWidget *offersBox() const { return m_offersBox; }
    OpacityFade *offersFade() const { return m_offersFade; }
    OpacityFade *inviteFade() const { return m_inviteFade; }
    OpacityFade *orgNameFade() const { return m_orgNameFade; }

    // The curves of a change of the mode and of the chosen offer (reduced motion included).
    static Motion::Curve modeCurve();
    static Motion::Curve offerCurve();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void rebuildOffers();
    // Shows or hides one of the fields, fading along `curve` when there is one; a field that
    // goes leaves a picture of itself fading out where it stood, unless one was left already.
    void place(QWidget *field, OpacityFade *fade, bool shown,
               const std::optional<Motion::Curve> &curve, bool pictureLeft = false);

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
    OpacityFade *m_offersFade = nullptr;
    OpacityFade *m_inviteFade = nullptr;
    OpacityFade *m_orgNameFade = nullptr;
    bool m_rendered = false;
    bool m_wasJoining = true;
    QString m_wasSelected;
};
