/*
 * Builds the rows of the identity card and keeps them in step with the page model. Typing, Return,
 * focus changes and the clear buttons call into the model's identity, and render(), run on the
 * model's change signal, writes the resulting state back into the widgets. Captions, placeholders
 * and accessible names are kept as translation keys, which retranslate() turns into text at
 * construction and again on a language change. The constructor has to build all the rows before it
 * calls retranslate() and render(), since both use the fields without a check.
 */
#include "ProfileIdentityEditor.h"

#include "AccountLinkRow.h"
#include "AvatarFileDialog.h"
#include "AvatarPalette.h"
#include "DetachedTask.h"
#include "EmailChangeFlow.h"
#include "FieldColors.h"
#include "FieldShake.h"
#include "KelvraAccount.h"
#include "KelvraAvatar.h"
#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "KitText.h"
#include "Motion.h"
#include "OneLineText.h"
#include "Palette.h"
#include "PlainInputFieldStyle.h"
#include "PlainSymbolButton.h"
#include "PlainTextLabel.h"
#include "ProfileIdentity.h"
#include "ProfileOverlays.h"
#include "ProfilePageModel.h"
#include "ProfilePaneHairline.h"
#include "ProfileRules.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int identityRowHeight = 52;
constexpr int badgeSide = 36;

// The avatar with its hairline ring, clickable.
class AvatarBadge : public KelvraAvatar
{
public:
    // Called by a left click and by Space or Return. While it is empty a click does nothing and
    // the keys go on to the base class.
    std::function<void()> clicked;

    explicit AvatarBadge(QWidget *parent)
        : KelvraAvatar(parent)
    {
        setAvatarSize(badgeSide);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        KeyboardFocusRing::setOutline(this, KeyboardFocusRing::capsuleRadius);
    }

protected:
    // Paints the avatar first and the ring over it, so the ring stays visible on a picture. The
    // one-pixel pen is centred on its path, hence the half-pixel inset: on a side of 36 the path
    // runs from 0.5 to 35.5 and the stroke is not cut at the edge.
    void paintEvent(QPaintEvent *event) override
    {
        KelvraAvatar::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.08), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // Acts on the release, and only with the pointer still over the badge, so a press can be
    // called off by dragging away.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && clicked)
            clicked();
    }
    // A disabled badge fades as a disabled image button does, the loaded picture with it.
    void changeEvent(QEvent *event) override
    {
        KelvraAvatar::changeEvent(event);
        if (event->type() != QEvent::EnabledChange)
            return;
        // setGraphicsEffect() takes ownership and deletes the effect set before it, so the null
        // pointer on enabling frees the fade.
        if (isEnabled()) {
            setGraphicsEffect(nullptr);
        } else {
            auto *fade = new QGraphicsOpacityEffect(this);
            fade->setOpacity(FieldColors::disabledFillOpacity);
            setGraphicsEffect(fade);
        }
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && clicked)
            clicked();
        else
            KelvraAvatar::keyPressEvent(event);
    }
};

// The caption starts empty. The caller adds it to m_labels with its key, and retranslate() fills
// in the text.
QLabel *rowLabel(QWidget *parent)
{
    const QColor color = Palette::withOpacity(Palette::inkColor(), 0.46);
    QLabel *label = plainTextLabel(QString(), 13, QFont::Medium, color, parent);
    FieldColors::applyRole(label, QPalette::WindowText, color);
    return label;
}

} // namespace

// The rows appear in the order in which they are added here.
ProfileIdentityEditor::ProfileIdentityEditor(ProfilePageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_rows(new QVBoxLayout(this))
    , m_picker(pickAvatarFile)
{
    setObjectName(QStringLiteral("profileIdentityEditor"));
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);

    auto *avatarRow = new QWidget(this);
    avatarRow->setMinimumHeight(identityRowHeight);
    auto *avatarLayout = new QHBoxLayout(avatarRow);
    avatarLayout->setContentsMargins(0, 0, 0, 0);
    avatarLayout->setSpacing(12);
    QLabel *avatarLabel = rowLabel(avatarRow);
    // The key is kept and not the translated text, so that retranslate() can look it up again in
    // another language. Only the pointer is stored, so a key has to be a string literal or live as
    // long as the editor.
    m_labels.append({avatarLabel, QT_TRANSLATE_NOOP("Kelvra", "头像")});
    avatarLayout->addWidget(avatarLabel);
    avatarLayout->addStretch(1);
    auto *badge = new AvatarBadge(avatarRow);
    badge->setObjectName(QStringLiteral("profileAvatarButton"));
    badge->clicked = [this] { pickAvatar(); };
    m_avatar = badge;
    avatarLayout->addWidget(badge);
    m_rows->addWidget(avatarRow);
    m_rows->addWidget(new ProfilePaneHairline(false, this));

    // textRow() fills both members by reference before it returns, so the field exists from the
    // next line on.
    m_rows->addWidget(textRow(QT_TRANSLATE_NOOP("Kelvra", "昵称"), m_nickname, m_nicknameShake));
    m_nickname->setObjectName(QStringLiteral("profileNickname"));
    m_rows->addWidget(new ProfilePaneHairline(false, this));

    m_email = new AccountLinkRow(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "更换邮箱")), this);
    m_email->setObjectName(QStringLiteral("changeEmail"));
    // begin() is given the account itself, so without one the click does nothing.
    connect(m_email, &QAbstractButton::clicked, this, [this] {
        if (m_model && m_model->account())
            m_model->emailChange()->begin(*m_model->account());
    });
    m_rows->addWidget(m_email);
    m_rows->addWidget(new ProfilePaneHairline(false, this));
    m_phone = new AccountLinkRow(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "更换手机号")), this);
    m_phone->setObjectName(QStringLiteral("changePhone"));
    connect(m_phone, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->overlays()->setBindingPhone(true);
    });
    m_rows->addWidget(m_phone);

    // The hairline and the company row are built for every account and shown or hidden together by
    // render(), so a change of the super flag needs no rebuilding.
    m_companyRule = new ProfilePaneHairline(false, this);
    m_rows->addWidget(m_companyRule);
    m_rows->addWidget(textRow(QT_TRANSLATE_NOOP("Kelvra", "公司名"), m_company, m_companyShake));
    m_company->setObjectName(QStringLiteral("profileCompanyName"));

    // Connects a field to its setter and its commit. textEdited fires for the user's typing but
    // not for setText(), so text written back by render() does not return as another edit. The
    // event filter adds the focus changes.
    const auto bind = [this](QLineEdit *field, auto setText, auto commit) {
        connect(field, &QLineEdit::textEdited, this, [this, setText](const QString &text) {
            if (m_model)
                (m_model->identity()->*setText)(text);
        });
        connect(field, &QLineEdit::returnPressed, this, [this, commit] {
            if (m_model)
                (m_model->identity()->*commit)();
        });
        field->installEventFilter(this);
    };
    bind(m_nickname, &ProfileIdentity::setNickname, &ProfileIdentity::commitNickname);
    bind(m_company, &ProfileIdentity::setCompanyName, &ProfileIdentity::commitCompanyName);

    retranslate();
    if (m_model)
        connect(m_model, &ProfilePageModel::changed, this, &ProfileIdentityEditor::render);
    render();
}

QWidget *ProfileIdentityEditor::avatarButton() const
{
    return m_avatar;
}

void ProfileIdentityEditor::setAvatarPicker(std::function<QString(QWidget *)> picker)
{
    m_picker = std::move(picker);
}

// Builds one captioned text row and returns the shake wrapper around it, which is what the caller
// lays out. The field argument must be the member itself: its address decides between nickname and
// company name, so a local pointer passed for the nickname would be wired up as the company name.
QWidget *ProfileIdentityEditor::textRow(const char *label, QLineEdit *&field, FieldShake *&shake)
{
    auto *row = new QWidget;
    row->setMinimumHeight(identityRowHeight);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    QLabel *caption = rowLabel(row);
    m_labels.append({caption, label});
    layout->addWidget(caption);
    field = new QLineEdit(row);
    PlainInputFieldStyle::apply(field, Palette::inkColor());
    field->setFont(KelvraFonts::system(13, QFont::Medium));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caption's key serves as placeholder and accessible name too. retranslate() reads it back
    // from this property.
    field->setProperty("placeholderKey", QByteArray(label));
    OneLineText::apply(field);
    layout->addWidget(field, 1);
    auto *clear = new PlainSymbolButton(QStringLiteral("xmark"), 11, QSize(22, 22), row);
    clear->setSymbolColor(Palette::withOpacity(Palette::inkColor(), 0.46));
    clear->setCursor(Qt::PointingHandCursor);
    const bool isNickname = &field == &m_nickname;
    clear->setObjectName(isNickname ? QStringLiteral("profileNicknameClear")
                                    : QStringLiteral("profileCompanyClear"));
    clear->setProperty("accessibleKey",
                       QByteArray(isNickname ? QT_TRANSLATE_NOOP("Kelvra", "清除昵称")
                                             : QT_TRANSLATE_NOOP("Kelvra", "清除公司名")));
    // Clears the identity's text and not the line edit. The field empties when render() finds the
    // two texts different, and no commit is called here.
    connect(clear, &QAbstractButton::clicked, this, [this, isNickname] {
        if (!m_model)
            return;
        if (isNickname)
            m_model->identity()->setNickname(QString());
        else
            m_model->identity()->setCompanyName(QString());
    });
    (isNickname ? m_nicknameClear : m_companyClear) = clear;
    layout->addWidget(clear);
    shake = new FieldShake(row);
    shake->setReduceMotion(Motion::reduceMotion());
    return shake;
}

// An empty path from the picker ends this with nothing saved. The save is a coroutine that is not
// awaited, so this returns without knowing how it went.
void ProfileIdentityEditor::pickAvatar()
{
    if (!m_model || !m_picker)
        return;
    const QString path = m_picker(window());
    if (path.isEmpty())
        return;
    runDetached(m_model->identity()->saveAvatarFile(path), "ProfileIdentityEditor: avatar");
}

// Reports the focus changes of the two text fields without swallowing them: the base class's
// answer is returned, so the field still handles the event itself.
bool ProfileIdentityEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (m_model && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        if (watched == m_nickname)
            m_model->identity()->setNicknameFocused(focused);
        else if (watched == m_company)
            m_model->identity()->setCompanyFocused(focused);
    }
    return QWidget::eventFilter(watched, event);
}

void ProfileIdentityEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ProfileIdentityEditor::retranslate()
{
    for (const auto &[label, key] : std::as_const(m_labels))
        label->setText(kitText(key));
    for (QLineEdit *field : {m_nickname, m_company}) {
        const QString key = QString::fromUtf8(field->property("placeholderKey").toByteArray());
        field->setPlaceholderText(kitText(key));
        field->setAccessibleName(kitText(key));
    }
    for (QWidget *clear : {m_nicknameClear, m_companyClear})
        clear->setAccessibleName(
            kitText(clear->property("accessibleKey").toByteArray().constData()));
    m_avatar->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "更换头像")));
}

void ProfileIdentityEditor::render()
{
    if (!m_model)
        return;
    const ProfileIdentity *identity = m_model->identity();
    const std::optional<KelvraAccount> &account = m_model->account();
    // Without an account these widgets keep what they showed last. ProfilePage::renderPane() hides
    // the whole section in that case.
    if (account) {
        m_avatar->setUrl(account->avatarUrl);
        m_avatar->setInitial(KelvraAvatar::initialOf(account->name));
        m_avatar->setFallback(
            AvatarPalette::avatarPaletteColor(account->openId, account->avatarColor));
        m_email->setValue(kitText(ProfileRules::displayedEmail(account->email)));
        m_phone->setValue(kitText(ProfileRules::maskedPhone(account->phone)));
    }
    // setText() moves the cursor to the end and drops the selection and the undo history, so it is
    // called only on a real difference. When the identity already holds what the user typed in
    // mid-word, the cursor stays where it is.
    if (m_nickname->text() != identity->nickname())
        m_nickname->setText(identity->nickname());
    if (m_company->text() != identity->companyName())
        m_company->setText(identity->companyName());
    m_nicknameClear->setVisible(!identity->nickname().isEmpty());
    m_companyClear->setVisible(!identity->companyName().isEmpty());
    m_nicknameShake->setToken(identity->shakeNickname());
    m_companyShake->setToken(identity->shakeCompany());
    // False without an account, so the company row is hidden then as well.
    const bool isSuper = account && account->isSuper;
    m_companyRule->setVisible(isSuper);
    // The wrapper is the widget that textRow() gave to the layout, so hiding it takes the whole
    // row away.
    m_companyShake->setVisible(isSuper);
}
