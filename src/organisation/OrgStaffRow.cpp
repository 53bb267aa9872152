/*
 * Draws one member as a row of fixed height and turns mouse input into signals. Everything shown
 * comes from the `Inputs` last given to `setInputs`, which updates the avatar, the menu button and
 * the accessibility texts, then places the children again and asks for a repaint. The painting
 * code and the small rule methods (`fillColor`, `markSymbol`, `showsChip`, `contentLeft`) read
 * that same copy, so they agree with each other. A press stores its position and the member's id;
 * the move and release handlers use these to decide between a drag, a click and nothing.
 */
#include "OrgStaffRow.h"

#include "AvatarPalette.h"
#include "KelvraAvatar.h"
#include "KelvraFonts.h"
#include "KitAccessibility.h"
#include "OrganisationRules.h"
#include "Palette.h"
#include "ProfilePaneMenuButton.h"
#include "Symbols.h"

#include <QApplication>
#include <QMouseEvent>

#include <utility>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int rowPadding = 10;
constexpr int rowMarkSide = 22;
constexpr int rowAvatarSide = 36;
constexpr int rowGap = 12;
constexpr double rowRadius = 12;

} // namespace

OrgStaffRow::OrgStaffRow(QWidget *parent)
    : QWidget(parent)
    , m_avatar(new KelvraAvatar(this))
    , m_menu(new ProfilePaneMenuButton(QStringLiteral("ellipsis"),
                                       QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "个人设置")),
                                       this))
{
    // Qt then repaints the widget when the pointer enters or leaves; `m_hovered` itself is kept by
    // the enter and leave handlers.
    setAttribute(Qt::WA_Hover);
    // Read as a clickable row, selected exactly while its record is.
    KitAccessibility::setSelectableRow(this, false);
    setFixedHeight(rowHeight);
    m_avatar->setAvatarSize(rowAvatarSide);
    // Presses on the avatar fall through to the row, so they can start a click or a drag like
    // presses anywhere else on it.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_menu->setObjectName(QStringLiteral("staffRowMenu"));
    // A press acts on the member drawn when it came: a row given to another member meanwhile
    // (the list changed under the pointer) takes no click.
    connect(m_menu, &QAbstractButton::pressed, this,
            [this] { m_menuPressedId = m_inputs.row.id; });
    // The exchange takes the stored id and clears it, so one press serves one click. A click that
    // finds no stored id is passed on, as there is nothing to compare it with.
    connect(m_menu, &QAbstractButton::clicked, this, [this] {
        const std::optional<QString> pressed = std::exchange(m_menuPressedId, std::nullopt);
        if (!pressed || *pressed == m_inputs.row.id)
            emit menuClicked();
    });
}

void OrgStaffRow::setInputs(const Inputs &inputs)
{
    // Compared before `m_inputs` is overwritten, since afterwards the old values are gone. The
    // avatar is set up again when the record, the picture or the colour differs; a change of
    // selection or menu state alone leaves it untouched.
    const bool sameRecord = m_inputs.row == inputs.row && m_inputs.avatarURL == inputs.avatarURL
        && m_inputs.avatarColor == inputs.avatarColor;
    m_inputs = inputs;
    if (!sameRecord) {
        const AppStaffRecord &row = m_inputs.row;
        // The two overrides fall back differently: a picture URL that is set wins whatever its
        // text, while a colour gives way to the record's own when it is empty.
        m_avatar->setUrl(m_inputs.avatarURL ? m_inputs.avatarURL : row.avatarUrl);
        m_avatar->setInitial(KelvraAvatar::initialOf(row.name));
        m_avatar->setFallback(AvatarPalette::avatarPaletteColor(
            row.id, m_inputs.avatarColor.isEmpty() ? row.avatarColor : m_inputs.avatarColor));
    }
    m_menu->setVisible(m_inputs.showsMenu);
    m_menu->setEnabled(!m_inputs.disabled);
    setAccessibleName(OrganisationRules::rowAccessibilityLabel(
        m_inputs.row.name, m_inputs.departmentName, m_inputs.job, m_inputs.email));
    KitAccessibility::setSelectableRow(this, m_inputs.selected);
    // Needed even when the size stays the same: entering or leaving selection mode moves the
    // avatar, and no resize event comes for that.
    placeChildren();
    update();
}

// Selection comes before hover, so a selected row keeps its tint under the pointer. A row that
// cannot be selected stays transparent in both cases, and a disabled one shows no hover but keeps
// its selection tint.
QColor OrgStaffRow::fillColor() const
{
    if (m_inputs.selected && m_inputs.canSelect)
        return Palette::selectionTint();
    if (m_hovered && !m_inputs.disabled && m_inputs.canSelect)
        return Palette::withOpacity(Palette::inkColor(), 0.04);
    return Qt::transparent;
}

QString OrgStaffRow::markSymbol() const
{
    if (!m_inputs.selecting)
        return {};
    // A member that cannot be selected gets the empty circle even if `selected` is set, in step
    // with `fillColor`, which gives it no tint.
    return m_inputs.canSelect && m_inputs.selected ? QStringLiteral("checkmark.circle.fill")
                                                   : QStringLiteral("circle");
}

bool OrgStaffRow::showsChip() const
{
    return !m_inputs.departmentName.value_or(QString()).trimmed().isEmpty()
        || !m_inputs.job.trimmed().isEmpty();
}

// The left edge of the avatar, also the base of the text position in `paintEvent`: 10 normally,
// and 10 + 22 + 12 = 44 in selection mode, where the mark's column comes first.
int OrgStaffRow::contentLeft() const
{
    return rowPadding + (m_inputs.selecting ? rowMarkSide + rowGap : 0);
}

void OrgStaffRow::placeChildren()
{
    // Centred in the row: with the fixed height of 56 the avatar of 36 starts at (56 - 36) / 2 =
    // 10.
    m_avatar->setGeometry(contentLeft(), (height() - rowAvatarSide) / 2, rowAvatarSide,
                          rowAvatarSide);
    const QSize menu = m_menu->sizeHint();
    m_menu->setGeometry(width() - rowPadding - menu.width(), (height() - menu.height()) / 2,
                        menu.width(), menu.height());
}

void OrgStaffRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void OrgStaffRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), rowRadius, rowRadius);
    painter.fillPath(shape, fillColor());

    const QColor ink = Palette::inkColor();
    const QColor muted = Palette::mutedInkColor();
    if (m_inputs.selecting) {
        // The mark is faintest when the member cannot be selected, whatever `selected` says;
        // otherwise it is full when selected and 0.35 when not.
        const double opacity = !m_inputs.canSelect ? 0.22 : (m_inputs.selected ? 1.0 : 0.35);
        // The symbol of 18 is centred in its column of 22, hence the 2 added on the left.
        Symbols::paint(painter, markSymbol(), QRectF(rowPadding + 2, (height() - 18) / 2.0, 18, 18),
                       Palette::withOpacity(ink, opacity));
    }
    const int textLeft = contentLeft() + rowAvatarSide + rowGap;
    // The right limit for text. With the menu shown, a row 400 wide gives 400 - 10 - 36 - 8 = 346;
    // without it 382. The 28 stands for the menu button's width here, while `placeChildren` takes
    // the width from the button's size hint.
    const int right = width() - rowPadding - (m_inputs.showsMenu ? 28 + 8 : 0) - 8;
    const bool hasEmail = !m_inputs.email.isEmpty();
    const QFont nameFont = KelvraFonts::system(15, QFont::Normal);
    const QFontMetrics nameMetrics(nameFont);
    const QFont emailFont = KelvraFonts::system(11, QFont::Normal);
    const QFontMetrics emailMetrics(emailFont);
    // Name and e-mail are centred as one block; without an e-mail the name alone is centred.
    const int blockHeight = nameMetrics.height() + (hasEmail ? 2 + emailMetrics.height() : 0);
    const int top = (height() - blockHeight) / 2;

    // The chip keeps its width; the name takes what is left.
    const QString department = m_inputs.departmentName.value_or(QString());
    const QFont chipStrong = KelvraFonts::system(11, QFont::DemiBold);
    const QFont chipPlain = KelvraFonts::system(11, QFont::Normal);
    const QString separator = QStringLiteral("·");
    int chipWidth = 0;
    const bool showsDepartment = !department.isEmpty();
    const bool showsJob = !m_inputs.job.isEmpty();
    if (showsChip()) {
        // 8 of padding at each end. The parts added below must match the steps of `x` in the
        // drawing code further down, or the last text is clipped or leaves a gap.
        chipWidth = 16;
        if (showsDepartment)
            chipWidth += QFontMetrics(chipStrong).horizontalAdvance(department);
        if (showsDepartment && showsJob)
            chipWidth += 4 + QFontMetrics(chipPlain).horizontalAdvance(separator) + 4;
        if (showsJob)
            chipWidth += QFontMetrics(chipPlain).horizontalAdvance(m_inputs.job);
    }
    // Kept at zero or above, because a very narrow row can put `right` to the left of the text.
    const int available = std::max(0, right - textLeft);
    // The 8 is the gap between name and chip. With 200 available and a chip of 90 the name gets
    // 102 and is elided beyond that.
    const int nameRoom = std::max(0, available - (chipWidth > 0 ? chipWidth + 8 : 0));
    const QString name = nameMetrics.elidedText(m_inputs.row.name, Qt::ElideRight, nameRoom);
    painter.setFont(nameFont);
    painter.setPen(ink);
    const QRect nameRect(textLeft, top, nameMetrics.horizontalAdvance(name), nameMetrics.height());
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (chipWidth > 0) {
        // `QRect::right()` is left + width - 1, so the 1 brings it back to the true edge before
        // the gap of 8 is added.
        const int chipLeft = nameRect.right() + 1 + 8;
        // When the chip alone is wider than the room, the name has already shrunk to nothing and
        // the chip is cut at the right limit, down to a width of zero.
        const int width = std::min(chipWidth, std::max(0, right - chipLeft));
        const QRectF chip(chipLeft, nameRect.center().y() - 9, width, 18);
        QPainterPath capsule;
        capsule.addRoundedRect(chip, 9, 9);
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 14));
        // A faint dark capsule 1.5 lower acts as the shadow, so it has to be painted before the
        // white one that covers it.
        painter.drawPath(capsule.translated(0, 1.5));
        painter.setBrush(Palette::withOpacity(Palette::surfaceWhite(), 0.78));
        painter.drawPath(capsule);
        painter.setPen(QPen(Palette::withOpacity(ink, 0.1), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(capsule);
        // The texts are drawn into rectangles 2000 wide and so are never wrapped or elided; this
        // clip cuts them at the chip's edge. The `restore` at the end removes it, otherwise the
        // e-mail line would be clipped too.
        painter.setClipRect(chip);
        int x = int(chip.left()) + 8;
        if (showsDepartment) {
            painter.setFont(chipStrong);
            painter.setPen(muted);
            painter.drawText(QRect(x, int(chip.top()), 2000, int(chip.height())),
                             Qt::AlignLeft | Qt::AlignVCenter, department);
            // The 4 is the gap before the separator, matched by another 4 after it.
            x += QFontMetrics(chipStrong).horizontalAdvance(department) + 4;
            if (showsJob) {
                painter.setFont(chipPlain);
                painter.drawText(QRect(x, int(chip.top()), 2000, int(chip.height())),
                                 Qt::AlignLeft | Qt::AlignVCenter, separator);
                x += QFontMetrics(chipPlain).horizontalAdvance(separator) + 4;
            }
        }
        if (showsJob) {
            painter.setFont(chipPlain);
            painter.setPen(Palette::withOpacity(ink, 0.46));
            painter.drawText(QRect(x, int(chip.top()), 2000, int(chip.height())),
                             Qt::AlignLeft | Qt::AlignVCenter, m_inputs.job);
        }
        painter.restore();
    }
    if (hasEmail) {
        painter.setFont(emailFont);
        painter.setPen(muted);
        painter.drawText(
            QRect(textLeft, top + nameMetrics.height() + 2, available, emailMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            emailMetrics.elidedText(m_inputs.email, Qt::ElideRight, available));
    }
}

void OrgStaffRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressAt = event->position().toPoint();
        m_pressedId = m_inputs.row.id;
    }
    // Accepted for every button, so that a press on the row does not travel on to the parent
    // widget.
    event->accept();
}

void OrgStaffRow::mouseMoveEvent(QMouseEvent *event)
{
    // Without a stored press there is no drag. This also covers the moves that follow a drag
    // already reported, as the press is cleared below.
    if (!m_pressAt || !m_inputs.draggable || m_inputs.disabled)
        return;
    // Small movements within the platform's drag distance still count as a click.
    if ((event->position().toPoint() - *m_pressAt).manhattanLength()
        < QApplication::startDragDistance())
        return;
    // Cleared before the signal: the drag is reported once per press, and the release that ends it
    // finds no press and gives no click.
    m_pressAt.reset();
    emit dragStarted();
}

void OrgStaffRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Read before the reset, because a release ends the press whatever comes of it. Leaving the
    // row before letting go therefore cancels the click.
    const bool pressed = m_pressAt.has_value();
    m_pressAt.reset();
    if (!pressed || event->button() != Qt::LeftButton
        || !rect().contains(event->position().toPoint()))
        return;
    // Pressed on one member, released on another (the row was given to it meanwhile).
    if (m_pressedId != m_inputs.row.id)
        return;
    // `canSelect` blocks clicks in selection mode alone; outside it such a member can still be
    // clicked.
    if (m_inputs.disabled || (m_inputs.selecting && !m_inputs.canSelect))
        return;
    emit clicked();
}

void OrgStaffRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
}

void OrgStaffRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}
