#pragma once

#include "KitMetrics.h"
#include "PressScaleButton.h"
#include "TaskTileArchivePresentation.h"
#include "TaskTileContent.h"
#include "TodayTask.h"

#include <QLocale>

#include <memory>
#include <optional>

class Clock;
class InkNameCapsule;
class MidnightTicker;
class PersonNameChip;
class ProfileSelectMark;
class QLabel;
class QMenu;
class QTimer;
class SoftTimeCapsule;
class TaskStatusCapsule;
class TaskTileChrome;

// The tile-high card of one task in the home and task-centre grids: project and status on
// top, title and note, time and responsible person below. A click opens the task; a secondary
// click opens a menu. It redraws whenever what it shows changes, the day-relative time texts
// at midnight included.
class TaskTile : public PressScaleButton
{
    Q_OBJECT
public:
    using ArchivePresentation = TaskTileArchivePresentation;
    static constexpr int tileHeight = KitMetrics::tileHeight;

    explicit TaskTile(const Clock &clock, QWidget *parent = nullptr);

    const TodayTask &task() const { return m_task; }
    void setTask(const TodayTask &task);
    void setArchive(const std::optional<ArchivePresentation> &archive);
    // A finished task's menu then offers "删除", reported by deleteRequested().
    void setHasDeleteAction(bool hasDeleteAction);
    // Carried for the caller; nothing is drawn for it.
    void setAllowsRestore(bool allowsRestore) { m_allowsRestore = allowsRestore; }
    bool allowsRestore() const { return m_allowsRestore; }
    void setTileLocale(const QLocale &locale);

    const TaskTileContent &content() const { return m_content; }
    bool isHovering() const { return m_hovering; }
    TaskTileChrome *chrome() const { return m_chrome; }
    SoftTimeCapsule *timeCapsule() const { return m_time; }
    TaskStatusCapsule *statusCapsule() const { return m_status; }
    PersonNameChip *personChip() const { return m_person; }
    // The context menu as a secondary click opens it; the caller owns it.
    QMenu *makeContextMenu();
    // Derives the content again, as the midnight timer does.
    void refreshContent();
    // Fires just after the next Shanghai midnight; shared by the tiles of one clock.
    QTimer *midnightTimer() const;

signals:
    void openRequested();
    void deleteRequested();

protected:
    bool hitButton(const QPoint &pos) const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void apply(const TaskTileContent &content);
    void applyTextColors();
    void elideTexts();

    const Clock &m_clock;
    TodayTask m_task;
    std::optional<ArchivePresentation> m_archive;
    bool m_hasDeleteAction = false;
    bool m_allowsRestore = false;
    QLocale m_locale;
    TaskTileContent m_content;
    bool m_hovering = false;

    TaskTileChrome *m_chrome;
    ProfileSelectMark *m_mark;
    InkNameCapsule *m_project;
    TaskStatusCapsule *m_status;
    QLabel *m_title;
    QLabel *m_note;
    SoftTimeCapsule *m_time;
    PersonNameChip *m_person;
    std::shared_ptr<MidnightTicker> m_midnight;
};
