#include "HandleCard.h"

#include "Clock.h"
#include "HandleCardParts.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraDeadlinePopover.h"
#include "KelvraFonts.h"
#include "KelvraPersonPopover.h"
#include "KitText.h"
#include "Localizer.h"
#include "NoticePageModel.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "Symbols.h"

#include <QHBoxLayout>
#include <QPushButton>

QWidget *HandleCard::buildSplitToggles()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const NoticePageState &state = m_model->state();
    const auto toggle = [&](const QString &name, bool split, const QString &on, const QString &off,
                            const QString &labelOn, const QString &labelOff) {
        auto *button = HandleCardParts::flatButton();
        button->setObjectName(name);
        button->setText(Localizer::text(split ? on : off));
        button->setAccessibleName(Localizer::text(split ? labelOn : labelOff));
        button->setFont(KelvraFonts::system(11, QFont::Bold));
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText,
                         split ? QColor(Qt::white) : HandleCardParts::ink(0.58));
        palette.setColor(QPalette::Button,
                         split ? Palette::inkFillColor() : HandleCardParts::ink(0.06));
        button->setPalette(palette);
        button->setAutoFillBackground(true);
        m_actions << button;
        row->addWidget(button);
        return button;
    };
    if (!m_model->isPublishDispatch()) {
        auto *people = toggle(QStringLiteral("handleSplitPeople"), state.splitDispatchPeople,
                              QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "不同人")),
                              QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "同一人")),
                              QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "改回同一人")),
                              QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "不同人")));
        connect(people, &QAbstractButton::clicked, m_model,
                &NoticePageModel::toggleSplitDispatchPeople);
    }
    auto *times = toggle(QStringLiteral("handleSplitTimes"), state.splitDispatchTimes,
                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "逐条设置")),
                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "同一时间")),
                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "改回同一时间")),
                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "不同时间")));
    connect(times, &QAbstractButton::clicked, m_model, &NoticePageModel::toggleSplitDispatchTimes);
    return box;
}

QWidget *HandleCard::personControl(const QString &key)
{
    if (m_model->isPublishDispatch()) {
        const std::optional<ProjectPerson> person = m_model->publishPerson();
        QString name = person ? person->name.trimmed() : QString();
        if (name.isEmpty())
            name = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目负责人"));
        auto *chip
            = new PersonNameChip(name, person ? person->avatarUrl : std::nullopt,
                                 person ? person->avatarColor : QString(),
                                 person ? person->id.value_or(QString()).trimmed() : QString());
        chip->setObjectName(QStringLiteral("handlePublishPerson"));
        chip->setAccessibleName(Localizer::text(m_model->dispatchStationWord()) + kitText("负责人")
                                + QLatin1Char(' ') + Localizer::text(name));
        return chip;
    }
    auto *button = HandleCardParts::flatButton();
    button->setObjectName(QStringLiteral("handlePersonPicker-") + key);
    button->setIconSize(QSize(32, 32));
    connect(button, &QAbstractButton::clicked, this, [this, key] {
        if (m_model)
            m_model->openPersonPicker(key);
    });
    m_syncs << [this, button, key] {
        const QString id = m_model->dispatchPersonId(key);
        std::optional<ProjectPerson> current;
        for (const ProjectPerson &person : m_model->assignablePeople()) {
            if (person.id.value_or(QString()).trimmed() == id && !id.isEmpty()) {
                current = person;
                break;
            }
        }
        const QString name = current ? current->name.trimmed() : QString();
        const QString station = Localizer::text(m_model->dispatchStationWord());
        if (name.isEmpty()) {
            button->setIcon(
                QIcon(Symbols::pixmap(QStringLiteral("plus"), 32, HandleCardParts::ink(0.46),
                                      devicePixelRatioF(), 1.45)));
            button->setText(QString());
            button->setAccessibleName(kitText("选择") + station + kitText("负责人"));
        } else {
            button->setIcon(QIcon());
            button->setText(name);
            button->setAccessibleName(station + kitText("负责人") + QLatin1Char(' ') + name);
        }
    };
    m_personButtons.insert(key, button);
    m_actions << button;
    return button;
}

QWidget *HandleCard::timePicker(const QString &key)
{
    auto *button = HandleCardParts::flatButton();
    button->setObjectName(QStringLiteral("handleTimePicker-") + key);
    connect(button, &QAbstractButton::clicked, this, [this, key] {
        if (m_model)
            m_model->openTimePicker(key);
    });
    m_syncs << [this, button, key] {
        const std::optional<QDateTime> due = m_model->dispatchDue(key);
        const QString label = Localizer::text(m_model->dispatchDeadlineLabel());
        if (due) {
            const QString text = m_model->dispatchDueText(*due);
            button->setText(text);
            button->setAccessibleName(label + QLatin1Char(' ') + text);
        } else {
            button->setText(kitText("未定时"));
            button->setAccessibleName(kitText("设置") + label);
        }
    };
    m_timeButtons.insert(key, button);
    m_actions << button;
    return button;
}

void HandleCard::syncPopovers()
{
    const NoticePageState &state = m_model->state();
    const QString personKey = state.pickingPersonKey.value_or(QString());
    if (m_personPopover && m_personPopoverKey != personKey) {
        m_personPopover->close();
        m_personPopover = nullptr;
    }
    if (!personKey.isEmpty() && !m_personPopover && m_personButtons.contains(personKey)) {
        auto *list = new KelvraPersonPopover;
        list->setPeople(m_model->assignablePeople());
        list->setSelectionTest([this, personKey](const ProjectPerson &person) {
            return m_model
                && person.id.value_or(QString()).trimmed() == m_model->dispatchPersonId(personKey);
        });
        connect(list, &KelvraPersonPopover::personSelected, this,
                [this, personKey](const ProjectPerson &person) {
                    if (m_model)
                        m_model->pickDispatchPerson(person, personKey);
                });
        m_personPopover = new KelvraAnchoredPopover(list, this);
        m_personPopoverKey = personKey;
        connect(m_personPopover, &KelvraAnchoredPopover::closed, this, [this, personKey] {
            if (m_model)
                m_model->personPickerClosed(personKey);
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
        const QDateTime date = m_model->dispatchDue(timeKey).value_or(m_model->clock().now());
        auto *picker = new KelvraDeadlinePopover(false, date, std::nullopt, true, m_model->clock());
        connect(picker, &KelvraDeadlinePopover::changed, this,
                [this, timeKey](const QDateTime &picked) {
                    if (m_model)
                        m_model->setDispatchDue(picked, timeKey);
                });
        m_timePopover = new KelvraAnchoredPopover(picker, this);
        m_timePopoverKey = timeKey;
        connect(m_timePopover, &KelvraAnchoredPopover::closed, this, [this, timeKey] {
            if (m_model)
                m_model->timePickerClosed(timeKey);
        });
        m_timePopover->popup(m_timeButtons.value(timeKey),
                             KelvraAnchoredPopover::ArrowEdge::Bottom);
    }
}
