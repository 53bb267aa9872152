/*
 * Paints one project as a button and reports clicks without changing its own selection. setCard
 * stores the figures, rebuilds the avatar pictures when the people change and drops the cached
 * layout; the next call of layout() measures everything again, and paintButton draws from that
 * result. Selection and hover both end in refreshLook, which sets the checked state, the wash
 * target and the accessible texts. Avatar loading is tied to visibility: it starts on show, or on
 * a change of people while shown, and is cancelled on hide.
 */
#include "ProjectTile.h"

#include "AvatarPicture.h"
#include "HoverCardSurface.h"
#include "IndicatorLight.h"
#include "KelvraAvatar.h"
#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "KitLocale.h"
#include "KitText.h"
#include "Motion.h"
#include "PaintBands.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PressScaleButton.h"
#include "ShadowPainter.h"
#include "ShapePaths.h"
#include "Symbols.h"
#include "TileChrome.h"
#include "ValueAnimator.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

constexpr PressScaleButton::Style pressStyle = PressScaleButton::Style::TaskCardPressStyle;

QFont tileCapsuleFont(QFont::Weight weight)
{
    return KelvraFonts::system(11, weight);
}

void paintPlainCapsule(QPainter &p, const QRectF &r)
{
    PaintBands::fillPath(p, ShapePaths::capsule(r),
                         Palette::withOpacity(Palette::surfaceWhite(), 0.78));
    p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    // The outline is inset by half of the 1-point pen so that the stroke stays inside r.
    PaintBands::drawPath(p, ShapePaths::capsule(r.adjusted(0.5, 0.5, -0.5, -0.5)));
}

} // namespace

ProjectTile::ProjectTile(const ProjectCard &card, bool isSelected, QWidget *parent)
    : KitButton(PressScaleButton::pressedScaleOf(pressStyle), PressScaleButton::curveOf(pressStyle),
                parent)
    , m_selected(isSelected)
    , m_wash(new ValueAnimator(0, this))
{
    // Its press style turns the focus ring off, as the task tile's does: the keyboard still
    // reaches and presses it.
    KeyboardFocusRing::leaveToControl(this);
    setFixedHeight(tileHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // Checkable only so that assistive technology reads the selection; clicks never toggle it.
    setCheckable(true);
    setCard(card);
    connect(this, &QAbstractButton::clicked, this, &ProjectTile::selectRequested);
    refreshLook();
}

// Defined here, where AvatarPicture is complete, because the header merely forward-declares the
// type its unique_ptrs must delete.
ProjectTile::~ProjectTile() = default;

void ProjectTile::setCard(const ProjectCard &card)
{
    // An equal card is skipped once a layout exists. During construction the size is still
    // invalid, so even a default card, equal to m_card, runs through the setup below.
    if (m_card == card && m_layoutSize.isValid())
        return;
    // Compared before m_card is overwritten. Unchanged people keep their pictures, so a new to-do
    // count does not load them again.
    const bool peopleChanged = m_card.people != card.people;
    m_card = card;
    m_layoutSize = QSize();
    if (peopleChanged || m_avatars.size() != size_t(card.people.size())) {
        m_avatars.clear();
        for (const ProjectPerson &person : card.people) {
            m_avatars.push_back(std::make_unique<AvatarPicture>(
                person.avatarUrl, KelvraAvatar::initialOf(person.name),
                PersonNameChip::fallbackColor(person.name, person.avatarColor,
                                              person.id.value_or(QString()).trimmed())));
        }
        loadAvatars();
    }
    refreshLook();
    update();
}

void ProjectTile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    refreshLook();
}

double ProjectTile::washAmount() const
{
    return m_wash->value();
}

QString ProjectTile::accessibilityHint() const
{
    return m_selected ? kitText(QT_TRANSLATE_NOOP("Kelvra", "再点一次看全部今日待办"))
                      : kitText(QT_TRANSLATE_NOOP("Kelvra", "只看这个项目的今日待办"));
}

const ProjectTileLayout &ProjectTile::layout() const
{
    // The cache is keyed by size alone, so whatever else alters the content must reset
    // m_layoutSize, as setCard and changeEvent do. The invalid QSize they store matches no real
    // widget size and so forces a new layout.
    if (m_layoutSize != size()) {
        m_layout = ProjectTileLayout::make(m_card, width(), height());
        m_layoutSize = size();
    }
    return m_layout;
}

QList<const AvatarPicture *> ProjectTile::avatars() const
{
    QList<const AvatarPicture *> pictures;
    for (const auto &avatar : m_avatars)
        pictures.append(avatar.get());
    return pictures;
}

// QAbstractButton would flip the checked state here on a click. Doing nothing leaves it to
// refreshLook, which copies m_selected.
void ProjectTile::nextCheckState()
{ }

void ProjectTile::refreshLook()
{
    setChecked(m_selected);
    // The wash goes to 1 when the tile is selected or hovered, so moving the pointer off a
    // selected tile does not dim it.
    m_wash->animateTo(isHighlighted() ? 1 : 0, Motion::hoverSpring());
    setAccessibleName(KitLocale::countFormatted(QT_TRANSLATE_N_NOOP("Kelvra", "%@，%lld个待办"),
                                                m_card.todoCount,
                                                {m_card.name, QString::number(m_card.todoCount)}));
    setAccessibleDescription(accessibilityHint());
}

void ProjectTile::loadAvatars()
{
    // A hidden tile loads nothing; showEvent calls again once it is visible.
    if (!isVisible())
        return;
    // Should the callback outlive the tile, the QPointer is null by then and the update is
    // skipped.
    QPointer<ProjectTile> tile(this);
    for (const auto &avatar : m_avatars) {
        avatar->load(this, [tile] {
            if (tile)
                tile->update();
        });
    }
}

void ProjectTile::paintButton(QPainter &p)
{
    // The fonts set below have to match those ProjectTileLayout::make measured with, or the texts
    // no longer fit their rects.
    const ProjectTileLayout &l = layout();
    const double radius = KitMetrics::tileRadius;
    TileChrome::paintUnder(p, size(), radius);
    p.save();

    if (l.level) {
        const QRectF r = *l.level;
        ShadowPainter::drawCapsuleShadow(p, r, QColor::fromRgbF(0, 0, 0, 0.035f), 3,
                                         QPointF(0, 1.5));
        PaintBands::fillPath(p, ShapePaths::capsule(r),
                             Palette::withOpacity(Palette::inkFillColor(), 0.92));
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 1));
        PaintBands::drawPath(p, ShapePaths::capsule(r.adjusted(0.5, 0.5, -0.5, -0.5)));
        p.setFont(tileCapsuleFont(QFont::Medium));
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, l.shownLevel);
    }
    p.setFont(KelvraFonts::system(12, QFont::Bold));
    p.setPen(Palette::withOpacity(Palette::inkColor(), 0.58));
    p.drawText(l.count, Qt::AlignLeft | Qt::AlignVCenter, l.shownCount);

    p.setFont(KelvraFonts::system(19, QFont::Black));
    p.setPen(Palette::inkColor());
    p.drawText(l.name, Qt::AlignLeft | Qt::AlignVCenter, l.shownName);

    if (m_card.showsProgress()) {
        PaintBands::fillPath(p, ShapePaths::capsule(l.progressTrack),
                             Palette::withOpacity(m_card.progressColor, 0.16));
        // The layout leaves this rect null when the progress is 0 or less, so the bare track
        // shows.
        if (!l.progressFill.isNull())
            PaintBands::fillPath(p, ShapePaths::capsule(l.progressFill), m_card.progressColor);
        p.setFont(tileCapsuleFont(QFont::Bold));
        p.setPen(m_card.progressColor);
        p.drawText(l.progressText, Qt::AlignLeft | Qt::AlignVCenter, l.shownProgress);
    } else {
        p.setFont(KelvraFonts::system(13, QFont::Medium));
        p.setPen(Palette::mutedInkColor());
        p.drawText(l.monthly, Qt::AlignLeft | Qt::AlignVCenter, l.shownMonthly);
    }

    if (!l.dateCapsule.isEmpty()) {
        const QRectF date = l.dateCapsule;
        paintPlainCapsule(p, date);
        const QColor ink = Palette::withOpacity(Palette::inkColor(), 0.62);
        // The clock is 10 points in and 11 wide, then comes a 6-point gap: the text starts at 10 +
        // 11 + 6 = 27.
        Symbols::paint(p, QStringLiteral("clock"),
                       QRectF(date.left() + 10, date.center().y() - 5.5, 11, 11), ink);
        p.setFont(tileCapsuleFont(QFont::Medium));
        p.setPen(ink);
        p.drawText(date.adjusted(27, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter, l.shownPeriod);
    }
    const QRectF status = l.statusCapsule;
    paintPlainCapsule(p, status);
    // The point lies 10 + 5.5 in, the centre of an 11-point slot like the clock's, so the text
    // again starts at 27.
    IndicatorLight::paint(p, QPointF(status.left() + 10 + 5.5, status.center().y()),
                          m_card.statusColor, false, 11);
    p.setFont(tileCapsuleFont(QFont::Bold));
    p.setPen(Palette::withOpacity(Palette::inkColor(), 0.78));
    p.drawText(status.adjusted(27, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter, l.shownStatus);
    // Restored first, so that the avatars and the wash start from the painter state that was in
    // force before the texts.
    p.restore();

    paintAvatars(p, l);
    TileChrome::paintOver(p, size(), radius, HoverCardSurface::washOpacityAt(m_wash->value()));
}

void ProjectTile::paintAvatars(QPainter &p, const ProjectTileLayout &l)
{
    const QPointF inset(1, 1);
    // Each layout item is 25 points, a 23-point picture plus 1 on either side. The 2-point white
    // pen, centred on the picture's edge, fills that extra point.
    const QSizeF side(l.avatarItems.isEmpty() ? 0 : l.avatarItems.first().width() - 2,
                      l.avatarItems.isEmpty() ? 0 : l.avatarItems.first().height() - 2);
    if (!m_avatars.empty()) {
        // The first person lies on top, each ringed in white.
        for (qsizetype i = qMin(l.avatarItems.size(), qsizetype(m_avatars.size())) - 1; i >= 0;
             --i) {
            const QRectF frame(l.avatarItems.at(i).topLeft() + inset, side);
            m_avatars.at(size_t(i))->paint(p, frame);
            p.setPen(QPen(Qt::white, 2));
            // A brush left set on the painter would fill the ellipse and cover the picture.
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(frame);
        }
        return;
    }
    // Each later dot lies over its predecessor.
    for (qsizetype i = 0; i < qMin(l.avatarItems.size(), m_card.avatarColors.size()); ++i) {
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(m_card.avatarColors.at(i));
        p.drawEllipse(QRectF(l.avatarItems.at(i).topLeft() + inset, side));
    }
}

// Points in the cut-away corners do not count as hits, so a press there does not activate the
// tile.
bool ProjectTile::hitButton(const QPoint &pos) const
{
    return ShapePaths::continuousRoundedRect(QRectF(rect()), KitMetrics::tileRadius)
        .contains(QPointF(pos));
}

void ProjectTile::enterEvent(QEnterEvent *event)
{
    KitButton::enterEvent(event);
    m_hovering = true;
    refreshLook();
}

void ProjectTile::leaveEvent(QEvent *event)
{
    KitButton::leaveEvent(event);
    m_hovering = false;
    refreshLook();
}

void ProjectTile::showEvent(QShowEvent *event)
{
    KitButton::showEvent(event);
    loadAvatars();
}

void ProjectTile::hideEvent(QHideEvent *event)
{
    KitButton::hideEvent(event);
    // Gives up loads still under way; the next showEvent starts them again.
    for (const auto &avatar : m_avatars)
        avatar->cancel();
}

void ProjectTile::changeEvent(QEvent *event)
{
    KitButton::changeEvent(event);
    // The shown texts are looked up in the interface language.
    if (event->type() == QEvent::LanguageChange) {
        m_layoutSize = QSize();
        update();
    }
}
