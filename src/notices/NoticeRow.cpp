/*
 * Shows one notice as a fixed-height card and turns clicks and keys into openRequested. setItem
 * feeds the header and body, and skips them when a signature of the shown data is unchanged. Mouse
 * events drive a scale effect that is created on press and removed once the card is back at full
 * size. setOpenable gates the opening, and a row starts out not openable.
 */
#include "NoticeRow.h"

#include "KeyboardFocusRing.h"
#include "Localizer.h"
#include "Motion.h"
#include "NoticeModel.h"
#include "NoticeRowBody.h"
#include "NoticeRowHeader.h"
#include "NoticeRowTexts.h"
#include "NoticeTexts.h"
#include "PressScaleButton.h"
#include "ScaleEffect.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

NoticeRow::NoticeRow(const Clock &clock, QWidget *parent)
    : HoverCardSurface(28, false, parent)
    , m_clock(clock)
{
    setFixedHeight(tileHeight);
    // Focus comes with the Tab key; a click does not move it to the card.
    setFocusPolicy(Qt::TabFocus);
    KeyboardFocusRing::setOutline(this, cornerRadius());
    // The header carries room for its capsules' shadows; the row's margins make up for it.
    const int shadow = NoticeRowHeader::shadowMargin();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16 - shadow, 12 - shadow, 16 - shadow, 24);
    layout->setSpacing(20 - shadow);

    m_header = new NoticeRowHeader(this);
    m_header->setObjectName(QStringLiteral("noticeRowHeader"));
    layout->addWidget(m_header);

    m_body = new NoticeRowBody(this);
    m_body->setObjectName(QStringLiteral("noticeRowBody"));
    // The body's text starts where the header's capsules do.
    auto *bodyRow = new QHBoxLayout;
    bodyRow->setContentsMargins(shadow, 0, shadow, 0);
    bodyRow->addWidget(m_body);
    layout->addLayout(bodyRow, 1);
}

void NoticeRow::setOpenable(bool openable)
{
    if (m_openable == openable)
        return;
    m_openable = openable;
    setHighlightsOnHover(openable);
    setCursor(openable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleDescription(
        openable ? Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "打开任务")))
                 : QString());
}

void NoticeRow::setItem(const NoticeItem &item, const QDateTime &now, const QString &project)
{
    // The age is part of the signature because it changes with `now` even when the item does not.
    const QString age
        = NoticeTexts::relativeTimeText(item.markedAt, now, NoticeTexts::appLocalizer());
    const QString signature = item.id() + QLatin1Char('|') + item.signature() + QLatin1Char('|')
        + item.task.note() + QLatin1Char('|') + age + QLatin1Char('|') + project;
    // Stored before the early return, so item() and kindText() reflect the latest item even if
    // nothing is redrawn.
    m_item = item;
    if (signature == m_shownSignature)
        return;
    m_shownSignature = signature;

    m_header->setContent(project, NoticeRowTexts::rowLabel(item.kind), age);
    const bool handle = isHandleKind(item.kind);
    const QString title = item.task.displayTitle();
    if (handle)
        m_body->setHandleTexts(title, NoticeRowTexts::noteLines(item.task));
    else
        m_body->setDetailText(NoticeModel::projectPrefixedText(
            item.task, NoticeTexts::detailText(item, NoticeTexts::appLocalizer(), m_clock)));
    // The three-argument arg() fills all places in one pass, so a "%1" inside a project name or
    // title stays as it is.
    setAccessibleName(Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%1，%2，%3")))
                          .arg(Localizer::text(rawValue(item.kind)), project, title));
}

// Empty for the notice kinds, since the body clears its title when it takes a detail text.
QString NoticeRow::titleText() const
{
    return m_body->title();
}

QString NoticeRow::noteText() const
{
    return m_body->notes();
}

QString NoticeRow::ageText() const
{
    return m_header->age();
}

QString NoticeRow::kindText() const
{
    return NoticeRowTexts::rowLabel(m_item.kind);
}

void NoticeRow::mousePressEvent(QMouseEvent *event)
{
    m_pressed = m_openable && event->button() == Qt::LeftButton;
    if (m_pressed)
        animatePress(true);
    HoverCardSurface::mousePressEvent(event);
    // A card is no window background: its press never reaches the page, where it would move
    // the window.
    if (event->button() == Qt::LeftButton)
        event->accept();
}

void NoticeRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The card opens only if the press began on it while openable and the release lies inside it;
    // dragging off cancels.
    const bool open = m_pressed && rect().contains(event->position().toPoint());
    if (m_pressed)
        animatePress(false);
    m_pressed = false;
    HoverCardSurface::mouseReleaseEvent(event);
    // Emitted last, when the press state is already cleared, so whatever the slot does to the row,
    // nothing here touches it afterwards.
    if (open)
        emit openRequested();
}

void NoticeRow::keyPressEvent(QKeyEvent *event)
{
    if (m_openable && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
        emit openRequested();
        return;
    }
    HoverCardSurface::keyPressEvent(event);
}

double NoticeRow::pressScale() const
{
    return m_pressEffect ? m_pressEffect->scale() : 1;
}

void NoticeRow::animatePress(bool pressed)
{
    constexpr auto style = PressScaleButton::Style::TaskCardPressStyle;
    const double target = pressed ? PressScaleButton::pressedScaleOf(style) : 1;
    if (!m_pressEffect) {
        // With no effect in place the card is already at full size, so a release has nothing to
        // undo.
        if (!pressed)
            return;
        m_pressEffect = new ScaleEffect(this);
        setGraphicsEffect(m_pressEffect);
    }
    if (!m_pressAnimation) {
        m_pressAnimation = new QVariantAnimation(this);
        // The animation is kept between presses while the effect comes and goes, so the slot reads
        // the current pointer each time instead of capturing it.
        connect(m_pressAnimation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) {
                    if (m_pressEffect)
                        m_pressEffect->setScale(value.toDouble());
                });
        connect(m_pressAnimation, &QVariantAnimation::finished, this, &NoticeRow::settlePress);
    }
    m_pressAnimation->stop();
    // Without an animation there is no finished signal, so settlePress has to be called directly.
    if (Motion::reduceMotion() || !isVisible()) {
        m_pressEffect->setScale(target);
        settlePress();
        return;
    }
    const Motion::Curve curve = PressScaleButton::curveOf(style);
    // Starts from the scale drawn now. If a release comes while the card has shrunk only to 0.99,
    // it grows back from 0.99 without a jump.
    m_pressAnimation->setStartValue(m_pressEffect->scale());
    m_pressAnimation->setEndValue(target);
    m_pressAnimation->setDuration(curve.durationMs);
    m_pressAnimation->setEasingCurve(curve.easing);
    m_pressAnimation->start();
}

void NoticeRow::settlePress()
{
    // The end of the shrinking also arrives here, with the scale still below 1; the effect then
    // has to stay until the release.
    if (m_pressEffect && m_pressEffect->scale() == 1) {
        // Deletes the effect.
        setGraphicsEffect(nullptr);
        // setGraphicsEffect has deleted the object, so the pointer must be cleared for
        // animatePress to create a new one.
        m_pressEffect = nullptr;
    }
}
