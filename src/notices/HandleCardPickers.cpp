/*
 * Makes the controls that choose who and when in a dispatch, and shows their popovers. A click
 * asks the dispatch flow to open a picker for a key, which is sharedKey or a work item's server
 * id. The flow keeps that key in its state, and syncPopovers turns it into a popover on the button
 * registered under the key. What is picked goes back to the flow, and the closures in m_syncs
 * redraw the buttons from it. The buttons start blank, so the syncs have to run once after a
 * build.
 */
#include "HandleCard.h"

#include "AvatarPalette.h"
#include "Clock.h"
#include "HandleCardParts.h"
#include "HandleDispatchFlow.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraAvatar.h"
#include "KelvraDeadlinePopover.h"
#include "KelvraPersonPopover.h"
#include "KitText.h"
#include "MacSegmentedControl.h"
#include "Localizer.h"
#include "NoticePageModel.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PlainTextLabel.h"
#include "SoftTimeCapsule.h"
#include "Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

// In both controls index 0 means one value for all and index 1 one value per item. The controls
// are made without a parent and get one from the layout they are added to.
void HandleCard::addSplitToggles(QLayout *row)
{
    HandleDispatchFlow *dispatch = m_model->dispatch();
    const HandleDispatchFlow::State &state = dispatch->state();
    // The shared choice, then one each; the card is built again when a split changes.
    const auto choice = [&](const QString &name, bool split, const QString &shared,
                            const QString &each, const QString &label) {
        auto *control = new MacSegmentedControl({Localizer::text(shared), Localizer::text(each)});
        control->setObjectName(name);
        // Set before the handlers below are connected, so showing the present state toggles
        // nothing.
        control->setCurrentIndex(split ? 1 : 0);
        control->setAccessibleName(Localizer::text(label));
        row->addWidget(control);
        return control;
    };
    // A publish dispatch has no people toggle, as its person comes from the project or task and
    // cannot be picked here.
    if (!dispatch->isPublishDispatch()) {
        auto *people = choice(QStringLiteral("handleSplitPeople"), state.splitDispatchPeople,
                              QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "同一人")),
                              QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "不同人")),
                              QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "同一人或不同人")));
        connect(people, &MacSegmentedControl::currentIndexChanged, dispatch,
                [dispatch](int index) {
                    // The flow can only flip, not set. If index 1 came in while the people were
                    // already split, an unchecked call would join them again and drop the separate
                    // picks.
                    if ((index == 1) != dispatch->state().splitDispatchPeople)
                        dispatch->toggleSplitDispatchPeople();
                });
    }
    auto *times = choice(QStringLiteral("handleSplitTimes"), state.splitDispatchTimes,
                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "同一时间")),
                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "逐条设置")),
                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "同一时间或不同时间")));
    connect(times, &MacSegmentedControl::currentIndexChanged, dispatch, [dispatch](int index) {
        if ((index == 1) != dispatch->state().splitDispatchTimes)
            dispatch->toggleSplitDispatchTimes();
    });
}

namespace {

// Draws in a 32 by 32 space over a pixmap of device pixels: at a ratio of 2 it holds 64 by 64
// pixels. The plus is 12 wide, so an offset of (32 - 12) / 2 = 10 centres it.
QPixmap noOneMark(qreal ratio)
{
    QPixmap mark(QSize(32, 32) * ratio);
    mark.setDevicePixelRatio(ratio);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(HandleCardParts::ink(0.08));
    painter.drawEllipse(QRectF(0, 0, 32, 32));
    const QPixmap plus = Symbols::pixmap(
        QStringLiteral("plus"), 12, Palette::withOpacity(QColor::fromRgbF(0.08, 0.09, 0.11), 0.46),
        ratio, 1.45);
    painter.drawPixmap(QPointF(10, 10), plus);
    return mark;
}

} // namespace

// For a publish dispatch this is a plain chip, which is not entered in m_personButtons, so
// syncPopovers cannot open a list on it. Otherwise it is a button whose look comes from the sync
// closure.
QWidget *HandleCard::personControl(const QString &key)
{
    if (m_model->dispatch()->isPublishDispatch()) {
        const std::optional<ProjectPerson> person = m_model->dispatch()->publishPerson();
        QString name = person ? person->name.trimmed() : QString();
        if (name.isEmpty())
            name = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目负责人"));
        auto *chip
            = new PersonNameChip(name, person ? person->avatarUrl : std::nullopt,
                                 person ? person->avatarColor : QString(),
                                 person ? person->id.value_or(QString()).trimmed() : QString());
        chip->setObjectName(QStringLiteral("handlePublishPerson"));
        chip->setAccessibleName(Localizer::text(m_model->dispatch()->dispatchStationWord())
                                + kitText("负责人") + QLatin1Char(' ') + Localizer::text(name));
        return chip;
    }
    auto *button = HandleCardParts::flatButton();
    button->setObjectName(QStringLiteral("handlePersonPicker-") + key);
    // Sized by its row before the first layout, so the card leaves it room.
    button->setMinimumHeight(36);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    auto *avatar = new KelvraAvatar(button);
    avatar->setObjectName(QStringLiteral("handlePersonAvatar"));
    avatar->setAvatarSize(32);
    // The child widgets let the mouse through, so a click on the picture or name reaches the
    // button beneath.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    // No one chosen: a faint circle with a plus.
    auto *none = new QLabel(button);
    none->setObjectName(QStringLiteral("handlePersonNone"));
    none->setFixedSize(32, 32);
    none->setAlignment(Qt::AlignCenter);
    none->setPixmap(noOneMark(devicePixelRatioF()));
    none->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *nameLabel
        = plainTextLabel(QString(), 13, QFont::Medium, HandleCardParts::ink(0.62), button);
    nameLabel->setObjectName(QStringLiteral("handlePersonName"));
    nameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *chevron = new QLabel(button);
    chevron->setPixmap(Symbols::pixmap(QStringLiteral("chevron.up.chevron.down"), 11,
                                       HandleCardParts::ink(0.28), devicePixelRatioF(), 1.45));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(avatar);
    row->addWidget(none);
    row->addWidget(nameLabel);
    row->addWidget(chevron);
    connect(button, &QAbstractButton::clicked, this, [this, key] {
        if (m_model)
            m_model->dispatch()->openPersonPicker(key);
    });
    // Either avatar and name or the plus mark is visible. The person is looked up anew in each
    // run, so a changed directory or choice shows without a rebuild.
    m_syncs << [this, button, row, avatar, none, nameLabel, key] {
        const HandleDispatchFlow &dispatch = *m_model->dispatch();
        const QString id = dispatch.dispatchPersonId(key);
        std::optional<ProjectPerson> current;
        for (const ProjectPerson &person : dispatch.assignablePeople()) {
            // The test for an empty id keeps an unset choice from matching a person without one.
            // An id that is not in the list shows as no choice.
            if (person.id.value_or(QString()).trimmed() == id && !id.isEmpty()) {
                current = person;
                break;
            }
        }
        const QString name = current ? current->name.trimmed() : QString();
        const QString station = Localizer::text(dispatch.dispatchStationWord());
        avatar->setVisible(!name.isEmpty());
        none->setVisible(name.isEmpty());
        nameLabel->setVisible(!name.isEmpty());
        if (name.isEmpty()) {
            button->setAccessibleName(kitText("选择") + station + kitText("负责人"));
        } else {
            const QString personId = current->id.value_or(QString()).trimmed();
            avatar->setUrl(current->avatarUrl);
            avatar->setInitial(KelvraAvatar::initialOf(name));
            avatar->setFallback(AvatarPalette::avatarPaletteColor(
                personId.isEmpty() ? name : personId, current->avatarColor));
            // Long names are cut to 160 wide on screen, while the accessible name keeps them
            // whole.
            nameLabel->setText(nameLabel->fontMetrics().elidedText(name, Qt::ElideRight, 160));
            button->setAccessibleName(station + kitText("负责人") + QLatin1Char(' ') + name);
        }
        // A push button sizes to its own text; this one takes the room of its row.
        button->setMinimumSize(row->sizeHint());
    };
    m_personButtons.insert(key, button);
    m_actions << button;
    return button;
}

// Works like the person button, with one capsule for both cases: a stored due time, or the word
// for none. dispatchDue turns to the shared entry when the times are not split, so the key needs
// no test here.
QWidget *HandleCard::timePicker(const QString &key)
{
    auto *button = HandleCardParts::flatButton();
    button->setObjectName(QStringLiteral("handleTimePicker-") + key);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 0, 0);
    auto *capsule = new SoftTimeCapsule(QString(), std::nullopt, false, button);
    capsule->setObjectName(QStringLiteral("handleTimeCapsule"));
    capsule->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(capsule);
    connect(button, &QAbstractButton::clicked, this, [this, key] {
        if (m_model)
            m_model->dispatch()->openTimePicker(key);
    });
    m_syncs << [this, button, row, capsule, key] {
        const HandleDispatchFlow &dispatch = *m_model->dispatch();
        const std::optional<QDateTime> due = dispatch.dispatchDue(key);
        const QString label = Localizer::text(dispatch.dispatchDeadlineLabel());
        if (due) {
            const QString text = dispatch.dispatchDueText(*due);
            capsule->setText(text);
            button->setAccessibleName(label + QLatin1Char(' ') + text);
        } else {
            capsule->setText(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "未定时")));
            button->setAccessibleName(kitText("设置") + label);
        }
        button->setMinimumSize(row->sizeHint());
    };
    m_timeButtons.insert(key, button);
    m_actions << button;
    return button;
}

// Brings both popovers in line with the keys in the flow's state. It can run repeatedly: a popover
// already open for the right key is kept. An outdated one is closed first, so that moving from one
// button to another opens the new one in the same call.
void HandleCard::syncPopovers()
{
    const HandleDispatchFlow::State &state = m_model->dispatch()->state();
    const QString personKey = state.pickingPersonKey.value_or(QString());
    if (m_personPopover && m_personPopoverKey != personKey) {
        // By now the state holds another key or none. The closed handler carries the old key, so
        // personPickerClosed ignores it and the newly asked picker stays open.
        m_personPopover->close();
        m_personPopover = nullptr;
    }
    // A key without a button, as may happen after a split changes the rows, opens nothing.
    if (!personKey.isEmpty() && !m_personPopover && m_personButtons.contains(personKey)) {
        auto *list = new KelvraPersonPopover;
        list->setPeople(m_model->dispatch()->assignablePeople());
        list->setSelectionTest([this, personKey](const ProjectPerson &person) {
            return m_model
                && person.id.value_or(QString()).trimmed()
                == m_model->dispatch()->dispatchPersonId(personKey);
        });
        connect(list, &KelvraPersonPopover::personSelected, this,
                [this, personKey](const ProjectPerson &person) {
                    if (m_model)
                        m_model->dispatch()->pickDispatchPerson(person, personKey);
                });
        m_personPopover = new KelvraAnchoredPopover(list, this);
        m_personPopoverKey = personKey;
        // Covers closing by the user as well: the key has to leave the state, or the state would
        // go on asking for this picker.
        connect(m_personPopover, &KelvraAnchoredPopover::closed, this, [this, personKey] {
            if (m_model)
                m_model->dispatch()->personPickerClosed(personKey);
        });
        m_personPopover->popup(m_personButtons.value(personKey),
                               KelvraAnchoredPopover::ArrowEdge::Top);
    }

    const QString timeKey = state.pickingTimeKey.value_or(QString());
    if (m_timePopover && m_timePopoverKey != timeKey) {
        m_timePopover->close();
        m_timePopover = nullptr;
    }
    if (!timeKey.isEmpty() && !m_timePopover && m_timeButtons.contains(timeKey)) {
        // openTimePicker stores a time before it sets the key, so the present time here covers
        // only a due time that has gone since.
        const QDateTime date
            = m_model->dispatch()->dispatchDue(timeKey).value_or(m_model->clock().now());
        auto *picker = new KelvraDeadlinePopover(false, date, std::nullopt, true, m_model->clock());
        // A change is stored at once and the popover stays open, since setDispatchDue leaves the
        // picking key alone; choosing a person clears it.
        connect(picker, &KelvraDeadlinePopover::changed, this,
                [this, timeKey](const QDateTime &picked) {
                    if (m_model)
                        m_model->dispatch()->setDispatchDue(picked, timeKey);
                });
        m_timePopover = new KelvraAnchoredPopover(picker, this);
        m_timePopoverKey = timeKey;
        connect(m_timePopover, &KelvraAnchoredPopover::closed, this, [this, timeKey] {
            if (m_model)
                m_model->dispatch()->timePickerClosed(timeKey);
        });
        m_timePopover->popup(m_timeButtons.value(timeKey),
                             KelvraAnchoredPopover::ArrowEdge::Bottom);
    }
}
