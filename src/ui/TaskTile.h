#pragma once

#include "KitButton.h"
#include "KitMetrics.h"
#include "TaskTileArchivePresentation.h"
#include "TaskTileContent.h"
#include "TaskTileLayout.h"
#include "TodayTask.h"

#include <QLocale>

#include <memory>
#include <optional>

class AvatarPicture;
class Clock;
class MidnightTicker;
class QMenu;
class QTimer;
class ValueAnimator;

// The tile-high card of one task in the home and task-centre grids: project and status on
// top, title and note, time and responsible person below. A click opens the task; a secondary
// click opens a menu. It paints everything it shows itself, from its content and the layout
// worked out for its width, and redraws whenever either changes, the day-relative time texts
// at midnight included.
class TaskTile : public KitButton
{
    Q_OBJECT
public:
    using ArchivePresentation = TaskTileArchivePresentation;
    static constexpr int tileHeight = KitMetrics::tileHeight;

    explicit TaskTile(const Clock &clock, QWidget *parent = nullptr);
    ~TaskTile() override;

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
    // Where the parts are drawn at the present width.
    const TaskTileLayout &layout() const;
    bool isHovering() const { return m_hovering; }
    // The hover wash drawn now, 0 at rest and 1 when lifted.
    double liftAmount() const;
    // The colours of the title and the note on the tile's chip surface.
    QColor titleColor() const;
    QColor noteColor() const;
    // The person's avatar as drawn; null while the person has no name.
    const AvatarPicture *avatar() const { return m_avatar.get(); }
    // The context menu as a secondary click opens it; the caller owns it.
    QMenu *makeContextMenu();
    // Derives the content again, as the midnight timer does.
    void refreshContent();
    // Fires just after the next Shanghai midnight; shared by the tiles of one clock.
    QTimer *midnightTimer() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void openRequested();
    void deleteRequested();

protected:
    void paintButton(QPainter &painter) override;
    bool hitButton(const QPoint &pos) const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void apply(const TaskTileContent &content);
    void loadAvatar();

    const Clock &m_clock;
    TodayTask m_task;
    std::optional<ArchivePresentation> m_archive;
    bool m_hasDeleteAction = false;
    bool m_allowsRestore = false;
    QLocale m_locale;
    TaskTileContent m_content;
    bool m_hovering = false;

    // Worked out again when the content or the width changes.
    mutable TaskTileLayout m_layout;
    mutable int m_layoutWidth = -1;
    ValueAnimator *m_lift;
    std::unique_ptr<AvatarPicture> m_avatar;
    std::shared_ptr<MidnightTicker> m_midnight;
};
