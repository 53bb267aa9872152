/*
 * Draws the organisation step from an AuthEntry and passes edits, clicks and focus changes back to
 * it. The entry holds the form's values; the view keeps only what it needs to notice a change: the
 * last mode, the last chosen offer and a signature of the offers. Each changed() runs render(),
 * which picks a curve, rebuilds the offers if their signature differs, lets place() show or hide
 * the optional fields, and then refreshes texts, avatar, message and button.
 */
#include "OrganisationStepView.h"

#include "AvatarFileDialog.h"

#include "AuthEntry.h"
#include "AuthFieldCard.h"
#include "AuthOrgSlider.h"
#include "AuthPrimaryButton.h"
#include "AuthTextRow.h"
#include "AvatarImageReader.h"
#include "AvatarThumbnailButton.h"
#include "DetachedTask.h"
#include "FieldShake.h"
#include "JoinOfferCapsule.h"
#include "KelvraFeedback.h"
#include "KitText.h"
#include "OpacityFade.h"
#include "Palette.h"
#include "PlainLabel.h"
#include "PlainSymbolButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

// `entry` must not be null and must stay alive while the view is in use: it is connected here and
// read by render() without a test. The file picker starts as pickAvatarFile and can be replaced
// through setFilePicker().
OrganisationStepView::OrganisationStepView(AuthEntry *entry, QWidget *parent)
    : QWidget(parent)
    , m_entry(entry)
    , m_picker(pickAvatarFile)
{
    setObjectName(QStringLiteral("organisationStep"));
    m_slider = new AuthOrgSlider(
        {QString::fromUtf8(AuthEntry::joinMode), QString::fromUtf8(AuthEntry::createMode)});

    m_offersBox = new QWidget;
    m_offersLayout = new QVBoxLayout(m_offersBox);
    m_offersLayout->setContentsMargins(0, 0, 0, 0);
    m_offersLayout->setSpacing(12);

    m_inviteRow = new AuthTextRow(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "组织码")),
                                  QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "组织码")),
                                  AuthField::Invite, {false, false, false, true, false});
    m_inviteRow->lineEdit()->setObjectName(QStringLiteral("joinCode"));
    // The shake wrapper, not the row, goes into the layout and is shown, hidden and faded; the row
    // inside it carries the text and the focus.
    m_inviteShake = AuthFieldCard::inShake(m_inviteRow);
    m_orgNameRow = new AuthTextRow(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "组织名")),
                                   QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "组织名")),
                                   AuthField::OrgName, {false, false, false, true, false});
    m_orgNameRow->lineEdit()->setObjectName(QStringLiteral("orgName"));
    m_orgNameShake = AuthFieldCard::inShake(m_orgNameRow);
    m_personRow = new AuthTextRow(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "姓名")),
                                  QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "姓名")),
                                  AuthField::PersonName, {false, false, false, true, true});
    m_personRow->lineEdit()->setObjectName(QStringLiteral("personName"));
    m_personShake = AuthFieldCard::inShake(m_personRow);

    auto *avatarRow = new QWidget;
    avatarRow->setMinimumHeight(48);
    auto *avatarLayout = new QHBoxLayout(avatarRow);
    avatarLayout->setContentsMargins(0, 0, 0, 0);
    avatarLayout->setSpacing(12);
    auto *avatarTitle
        = new PlainLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "头像")), 13, QFont::Medium,
                         Palette::withOpacity(Palette::inkColor(), 0.46));
    avatarTitle->setFixedWidth(64);
    m_clearAvatar = new PlainSymbolButton(QStringLiteral("xmark"), 11, QSize(22, 22));
    m_clearAvatar->setObjectName(QStringLiteral("clearAvatar"));
    m_clearAvatar->setSymbolColor(Palette::withOpacity(Palette::inkColor(), 0.46));
    m_clearAvatar->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "清除头像")));
    auto *thumbnail = new AvatarThumbnailButton;
    thumbnail->setObjectName(QStringLiteral("avatarThumbnail"));
    // Kept as a QAbstractButton, but render() casts it back to AvatarThumbnailButton, so no other
    // type may be stored here.
    m_avatarButton = thumbnail;
    avatarLayout->addWidget(avatarTitle);
    avatarLayout->addStretch(1);
    avatarLayout->addWidget(m_clearAvatar);
    avatarLayout->addWidget(thumbnail);
    auto *avatarCard = new AuthFieldCard;
    avatarCard->addContent(avatarRow);

    auto *fields = new QVBoxLayout;
    fields->setContentsMargins(0, 28, 0, 0);
    fields->setSpacing(12);
    fields->addWidget(m_offersBox);
    fields->addWidget(m_inviteShake);
    fields->addWidget(m_orgNameShake);
    fields->addWidget(avatarCard);
    fields->addWidget(m_personShake);

    m_message = KelvraFeedback::failureLine(QStringLiteral("organisationMessage"), nullptr);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_primary = new AuthPrimaryButton(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "下一步")));
    m_primary->setObjectName(QStringLiteral("organisationPrimary"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_slider);
    layout->addLayout(fields);
    layout->addSpacing(12);
    layout->addWidget(m_message);
    layout->addSpacing(24);
    layout->addWidget(m_primary);
    // The fields that come and go start hidden; the first render places them at once.
    for (QWidget *field : {m_offersBox, static_cast<QWidget *>(m_inviteShake),
                           static_cast<QWidget *>(m_orgNameShake)})
        field->hide();
    // Only these three fields depend on the mode or the chosen offer. The avatar card and the name
    // row show in both modes and need no fade.
    m_offersFade = new OpacityFade(m_offersBox);
    m_inviteFade = new OpacityFade(m_inviteShake);
    m_orgNameFade = new OpacityFade(m_orgNameShake);

    // Edits go directly to the entry; the rows get their text back from it in render().
    connect(m_slider, &AuthOrgSlider::modeChosen, entry, &AuthEntry::setOrgMode);
    connect(m_inviteRow, &AuthTextRow::textEdited, entry, &AuthEntry::setInvite);
    connect(m_orgNameRow, &AuthTextRow::textEdited, entry, &AuthEntry::setOrgName);
    connect(m_personRow, &AuthTextRow::textEdited, entry, &AuthEntry::setPersonName);
    for (AuthTextRow *row : {m_inviteRow, m_orgNameRow, m_personRow}) {
        connect(row, &AuthTextRow::submitted, entry, &AuthEntry::submitFromKeyboard);
        connect(row, &AuthTextRow::focusEntered, entry,
                [entry](AuthField field) { entry->setFocused(field); });
    }
    connect(m_clearAvatar, &QAbstractButton::clicked, entry, &AuthEntry::clearAvatar);
    connect(m_avatarButton, &QAbstractButton::clicked, this, &OrganisationStepView::pickAvatar);
    // The entry is the connection's context and the owner of the coroutine's code, so the
    // submission does not depend on this view staying alive.
    connect(m_primary, &QAbstractButton::clicked, entry, [entry] {
        runDetached(entry->submitOrganization(), "OrganisationStepView: submitOrganization");
    });
    connect(entry, &AuthEntry::changed, this, &OrganisationStepView::render);
    connect(entry, &AuthEntry::focusRequested, this, [this](std::optional<AuthField> field) {
        // The focus moves on the next pass of the event loop, after the slots now running have
        // returned, so a render in the same call has already placed the fields. The timer is
        // dropped if the view is destroyed first. An empty `field` equals none of the three values
        // and moves nothing.
        QTimer::singleShot(0, this, [this, field] {
            if (field == AuthField::PersonName)
                m_personRow->focusField();
            else if (field == AuthField::OrgName)
                m_orgNameRow->focusField();
            else if (field == AuthField::Invite)
                m_inviteRow->focusField();
        });
    });
    render();
}

void OrganisationStepView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Asked on each show and not in the constructor, so a view that is built but never shown makes
    // no request.
    m_entry->ensureOffersLoaded();
}

// A missing picker, an empty path and a file that cannot be read all end early and leave the
// present avatar untouched.
void OrganisationStepView::pickAvatar()
{
    const QString path = m_picker ? m_picker(this) : QString();
    if (path.isEmpty())
        return;
    const std::optional<AvatarImageReader::Avatar> avatar = AvatarImageReader::read(path);
    if (!avatar)
        return;
    m_entry->setAvatar(avatar->image, avatar->dataURL);
}

void OrganisationStepView::rebuildOffers()
{
    // takeAt() gives up ownership of the layout item, so the item is deleted by hand. Its widget
    // has to wait for deleteLater(): the rebuild can come from a click on that very capsule,
    // through chooseOffer(), changed() and render(), and the capsule must survive its own signal.
    while (QLayoutItem *item = m_offersLayout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    for (const JoinOffer &offer : m_entry->offers()) {
        auto *capsule = new JoinOfferCapsule(offer, offer.id() == m_entry->selectedOrgId());
        // Copied into the handler by value, since the offer reference is good only during the
        // loop.
        const QString id = offer.id();
        connect(capsule, &JoinOfferCapsule::joinRequested, m_entry,
                [this, id] { m_entry->chooseOffer(id); });
        connect(capsule, &JoinOfferCapsule::cancelRequested, m_entry, &AuthEntry::cancelOffer);
        m_offersLayout->addWidget(capsule);
    }
}

Motion::Curve OrganisationStepView::modeCurve()
{
    if (Motion::reduceMotion())
        return Motion::reducedEaseOut();
    return {160, QEasingCurve(QEasingCurve::InOutQuad)};
}

Motion::Curve OrganisationStepView::offerCurve()
{
    return Motion::reduceMotion() ? Motion::reducedEaseOut() : Motion::stateSpring();
}

void OrganisationStepView::place(QWidget *field, OpacityFade *fade, bool shown,
                                 const std::optional<Motion::Curve> &curve, bool pictureLeft)
{
    // Most renders change no visibility, for example while a name is typed; they stop here and
    // start no fade.
    if (shown == fade->isShown())
        return;
    if (!curve) {
        fade->jumpTo(shown);
        return;
    }
    if (shown) {
        fade->fadeTo(true, *curve);
        return;
    }
    // The picture has to be taken while the field still stands there. The field itself then goes
    // at once, and only the picture fades along the curve.
    if (!pictureLeft)
        OpacityFade::fadeOutPicture(field, *curve);
    fade->jumpTo(false);
}

void OrganisationStepView::render()
{
    const AuthEntry &e = *m_entry;
    // Any mode other than createMode counts as joining.
    const bool joining = e.orgMode() != QString::fromUtf8(AuthEntry::createMode);
    m_slider->setMode(e.orgMode());
    // A change of the mode or of the chosen offer on screen animates; the first render and
    // every other change show at once.
    std::optional<Motion::Curve> curve;
    if (m_rendered && isVisible()) {
        // A change of mode wins over a change of offer: if both differ, the 160 ms mode curve is
        // used for all the fields (or the reduced one).
        if (joining != m_wasJoining)
            curve = modeCurve();
        else if (e.selectedOrgId() != m_wasSelected)
            curve = offerCurve();
    }
    // Recorded even when nothing was animated, so a change made while the view was hidden is not
    // played back at a later render.
    m_rendered = true;
    m_wasJoining = joining;
    m_wasSelected = e.selectedOrgId();
    // The signature joins each offer's id and name, the chosen id and the mode. One offer 7 named
    // North, none chosen, while joining gives "7|North;;join"; choosing it gives "7|North;7;join"
    // and so a rebuild. Even without offers it holds a semicolon, so it differs from the unset
    // property and the first render always builds.
    QStringList offerState;
    for (const JoinOffer &offer : e.offers())
        offerState << offer.id() + QLatin1Char('|') + offer.name();
    offerState << e.selectedOrgId() << (joining ? QStringLiteral("join") : QString());
    const QString signature = offerState.join(QLatin1Char(';'));
    bool offersPictured = false;
    if (signature != property("offersSignature").toString()) {
        setProperty("offersSignature", signature);
        // The offers' old look fades out over their new one.
        if (curve && m_offersFade->isShown())
            offersPictured = OpacityFade::fadeOutPicture(m_offersBox, *curve) != nullptr;
        // Must follow the picture above, which would otherwise show the new capsules.
        rebuildOffers();
    }
    // On a switch from joining to creating with offers on screen, the picture was already left
    // above; `offersPictured` stops place() from leaving a second one.
    place(m_offersBox, m_offersFade, joining && !e.offers().isEmpty(), curve, offersPictured);
    // Choosing an offer takes the code card away, and cancelling it brings the card back; in
    // create mode it is hidden either way.
    place(m_inviteShake, m_inviteFade, joining && e.selectedOrgId().isEmpty(), curve);
    place(m_orgNameShake, m_orgNameFade, !joining, curve);
    m_inviteRow->setText(e.invite());
    m_orgNameRow->setText(e.orgName());
    m_personRow->setText(e.personName());
    m_inviteShake->setToken(e.shakeToken(AuthField::Invite));
    m_orgNameShake->setToken(e.shakeToken(AuthField::OrgName));
    m_personShake->setToken(e.shakeToken(AuthField::PersonName));
    static_cast<AvatarThumbnailButton *>(m_avatarButton)->setImage(e.avatarImage());
    m_clearAvatar->setVisible(!e.avatarImage().isNull());
    const std::optional<QString> message = e.errorMessage();
    m_message->setMessage(message.value_or(QString()));
    // Visibility follows whether there is a message, not its length: a message that is present but
    // empty still keeps the line.
    m_message->setVisible(message.has_value());
    const bool busy = e.isLoggingIn();
    m_primary->setWorking(busy);
    // Disabled while a login runs, so a second click cannot start another submitOrganization().
    m_primary->setEnabled(!busy);
}
