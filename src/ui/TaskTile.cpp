/*
 * Turns a task, optional archive overrides, a locale and the clock into a TaskTileContent, then
 * paints it in one widget without child labels. The setters, the midnight signal and showing the
 * tile all run refreshContent(), which hands content that differs to apply(). apply() drops the
 * cached layout, and layout() works it out again when a size hint or a paint next needs it.
 * Hovering only drives m_lift, which sets the strength of the wash painted last. The avatar loads
 * while the tile is visible and is cancelled when it hides.
 */
#include "TaskTile.h"

#include "AvatarPicture.h"
#include "ChipWidget.h"
#include "Clock.h"
#include "HoverCardSurface.h"
#include "InkNameCapsule.h"
#include "KelvraAvatar.h"
#include "KeyboardFocusRing.h"
#include "KitAccessibility.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "KitText.h"
#include "MidnightTicker.h"
#include "Motion.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PressScaleButton.h"
#include "ProfileSelectMark.h"
#include "RecordContextMenu.h"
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
#include <QTimer>

namespace {

constexpr PressScaleButton::Style taskPressStyle = PressScaleButton::Style::TaskButtonStyle;

} // namespace

TaskTile::TaskTile(const Clock &clock, QWidget *parent)
    : KitButton(PressScaleButton::pressedScaleOf(taskPressStyle),
                PressScaleButton::curveOf(taskPressStyle), parent)
    , m_clock(clock)
    , m_locale(KitLocale::current())
    , m_lift(new ValueAnimator(0, this))
    , m_midnight(MidnightTicker::shared(clock))
{
    KitAccessibility::setButtonTrait(this, true);
    setFixedHeight(tileHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // Its press style turns the focus ring off: the tile shows focus by none.
    KeyboardFocusRing::leaveToControl(this);

    connect(this, &QAbstractButton::clicked, this, &TaskTile::openRequested);
    // The connection has the tile as its receiver, so it ends with the tile even though other
    // tiles may keep the shared ticker alive.
    connect(m_midnight.get(), &MidnightTicker::passed, this, &TaskTile::refreshContent);
    // Called directly, because refreshContent() would return early if the derived content equalled
    // the default m_content, leaving the accessible name and button trait unset.
    apply(TaskTileContent::make(m_task, m_archive, m_hasDeleteAction, m_locale, m_clock));
}

TaskTile::~TaskTile() = default;

QTimer *TaskTile::midnightTimer() const
{
    return m_midnight->timer();
}

void TaskTile::setTask(const TodayTask &task)
{
    if (m_task == task)
        return;
    m_task = task;
    refreshContent();
}

void TaskTile::setArchive(const std::optional<ArchivePresentation> &archive)
{
    if (m_archive == archive)
        return;
    m_archive = archive;
    refreshContent();
}

void TaskTile::setHasDeleteAction(bool hasDeleteAction)
{
    if (m_hasDeleteAction == hasDeleteAction)
        return;
    m_hasDeleteAction = hasDeleteAction;
    refreshContent();
}

void TaskTile::setTileLocale(const QLocale &locale)
{
    if (m_locale == locale)
        return;
    m_locale = locale;
    refreshContent();
}

// Compares the derived content rather than the inputs, so a midnight that changes no shown text
// costs neither a new layout nor a repaint.
void TaskTile::refreshContent()
{
    const TaskTileContent next
        = TaskTileContent::make(m_task, m_archive, m_hasDeleteAction, m_locale, m_clock);
    if (next == m_content)
        return;
    apply(next);
}

// Order matters here: the person and the old size hint are compared before m_content is replaced,
// and the layout is invalidated before layout() is asked for the new hint.
void TaskTile::apply(const TaskTileContent &content)
{
    const bool personChanged = !m_avatar || !(m_content.person == content.person);
    // With no valid cached layout this stays an invalid size, which differs from any real hint, so
    // updateGeometry() runs.
    const QSize hintBefore = m_layoutWidth >= 0 ? m_layout.sizeHint : QSize();
    m_content = content;
    m_layoutWidth = -1;
    if (personChanged) {
        // A new person is a new avatar, never the old one updated.
        const ProjectPerson &person = content.person;
        m_avatar.reset();
        if (!person.name.isEmpty()) {
            m_avatar = std::make_unique<AvatarPicture>(
                person.avatarUrl, KelvraAvatar::initialOf(person.name),
                PersonNameChip::fallbackColor(person.name, person.avatarColor,
                                              person.id.value_or(QString()).trimmed()));
            loadAvatar();
        }
    }
    setAccessibleName(content.accessibilityLabel);
    KitAccessibility::setButtonTrait(this, content.interactive);
    if (layout().sizeHint != hintBefore)
        updateGeometry();
    update();
}

// Does nothing while the tile is hidden; showEvent() calls it again, so an avatar created before
// the first show is still loaded.
void TaskTile::loadAvatar()
{
    if (!m_avatar || !isVisible())
        return;
    // The guarded pointer turns null when the tile is destroyed, so a late callback does not touch
    // a dead widget.
    QPointer<TaskTile> tile(this);
    m_avatar->load(this, [tile] {
        if (tile)
            tile->update();
    });
}

// Fills the mutable cache on demand. The width is its only key, so whatever else alters the layout
// must set m_layoutWidth to -1, a value width() does not take. For example, going from 300 to 320
// wide recomputes once, and later calls at 320 reuse the result.
const TaskTileLayout &TaskTile::layout() const
{
    if (m_layoutWidth != width()) {
        m_layout = TaskTileLayout::make(m_content, width());
        m_layoutWidth = width();
    }
    return m_layout;
}

double TaskTile::liftAmount() const
{
    return m_lift->value();
}

// Read from the environment on each call rather than stored, so a repaint picks up the current
// surface.
QColor TaskTile::titleColor() const
{
    return KitEnvironment::chipSurface(this) == ChipSurface::Dark ? QColor(Qt::white)
                                                                  : Palette::inkColor();
}

QColor TaskTile::noteColor() const
{
    return KitEnvironment::chipSurface(this) == ChipSurface::Dark
        ? QColor::fromRgbF(1, 1, 1, 0.56f)
        : Palette::withOpacity(Palette::inkColor(), 0.52);
}

// Only the width follows the content; the height is the constant that the constructor also fixes.
QSize TaskTile::sizeHint() const
{
    return {layout().sizeHint.width(), tileHeight};
}

QSize TaskTile::minimumSizeHint() const
{
    return {layout().minimumSizeHint.width(), tileHeight};
}

// Paints back to front: the chrome below, then the parts at their layout rectangles, then the
// chrome with the hover wash over everything. Texts come from the layout as l.shown… strings that
// belong to the computed rectangles, so drawing the raw content instead could overflow them.
void TaskTile::paintButton(QPainter &p)
{
    const TaskTileLayout &l = layout();
    const ChipSurface surface = KitEnvironment::chipSurface(this);
    const double radius = KitMetrics::tileRadius;
    TileChrome::paintUnder(p, size(), radius);

    if (l.selectMark)
        ProfileSelectMark::paintMark(p, l.selectMark->topLeft(),
                                     m_content.selectMark.value_or(false), true);
    ChipWidget::paintInPlace(p, l.project, InkNameCapsule::inkChrome(),
                             [this](QPainter &painter, const QRectF &r) {
                                 InkNameCapsule::paintText(painter, r, m_content.project);
                             });
    const ChipWidget::Chrome chip = ChipWidget::surfaceChrome(surface);
    ChipWidget::paintInPlace(p, l.status, chip, [&](QPainter &painter, const QRectF &r) {
        TaskStatusCapsule::paintContentOf(painter, r, l.shownStatus, m_content.statusColor, true,
                                          TaskStatusCapsule::textColorOn(surface));
    });

    p.setFont(TaskTileLayout::titleFont());
    p.setPen(titleColor());
    p.drawText(QRectF(l.title), Qt::AlignLeft | Qt::AlignVCenter, l.shownTitle);
    if (l.note) {
        p.setFont(TaskTileLayout::noteFont());
        p.setPen(noteColor());
        p.drawText(QRectF(*l.note), Qt::AlignLeft | Qt::AlignVCenter, l.shownNote);
    }

    if (l.time) {
        ChipWidget::paintInPlace(p, *l.time, chip, [&](QPainter &painter, const QRectF &r) {
            SoftTimeCapsule::paintContentOf(painter, r, l.shownTime, l.shownTimeLabel, false,
                                            SoftTimeCapsule::textColorOn(surface));
        });
    }
    ChipWidget::paintInPlace(p, l.person, chip, [&](QPainter &painter, const QRectF &r) {
        PersonNameChip::paintNameOf(painter, r, m_content.person.name,
                                    PersonNameChip::textColorOn(surface));
    });
    if (m_avatar && l.avatar)
        m_avatar->paint(p, QRectF(*l.avatar));

    TileChrome::paintOver(p, size(), radius, HoverCardSurface::washOpacityAt(m_lift->value()));
}

// Limits clicks to the rounded shape, so a press in the cut-off corner areas does not count as a
// press on the tile.
bool TaskTile::hitButton(const QPoint &pos) const
{
    return ShapePaths::continuousRoundedRect(QRectF(rect()), KitMetrics::tileRadius).contains(pos);
}

void TaskTile::enterEvent(QEnterEvent *event)
{
    KitButton::enterEvent(event);
    m_hovering = true;
    // The flag flips at once while the lift value travels to its target; leaving midway starts the
    // animation back to 0.
    m_lift->animateTo(1, Motion::hoverSpring());
}

void TaskTile::leaveEvent(QEvent *event)
{
    KitButton::leaveEvent(event);
    m_hovering = false;
    m_lift->animateTo(0, Motion::hoverSpring());
}

// The menu has no parent and may outlive the tile, so its actions hold a guarded pointer and do
// nothing once the tile is gone. Whether delete is offered is fixed from the content at this
// moment.
QMenu *TaskTile::makeContextMenu()
{
    auto *menu = new RecordContextMenu;
    QPointer<TaskTile> tile(this);
    menu->addActions(RecordContextMenu::recordContextMenuItems(
        menu,
        [tile] {
            if (tile)
                emit tile->openRequested();
        },
        kitText(QT_TRANSLATE_NOOP("Kelvra", "打开")), m_content.offersDelete,
        [tile] {
            if (tile)
                emit tile->deleteRequested();
        },
        kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")), false, nullptr));
    return menu;
}

void TaskTile::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = makeContextMenu();
    // popup() returns at once, so the menu cannot be deleted here; it deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void TaskTile::showEvent(QShowEvent *event)
{
    KitButton::showEvent(event);
    // The clock may have passed midnight while the tile was hidden.
    refreshContent();
    // The content is brought up to date first, then the shared timer is set again for the coming
    // midnight.
    m_midnight->rearm();
    loadAvatar();
}

// Cancels the load but keeps the avatar object, so the next show can load it again.
void TaskTile::hideEvent(QHideEvent *event)
{
    KitButton::hideEvent(event);
    if (m_avatar)
        m_avatar->cancel();
}

void TaskTile::changeEvent(QEvent *event)
{
    KitButton::changeEvent(event);
    // The shown texts are looked up in the interface language.
    if (event->type() == QEvent::LanguageChange) {
        // The width is unchanged after a language switch, so without this reset the paint would
        // reuse the texts cached in the old language.
        m_layoutWidth = -1;
        update();
    }
}
