/*
 * Paints a project card from data derived in two steps: refresh() turns the project and the clock
 * into figures, and layout() turns the figures and the widget's size into rectangles when they are
 * next asked for. m_layoutSize is the key of that cached layout, and resetting it to an invalid
 * size marks the layout as stale. The avatar picture follows the figures, loads only while the
 * card is visible and is cancelled when it hides. Clicks go out as openRequested, and the context
 * menu comes from the host's factory.
 */
#include "AccountProjectCard.h"

#include "AvatarPicture.h"
#include "BillingTypeCapsule.h"
#include "ChipWidget.h"
#include "HoverCardSurface.h"
#include "InkNameCapsule.h"
#include "KelvraAvatar.h"
#include "KitEnvironment.h"
#include "KitMetrics.h"
#include "Motion.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PressScaleButton.h"
#include "ProfileSelectMark.h"
#include "ProjectCycleBar.h"
#include "ShapePaths.h"
#include "SoftTimeCapsule.h"
#include "TaskStatusCapsule.h"
#include "TileChrome.h"
#include "ValueAnimator.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

constexpr PressScaleButton::Style pressStyle = PressScaleButton::Style::TaskCardPressStyle;

} // namespace

AccountProjectCard::AccountProjectCard(const Clock &clock, QWidget *parent)
    : KitButton(PressScaleButton::pressedScaleOf(pressStyle), PressScaleButton::curveOf(pressStyle),
                parent)
    , m_clock(clock)
    , m_wash(new ValueAnimator(0, this))
{
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(KitMetrics::tileHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, &AccountProjectCard::openRequested);
    // Gives the card figures from an empty project, so it can be laid out and painted before
    // setProject is called.
    refresh();
}

AccountProjectCard::~AccountProjectCard() = default;

void AccountProjectCard::setProject(const AccountProject &project)
{
    // An equal project is skipped only while a layout for the present figures exists; before the
    // first layout, or after one was dropped, refresh() runs again.
    if (m_project == project && m_layoutSize.isValid())
        return;
    m_project = project;
    refresh();
}

void AccountProjectCard::setSelection(bool selecting, bool selected)
{
    if (m_selecting == selecting && m_selected == selected)
        return;
    m_selecting = selecting;
    m_selected = selected;
    // The selection mark takes room in the header and moves the chips after it, so the layout must
    // be made again even though the size is the same.
    m_layoutSize = QSize();
    update();
}

void AccountProjectCard::refresh()
{
    const ProjectCardFigures next = ProjectCardFigures::of(m_project, m_clock);
    // Compared before m_figures is overwritten. The picture is remade only when something it is
    // built from differs, so a change of, say, the progress keeps the one already loaded. A card
    // without a picture counts as changed, and with an empty producer it simply stays without.
    const bool producerChanged = !m_avatar || next.producer != m_figures.producer
        || next.producerAvatarUrl != m_figures.producerAvatarUrl
        || next.producerAvatarColor != m_figures.producerAvatarColor
        || next.producerId != m_figures.producerId;
    m_figures = next;
    // New figures can arrive at an unchanged size, which layout() could not notice by comparing
    // sizes.
    m_layoutSize = QSize();
    setAccessibleName(m_figures.accessibleName);
    if (producerChanged) {
        m_avatar.reset();
        if (!m_figures.producer.isEmpty()) {
            m_avatar = std::make_unique<AvatarPicture>(
                m_figures.producerAvatarUrl, KelvraAvatar::initialOf(m_figures.producer),
                PersonNameChip::fallbackColor(m_figures.producer, m_figures.producerAvatarColor,
                                              m_figures.producerId));
            loadAvatar();
        }
    }
    update();
}

const AccountProjectCardLayout &AccountProjectCard::layout() const
{
    // A default QSize is -1 by -1 and never equals a widget's size, so a reset always leads to a
    // new layout here. The cache is mutable because painting and const callers share this path.
    if (m_layoutSize != size()) {
        m_layout = AccountProjectCardLayout::make(m_figures, m_selecting, width(), height());
        m_layoutSize = size();
    }
    return m_layout;
}

QColor AccountProjectCard::titleColor() const
{
    return KitEnvironment::chipSurface(this) == ChipSurface::Dark ? QColor(Qt::white)
                                                                  : Palette::inkColor();
}

void AccountProjectCard::loadAvatar()
{
    // A hidden card starts no load; showEvent calls this again, which also covers a producer
    // changed while the card was hidden.
    if (!m_avatar || !isVisible())
        return;
    // The load may finish after the card is gone, so the callback holds a guarded pointer instead
    // of this.
    QPointer<AccountProjectCard> card(this);
    m_avatar->load(this, [card] {
        if (card)
            card->update();
    });
}

// Draws from back to front: the tile, the parts the layout has placed, then the tile's top layer
// with the hover wash. A part whose rectangle is absent is skipped, so whether a part shows is
// decided in the layout.
void AccountProjectCard::paintButton(QPainter &p)
{
    const AccountProjectCardLayout &l = layout();
    const ChipSurface surface = KitEnvironment::chipSurface(this);
    const double radius = KitMetrics::tileRadius;
    TileChrome::paintUnder(p, size(), radius);

    if (l.selectMark)
        ProfileSelectMark::paintMark(p, l.selectMark->topLeft(), m_selected, true);
    if (l.level)
        ChipWidget::paintInPlace(p, *l.level, InkNameCapsule::inkChrome(),
                                 [this](QPainter &painter, const QRectF &r) {
                                     InkNameCapsule::paintText(painter, r, m_figures.level);
                                 });
    if (l.billing)
        ChipWidget::paintInPlace(p, *l.billing, BillingTypeCapsule::chromeOn(surface),
                                 [&](QPainter &painter, const QRectF &r) {
                                     BillingTypeCapsule::paintTextOf(
                                         painter, r, m_figures.billingType, surface);
                                 });
    const ChipWidget::Chrome chip = ChipWidget::surfaceChrome(surface);
    if (l.producer) {
        ChipWidget::paintInPlace(p, *l.producer, chip, [&](QPainter &painter, const QRectF &r) {
            PersonNameChip::paintNameOf(painter, r, m_figures.producer,
                                        PersonNameChip::textColorOn(surface));
        });
        if (m_avatar && l.avatar)
            m_avatar->paint(p, QRectF(*l.avatar));
    }

    p.setFont(AccountProjectCardLayout::titleFont());
    p.setPen(titleColor());
    p.drawText(QRectF(l.title), Qt::AlignLeft | Qt::AlignVCenter, l.shownTitle);

    // The layout sets the track only when there is progress and otherwise may set the summary, so
    // at most one of the two is drawn.
    if (l.barTrack && m_figures.progress) {
        ProjectCycleBar::paintBar(p, *l.barTrack, l.barText, *m_figures.progress);
    } else if (l.summary) {
        p.setFont(AccountProjectCardLayout::summaryFont());
        p.setPen(Palette::mutedInkColor());
        p.drawText(QRectF(*l.summary), Qt::AlignLeft | Qt::AlignVCenter, l.shownSummary);
    }

    if (l.caption)
        ChipWidget::paintInPlace(p, *l.caption, chip, [&](QPainter &painter, const QRectF &r) {
            SoftTimeCapsule::paintContentOf(painter, r, m_figures.bottomCaption, QString(), false,
                                            SoftTimeCapsule::textColorOn(surface));
        });
    ChipWidget::paintInPlace(p, l.status, chip, [&](QPainter &painter, const QRectF &r) {
        TaskStatusCapsule::paintContentOf(painter, r, m_figures.status, m_figures.statusColor, true,
                                          TaskStatusCapsule::textColorOn(surface));
    });

    TileChrome::paintOver(p, size(), radius, HoverCardSurface::washOpacityAt(m_wash->value()));
}

// Limits clicks to the rounded outline: a point at the very corner lies in the widget's rectangle
// but outside the curve, and does not press the card.
bool AccountProjectCard::hitButton(const QPoint &pos) const
{
    return ShapePaths::continuousRoundedRect(QRectF(rect()), KitMetrics::tileRadius).contains(pos);
}

void AccountProjectCard::enterEvent(QEnterEvent *event)
{
    KitButton::enterEvent(event);
    m_wash->animateTo(1, Motion::hoverSpring());
}

void AccountProjectCard::leaveEvent(QEvent *event)
{
    KitButton::leaveEvent(event);
    m_wash->animateTo(0, Motion::hoverSpring());
}

void AccountProjectCard::showEvent(QShowEvent *event)
{
    KitButton::showEvent(event);
    loadAvatar();
}

void AccountProjectCard::hideEvent(QHideEvent *event)
{
    KitButton::hideEvent(event);
    // Ends a load nobody can see; the picture object stays, and showEvent asks it to load again.
    if (m_avatar)
        m_avatar->cancel();
}

QMenu *AccountProjectCard::makeContextMenu() const
{
    return m_menuFactory ? m_menuFactory(m_project) : nullptr;
}

void AccountProjectCard::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = isEnabled() ? makeContextMenu() : nullptr;
    if (!menu || menu->actions().isEmpty()) {
        // makeContextMenu hands over ownership, so a menu without actions has to be deleted here;
        // deleting null does nothing. The event is accepted even so, which keeps it from going on
        // to the parent widget.
        delete menu;
        event->accept();
        return;
    }
    // popup() returns while the menu is still open, so it cannot be deleted here and deletes
    // itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void AccountProjectCard::changeEvent(QEvent *event)
{
    KitButton::changeEvent(event);
    // The level, caption and status are looked up in the interface language.
    if (event->type() == QEvent::LanguageChange)
        refresh();
}
