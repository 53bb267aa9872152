#include "NoticeRow.h"

#include "InkNameCapsule.h"
#include "KitEnvironment.h"
#include "Localizer.h"
#include "NoticeModel.h"
#include "NoticeRowTexts.h"
#include "NoticeTexts.h"
#include "Palette.h"
#include "PlainTextLabel.h"
#include "SessionStore.h"
#include "TaskReads.h"
#include "TaskStatusCapsule.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

NoticeRow::NoticeRow(const SessionStore &store, const Clock &clock, QWidget *parent)
    : HoverCardSurface(28, false, parent)
    , m_store(store)
    , m_clock(clock)
{
    setFixedHeight(tileHeight);
    setFocusPolicy(Qt::TabFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 24);
    layout->setSpacing(20);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_project = new InkNameCapsule(QString(), std::nullopt, this);
    m_kind = new TaskStatusCapsule(QString(), Palette::mutedInkColor(), false, std::nullopt, this);
    KitEnvironment::setChipSurface(m_kind, ChipSurface::Light);
    m_age = plainTextLabel(QString(), 11, QFont::Medium, Palette::mutedInkColor(), this);
    m_age->setObjectName(QStringLiteral("noticeRowAge"));
    header->addWidget(m_project);
    header->addWidget(m_kind);
    header->addStretch(1);
    header->addSpacing(4);
    header->addWidget(m_age);
    layout->addLayout(header);

    auto *body = new QVBoxLayout;
    body->setSpacing(10);
    m_title = plainTextLabel(QString(), 14, QFont::Medium, Palette::inkColor(), this);
    m_title->setObjectName(QStringLiteral("noticeRowTitle"));
    // Long titles are cut by the tile rather than widening it.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_notes = plainTextLabel(QString(), 13, QFont::Normal, Palette::mutedInkColor(), this);
    m_notes->setObjectName(QStringLiteral("noticeRowNotes"));
    m_notes->setWordWrap(true);
    // Two lines are always reserved, so every handle row has the same height.
    m_notes->setFixedHeight(36);
    m_notes->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    m_detail = plainTextLabel(QString(), 14, QFont::Normal, Palette::inkColor(), this);
    m_detail->setWordWrap(true);
    m_notes->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_detail->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    body->addWidget(m_title);
    body->addWidget(m_notes);
    body->addWidget(m_detail);
    layout->addLayout(body);
    layout->addStretch(1);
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

void NoticeRow::setItem(const NoticeItem &item, const QDateTime &now)
{
    setItem(item, now, m_store.taskReads().resolvedProjectName(item.task));
}

void NoticeRow::setItem(const NoticeItem &item, const QDateTime &now, const QString &project)
{
    const QString age
        = NoticeTexts::relativeTimeText(item.markedAt, now, NoticeTexts::appLocalizer());
    const QString signature = item.id() + QLatin1Char('|') + item.signature() + QLatin1Char('|')
        + item.task.note + QLatin1Char('|') + age + QLatin1Char('|') + project;
    m_item = item;
    if (signature == m_shownSignature)
        return;
    m_shownSignature = signature;

    m_project->setText(project);
    m_kind->setText(NoticeRowTexts::rowLabel(item.kind));
    m_age->setText(age);
    const bool handle = isHandleKind(item.kind);
    const QString title = item.task.displayTitle();
    m_title->setVisible(handle);
    m_notes->setVisible(handle);
    m_detail->setVisible(!handle);
    if (handle) {
        m_title->setText(title);
        m_notes->setText(NoticeRowTexts::noteLines(item.task));
    } else {
        m_detail->setText(NoticeModel::projectPrefixedText(
            item.task, NoticeTexts::detailText(item, NoticeTexts::appLocalizer(), m_clock)));
    }
    setAccessibleName(Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%1，%2，%3")))
                          .arg(Localizer::text(rawValue(item.kind)), project, title));
}

QString NoticeRow::titleText() const
{
    return m_title->text();
}

QString NoticeRow::noteText() const
{
    return m_notes->text();
}

QString NoticeRow::ageText() const
{
    return m_age->text();
}

QString NoticeRow::kindText() const
{
    return NoticeRowTexts::rowLabel(m_item.kind);
}

void NoticeRow::mousePressEvent(QMouseEvent *event)
{
    m_pressed = m_openable && event->button() == Qt::LeftButton;
    HoverCardSurface::mousePressEvent(event);
}

void NoticeRow::mouseReleaseEvent(QMouseEvent *event)
{
    const bool open = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    HoverCardSurface::mouseReleaseEvent(event);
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
