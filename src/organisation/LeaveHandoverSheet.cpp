/*
 * Builds the hand-over form from a LeaveHandover and keeps it in step with that object. User
 * actions write to the flow object, its changed signal calls render(), and render() updates the
 * existing widgets or calls rebuild() when the split mode has changed. Pickers are found by key,
 * either the shared key or a project id, and the same key decides which choice is read and
 * written. A single popover serves all pickers, with m_openPick naming the picker meant to be open
 * and m_popoverKey the one the popover was last filled for.
 */
#include "LeaveHandoverSheet.h"

#include "DetachedTask.h"
#include "EmptyValueMark.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraFonts.h"
#include "KelvraPersonPopover.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "KitText.h"
#include "LeaveHandover.h"
#include "MacFormActionButton.h"
#include "MacSegmentedControl.h"
#include "MenuFieldLabel.h"
#include "OrganisationSheetParts.h"
#include "OverlayChromeHeader.h"
#include "Palette.h"
#include "ProjectPerson.h"
#include "TaskSurfaceCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace parts = OrganisationSheetParts;

namespace {

const QString sharedKey = QStringLiteral("shared");

TaskSurfaceCard *rowCard(QWidget *row, QWidget *parent)
{
    auto *card = new TaskSurfaceCard(0, 8, 16, 28, parent);
    row->setMinimumHeight(52);
    card->addContent(row);
    return card;
}

} // namespace

LeaveHandoverSheet::LeaveHandoverSheet(LeaveHandover *leave, QWidget *parent)
    : QWidget(parent)
    , m_leave(leave)
{
    setObjectName(QStringLiteral("leaveHandoverSheet"));
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = OrganisationSheetParts::header(QT_TRANSLATE_NOOP("Kelvra", "交接"),
                                              QT_TRANSLATE_NOOP("Kelvra", "关闭交接"), this);
    connect(m_header, &OverlayChromeHeader::closeRequested, this, [this] {
        // While a leave is running the close request is ignored, so the pending member is not
        // cleared under the request.
        if (m_leave && !m_leave->isLeaving())
            m_leave->cancel();
    });
    layout->addWidget(m_header);
    QScrollArea *scroll = parts::body(this, m_column);
    // The stretch goes in first and rebuild() inserts at index 0, which keeps the sections above
    // it.
    m_column->addStretch(1);
    layout->addWidget(scroll, 1);
    m_confirm = parts::footerButton(QT_TRANSLATE_NOOP("Kelvra", "离职"), false, this);
    m_confirm->setObjectName(QStringLiteral("leaveConfirm"));
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        if (m_leave)
            runDetached(m_leave->confirm(), "LeaveHandoverSheet: leave");
    });
    layout->addWidget(parts::footer(this, {m_confirm}));
    connect(leave, &LeaveHandover::changed, this, &LeaveHandoverSheet::render);
    // render() rebuilds only when the split mode differs from m_builtSplit, so the first set of
    // rows has to be built here.
    rebuild();
    render();
}

QString LeaveHandoverSheet::selectionOf(const QString &key) const
{
    if (!m_leave)
        return {};
    return key == sharedKey ? m_leave->successorId() : m_leave->producerFor(key);
}

// Besides building the row, this registers its button and title under the key, which is how
// render() and togglePick() reach them later.
QWidget *LeaveHandoverSheet::pickerRow(const QString &key, const QString &title, QWidget *parent)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto *caption = new QLabel(title, row);
    caption->setTextFormat(Qt::PlainText);
    caption->setFont(KelvraFonts::system(13, QFont::Medium));
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, Palette::withOpacity(Palette::inkColor(), 0.46));
    caption->setPalette(palette);
    line->addWidget(caption, 1);
    MenuFieldLabel *button = parts::choiceValue(row);
    button->setObjectName(QStringLiteral("leavePicker-") + key);
    connect(button, &QAbstractButton::clicked, this, [this, key] { togglePick(key); });
    line->addWidget(button);
    m_pickers.insert(key, button);
    m_pickerTitles.insert(key, title);
    return rowCard(row, parent);
}

void LeaveHandoverSheet::rebuild()
{
    // Once the leave is no longer pending there is nothing to build from, and the rows already
    // shown stay in place.
    if (!m_leave || !m_leave->pendingLeave())
        return;
    // Deletion is deferred because the rebuild can start from a signal of the split control, which
    // is itself a child of these sections; deleting it at once would destroy the sender while it
    // is still emitting.
    if (m_sections)
        m_sections->deleteLater();
    // These maps hold plain pointers into the old sections, so they are emptied before render()
    // walks them again.
    m_pickers.clear();
    m_pickerTitles.clear();
    // Stays null with no project or just one, which is why render() tests it.
    m_split = nullptr;
    m_sections = new QWidget(m_column->parentWidget());
    auto *sections = new QVBoxLayout(m_sections);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(28);

    auto *leaver = new QWidget;
    auto *leaverLine = new QHBoxLayout(leaver);
    leaverLine->setContentsMargins(0, 0, 0, 0);
    leaverLine->addWidget(parts::caption(QT_TRANSLATE_NOOP("Kelvra", "员工"), leaver), 1);
    auto *name = new QLabel(m_leave->pendingLeave()->name, leaver);
    name->setObjectName(QStringLiteral("leaveMemberName"));
    name->setTextFormat(Qt::PlainText);
    name->setFont(KelvraFonts::system(13, QFont::Medium));
    leaverLine->addWidget(name);
    sections->addWidget(rowCard(leaver, m_sections));

    const QList<AppLeaveItem> projects
        = m_leave->preview() ? m_leave->preview()->projects : QList<AppLeaveItem>();
    if (projects.isEmpty()) {
        auto *none
            = new EmptyValueMark(kitText(QT_TRANSLATE_NOOP("Kelvra", "无")), 120, m_sections);
        none->setObjectName(QStringLiteral("leaveNoProjects"));
        sections->addWidget(none);
    } else {
        if (projects.size() > 1) {
            auto *toggle = new QWidget;
            auto *line = new QHBoxLayout(toggle);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(12);
            line->addWidget(parts::caption(QT_TRANSLATE_NOOP("Kelvra", "交接"), toggle), 1);
            // One successor for every project, or one each.
            m_split = new MacSegmentedControl({kitText(QT_TRANSLATE_NOOP("Kelvra", "同一人")),
                                               kitText(QT_TRANSLATE_NOOP("Kelvra", "不同人"))},
                                              toggle);
            m_split->setObjectName(QStringLiteral("leaveSplit"));
            m_split->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "同一人或不同人")));
            // The index is set before the signal is connected, so building the control cannot
            // toggle the mode.
            m_split->setCurrentIndex(m_leave->splitsAssignees() ? 1 : 0);
            connect(m_split, &MacSegmentedControl::currentIndexChanged, this, [this](int index) {
                // render() also sets the index. The comparison makes that a no-op: index 1 with
                // splitting already on does nothing, where a plain toggle would switch it back
                // off.
                if (m_leave && (index == 1) != m_leave->splitsAssignees())
                    m_leave->toggleSplit();
            });
            line->addWidget(m_split);
            sections->addWidget(rowCard(toggle, m_sections));
        }
        // Three projects give three pickers keyed by project id when split, and one picker under
        // the shared key otherwise.
        if (m_leave->splitsAssignees()) {
            for (const AppLeaveItem &project : projects)
                sections->addWidget(pickerRow(project.id, project.title, m_sections));
        } else {
            sections->addWidget(
                pickerRow(sharedKey, kitText(QT_TRANSLATE_NOOP("Kelvra", "交接给")), m_sections));
        }
    }
    m_column->insertWidget(0, m_sections);
    m_sections->show();
    // Records the mode these rows were built for; without it render() would rebuild on every
    // change after a switch.
    m_builtSplit = m_leave->splitsAssignees();
}

void LeaveHandoverSheet::render()
{
    if (!m_leave)
        return;
    if (m_leave->splitsAssignees() != m_builtSplit) {
        // The popover is anchored to a row that the rebuild throws away, so it is closed first.
        m_openPick.clear();
        if (m_popover)
            m_popover->hide();
        rebuild();
    }
    const bool leaving = m_leave->isLeaving();
    m_header->setCloseDisabled(leaving);
    m_confirm->setEnabled(m_leave->canConfirm());
    // Lighter while the leave runs; without a successor the button does not act but its fill
    // stays as it is.
    m_confirm->setDisabledFillOpacity(leaving ? 0.28 : 1.0);
    m_confirm->setBusy(leaving);
    if (m_split)
        m_split->setCurrentIndex(m_leave->splitsAssignees() ? 1 : 0);
    // Every picker is refreshed, since a changed shared successor can also alter what a project
    // without its own entry shows.
    for (auto it = m_pickers.cbegin(); it != m_pickers.cend(); ++it) {
        const QString shown = m_leave->successorName(selectionOf(it.key()));
        it.value()->setValue(shown);
        // Read as the title and the chosen name.
        it.value()->setAccessibleName(m_pickerTitles.value(it.key()) + QStringLiteral("，") + shown);
    }
    if (m_popover && m_popover->isVisible()) {
        // The cast holds because togglePick() puts nothing but a KelvraPersonPopover into this
        // popover.
        if (auto *people = static_cast<KelvraPersonPopover *>(m_popover->content()))
            people->refreshSelection();
    }
}

MenuFieldLabel *LeaveHandoverSheet::pickerButton(const QString &key) const
{
    return m_pickers.value(key);
}

KelvraPersonPopover *LeaveHandoverSheet::openPicker() const
{
    return m_popover && !m_openPick.isEmpty()
        ? static_cast<KelvraPersonPopover *>(m_popover->content())
        : nullptr;
}

// Pressing the open picker's button again closes it; another key moves the popover to that picker
// with a newly built list.
void LeaveHandoverSheet::togglePick(const QString &key)
{
    if (!m_leave)
        return;
    if (m_openPick == key) {
        m_openPick.clear();
        if (m_popover)
            m_popover->hide();
        return;
    }
    m_openPick = key;
    auto *people = new KelvraPersonPopover;
    QList<ProjectPerson> persons;
    for (const AppStaffRecord &member : m_leave->successors())
        persons << ProjectPerson {member.name, member.avatarUrl, member.id, member.avatarColor};
    people->setPeople(persons);
    // The test reads the current choice each time it runs, so refreshSelection() can follow a
    // change without a new list. A person without an id never counts as selected.
    people->setSelectionTest([this, key](const ProjectPerson &person) {
        return person.id && *person.id == selectionOf(key);
    });
    connect(people, &KelvraPersonPopover::personSelected, this,
            [this, key](const ProjectPerson &person) {
                if (!m_leave)
                    return;
                // A person without an id becomes an empty choice; as the shared successor, that
                // makes canConfirm() false while there are projects.
                const QString id = person.id.value_or(QString());
                if (key == sharedKey)
                    m_leave->setSuccessorId(id);
                else
                    m_leave->setProducer(key, id);
                m_openPick.clear();
                if (m_popover)
                    m_popover->hide();
            });
    if (!m_popover) {
        m_popover = new KelvraAnchoredPopover(people, this);
        connect(m_popover, &KelvraAnchoredPopover::closed, this, [this] {
            // A dismissal clears only the picker it belonged to.
            if (m_openPick == m_popoverKey)
                m_openPick.clear();
        });
    } else {
        m_popover->setContent(people);
    }
    // Updated only after the content has been swapped. If moving from p1 to p2 reports a close
    // during the swap, m_openPick is already p2 and this key still p1, so the handler leaves the
    // new pick alone.
    m_popoverKey = key;
    // The anchor is the whole row, the button's parent, and not the button itself.
    if (MenuFieldLabel *button = m_pickers.value(key))
        m_popover->popup(button->parentWidget(), KelvraAnchoredPopover::ArrowEdge::Top);
}
