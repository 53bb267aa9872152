/*
 * Shows the member's avatar beside a greeting word and a name, on a rounded capsule painted by the
 * widget itself. The constructor builds the row and ends in the signed-out state, so labels and
 * avatar have content before an account arrives. setAccount then changes avatar, name and
 * accessible name together, while setGreetingWord touches only the greeting. paintEvent draws just
 * the background and relies on the room the layout margins keep for the shadow.
 */
#include "HomeAccountCapsule.h"

#include "AvatarPalette.h"
#include "KelvraAvatar.h"
#include "KelvraFonts.h"
#include "Localizer.h"
#include "PaintBands.h"
#include "Palette.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

void setInk(QLabel *label, double opacity)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::withOpacity(Palette::inkColor(), opacity));
    label->setPalette(palette);
}

} // namespace

HomeAccountCapsule::HomeAccountCapsule(QWidget *parent)
    : QWidget(parent)
    , m_avatar(new KelvraAvatar(this))
    , m_greeting(new QLabel(this))
    , m_name(new QLabel(this))
{
    setObjectName(QStringLiteral("macHomeAccount"));
    auto *layout = new QHBoxLayout(this);
    // 8 points of room around the capsule for its shadow.
    layout->setContentsMargins(8 + 12, 8 + 8, 8 + 12, 8 + 8);
    layout->setSpacing(7);
    m_avatar->setAvatarSize(34);
    // The white ring lies over the avatar, its picture too, inside the circle.
    m_avatar->setOutline(Palette::withOpacity(Qt::white, 0.92), 2);
    layout->addWidget(m_avatar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_greeting->setFont(KelvraFonts::system(11, QFont::Medium));
    setInk(m_greeting, 0.52);
    m_name->setFont(KelvraFonts::system(17, QFont::Bold));
    // A name is shown character for character; under the label's automatic format, one that looks
    // like HTML would be rendered as rich text.
    m_name->setTextFormat(Qt::PlainText);
    setInk(m_name, 1);
    texts->addWidget(m_greeting);
    texts->addWidget(m_name);
    layout->addLayout(texts);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccount(std::nullopt);
}

void HomeAccountCapsule::setAccount(const std::optional<KelvraAccount> &account)
{
    const QString signedOut
        = Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "未登录")));
    if (account) {
        m_avatar->setUrl(account->avatarUrl);
        m_avatar->setInitial(KelvraAvatar::initialOf(account->name));
        m_avatar->setFallback(
            AvatarPalette::avatarPaletteColor(account->openId, account->avatarColor));
        m_name->setText(account->name);
    } else {
        m_avatar->setUrl(std::nullopt);
        m_avatar->setInitial(QStringLiteral("星"));
        m_avatar->setFallback(AvatarPalette::avatarPaletteColor(QStringLiteral("星"), QString()));
        m_name->setText(signedOut);
    }
    setAccessibleName(m_name->text());
    // The new name changes the size hint, so the widget takes it at once, even without a parent
    // layout.
    adjustSize();
}

void HomeAccountCapsule::setGreetingWord(const QString &word)
{
    if (m_greeting->text() != word)
        m_greeting->setText(word);
}

QString HomeAccountCapsule::nameText() const
{
    return m_name->text();
}

void HomeAccountCapsule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // This inset of 8 must equal the outer part of the layout margins. A widget 66 high gives a
    // capsule 50 high with radius 25, so both ends are half circles.
    const QRectF capsule = QRectF(rect()).adjusted(8, 8, -8, -8);
    const double radius = capsule.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(capsule, radius, radius);
    // The shadow goes first because the fill is laid over it; moved down by 4, it still ends
    // within the 8 points below the capsule.
    PaintBands::fillPath(painter, shape.translated(0, 4), QColor(0, 0, 0, 12));
    PaintBands::fillPath(painter, shape, Palette::withOpacity(Palette::surfaceWhite(), 0.78));
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    PaintBands::drawPath(painter, shape);
}
