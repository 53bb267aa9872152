#pragma once

#include "KelvraAnchoredPopover.h"
#include "Motion.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class CreateSubtaskRow;
class CreateTaskModel;
class InkNameCapsule;
class KelvraFeedback;
class KelvraLineField;
class KelvraPersonPopover;
class MacScrollableRemarkField;
class OverlayChromeHeader;
class PersonNameChip;
class PressScaleButton;
class QLabel;
class QVBoxLayout;
class MacSegmentedControl;
class SheetCapsuleButton;
class SoftTimeCapsule;
class SubtaskAddButton;
class TaskSurfaceCard;

// The new-task sheet: kind chips, project, person and deadline, remark, the rows with their
// split switches, the script link for script tasks, and the hint over the "添加" button. Draws
// its model and hands every edit to it; closes through the overlay's close action.
class CreateTaskSheet : public QWidget
{
    Q_OBJECT
public:
    CreateTaskSheet(CreateTaskModel *model, QWidget *parent = nullptr);

    CreateTaskModel *model() const { return m_model; }
    // Closes through the overlay that hosts the sheet.
    void close();

    QList<CreateSubtaskRow *> rows() const;
    // `CreateTaskSheet.animate`: runs a change of the form so that what it changes on screen
    // moves along a spring (response 0.4 s, damping 0.8): rows that come fade in, rows that go
    // fade out where they stood, the kind chips' colours change, the split chips and the hint
    // fade in and out. Under reduced motion, or while the sheet is not on screen, the change
    // shows at once. Used for adding and deleting rows, the split switches, the kind chips and
    // the refused submit's hint.
    void animate(const std::function<void()> &change);
    // The spring a change runs with now; none while changes show at once.
    std::optional<Motion::Curve> changeCurve() const;
    // The popover open now, if any.
    KelvraAnchoredPopover *popover() const { return m_popover; }

private:
    QWidget *buildKindChips(QWidget *parent);
    QWidget *buildProjectRow(QWidget *parent);
    void render();
    void renderRows();
    void showPopover(QWidget *content, QWidget *anchor, bool arrowOnTop,
                     std::function<void()> closed);
    void openProjectMenu();
    void openAssigneePicker();
    void showDeadlinePicker(QWidget *anchor, std::function<void(const QDateTime &)> changed,
                            std::function<void()> closed);
    void openDeadlinePicker();
    void openRowDeadline(const QUuid &id, QWidget *anchor);
    void openRowPerson(const QUuid &id, QWidget *anchor);
    void followPeople(KelvraPersonPopover *people);

    QPointer<CreateTaskModel> m_model;
    OverlayChromeHeader *m_header;
    QList<SheetCapsuleButton *> m_kindChips;
    PressScaleButton *m_projectButton = nullptr;
    QLabel *m_projectValue = nullptr;
    InkNameCapsule *m_projectCapsule = nullptr;
    QLabel *m_headline = nullptr;
    QWidget *m_ownerRow = nullptr;
    PressScaleButton *m_assigneeButton = nullptr;
    PersonNameChip *m_assigneeChip = nullptr;
    PressScaleButton *m_deadlineButton = nullptr;
    SoftTimeCapsule *m_deadlineCapsule = nullptr;
    MacScrollableRemarkField *m_remark = nullptr;
    QLabel *m_rowsCaption = nullptr;
    MacSegmentedControl *m_splitWriters = nullptr;
    MacSegmentedControl *m_splitTimes = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QHash<QUuid, CreateSubtaskRow *> m_rows;
    SubtaskAddButton *m_addRow = nullptr;
    TaskSurfaceCard *m_scriptCard = nullptr;
    KelvraLineField *m_script = nullptr;
    KelvraFeedback *m_hint = nullptr;
    SheetCapsuleButton *m_submit = nullptr;
    QPointer<KelvraAnchoredPopover> m_popover;
    bool m_animating = false;
};
