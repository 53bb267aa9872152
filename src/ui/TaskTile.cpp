#include "TaskTile.h"

#include "Clock.h"
#include "InkNameCapsule.h"
#include "KelvraFonts.h"
#include "KitAccessibility.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "MidnightTicker.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "ProfileSelectMark.h"
#include "RecordContextMenu.h"
#include "ShapePaths.h"
#include "SoftTimeCapsule.h"
#include "TaskStatusCapsule.h"
#include "TaskTileChrome.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel *taskTileLabel(const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

QFont taskTileTitleFont()
{
    QFont font = KelvraFonts::system(21, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    return font;
}

} // namespace

TaskTile::TaskTile(const Clock &clock, QWidget *parent)
    : PressScaleButton(Style::TaskButtonStyle, nullptr, parent)
    , m_clock(clock)
    , m_locale(KitLocale::current())
    , m_chrome(new TaskTileChrome(false))
    , m_mark(new ProfileSelectMark(false, true))
    , m_project(new InkNameCapsule)
    , m_status(new TaskStatusCapsule(QString(), Palette::statusGray(), true))
    , m_title(taskTileLabel(taskTileTitleFont(), nullptr))
    , m_note(taskTileLabel(KelvraFonts::system(13, QFont::Medium), nullptr))
    , m_time(new SoftTimeCapsule)
    , m_person(new PersonNameChip(QString(), std::nullopt, QString(), QString()))
    , m_midnight(MidnightTicker::shared(clock))
{
    KitAccessibility::setButtonTrait(this, true);
    setFixedHeight(tileHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);

    auto *column = new QVBoxLayout(m_chrome);
    const int padding = KitMetrics::tilePadding;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(m_mark);
    top->addWidget(m_project);
    top->addSpacing(6);
    top->addStretch(1);
    top->addWidget(m_status);
    column->addLayout(top);

    auto *titles = new QVBoxLayout;
    titles->setContentsMargins(2, 16, 0, 0);
    titles->setSpacing(6);
    titles->addWidget(m_title);
    titles->addWidget(m_note);
    column->addLayout(titles);
    column->addStretch(1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    bottom->addWidget(m_time);
    bottom->addStretch(1);
    bottom->addWidget(m_person);
    column->addLayout(bottom);

    for (QWidget *child : m_chrome->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setContent(m_chrome);

    connect(this, &QAbstractButton::clicked, this, &TaskTile::openRequested);
    connect(m_midnight.get(), &MidnightTicker::passed, this, &TaskTile::refreshContent);
    apply(TaskTileContent::make(m_task, m_archive, m_hasDeleteAction, m_locale, m_clock));
}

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

void TaskTile::refreshContent()
{
    const TaskTileContent next
        = TaskTileContent::make(m_task, m_archive, m_hasDeleteAction, m_locale, m_clock);
    if (next == m_content)
        return;
    apply(next);
}

void TaskTile::apply(const TaskTileContent &content)
{
    const bool personChanged = !(m_content.person == content.person);
    m_content = content;
    m_mark->setVisible(content.selectMark.has_value());
    m_mark->setSelected(content.selectMark.value_or(false));
    m_project->setText(content.project);
    m_status->setText(content.status);
    m_status->setColor(content.statusColor);
    m_note->setVisible(!content.note.isEmpty());
    m_time->setVisible(content.time.has_value());
    if (content.time) {
        m_time->setText(content.time->text);
        m_time->setLabel(content.time->label);
    }
    if (personChanged) {
        const ProjectPerson &person = content.person;
        m_person->setPerson(person.name, person.avatarUrl, person.avatarColor,
                            person.id.value_or(QString()).trimmed());
    }
    setAccessibleName(content.accessibilityLabel);
    KitAccessibility::setButtonTrait(this, content.interactive);
    elideTexts();
    applyTextColors();
    update();
}

void TaskTile::applyTextColors()
{
    const bool dark = KitEnvironment::chipSurface(this) == ChipSurface::Dark;
    QPalette title = m_title->palette();
    title.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : Palette::inkColor());
    m_title->setPalette(title);
    QPalette note = m_note->palette();
    note.setColor(QPalette::WindowText,
                  dark ? QColor::fromRgbF(1, 1, 1, 0.56f)
                       : Palette::withOpacity(Palette::inkColor(), 0.52));
    m_note->setPalette(note);
}

void TaskTile::elideTexts()
{
    const int width = std::max(0, m_chrome->width() - 34);
    m_title->setText(
        QFontMetricsF(m_title->font()).elidedText(m_content.title, Qt::ElideRight, width));
    m_note->setText(
        QFontMetricsF(m_note->font()).elidedText(m_content.note, Qt::ElideRight, width));
}

bool TaskTile::hitButton(const QPoint &pos) const
{
    return ShapePaths::continuousRoundedRect(QRectF(rect()), KitMetrics::tileRadius).contains(pos);
}

void TaskTile::enterEvent(QEnterEvent *event)
{
    PressScaleButton::enterEvent(event);
    m_hovering = true;
    m_chrome->setLifted(true);
}

void TaskTile::leaveEvent(QEvent *event)
{
    PressScaleButton::leaveEvent(event);
    m_hovering = false;
    m_chrome->setLifted(false);
}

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
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void TaskTile::resizeEvent(QResizeEvent *event)
{
    PressScaleButton::resizeEvent(event);
    elideTexts();
}

void TaskTile::showEvent(QShowEvent *event)
{
    PressScaleButton::showEvent(event);
    // The clock may have passed midnight while the tile was hidden.
    refreshContent();
    m_midnight->rearm();
}

bool TaskTile::event(QEvent *event)
{
    if (event->type() == KitEnvironment::chipSurfaceChangeEvent())
        applyTextColors();
    return PressScaleButton::event(event);
}
