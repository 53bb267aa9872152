/*
 * Fills a gallery with six sections: pane parts, task tiles, a section heading with project tiles,
 * choice menus, wheel date pickers and a range calendar. Sample dates are counted from the clock
 * that is passed in, so they move with its idea of today, and the tiles, pickers and calendar get
 * that same clock. Most samples are still, but the menus, the heading, the popover field and the
 * calendar title have connections that carry a choice back into the widgets. One of these holds on
 * to the clock by reference, so the clock has to live as long as the gallery's widgets.
 */
#include "KitGallerySecondSections.h"

#include "ArchiveDateSpan.h"
#include "ArchiveRangeCalendar.h"
#include "Clock.h"
#include "GalleryLayout.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraChoiceMenu.h"
#include "KelvraDeadlinePopover.h"
#include "KelvraFonts.h"
#include "KelvraMultiChoiceMenu.h"
#include "KelvraPersonPopover.h"
#include "KitGallery.h"
#include "KitLocale.h"
#include "MenuFieldLabel.h"
#include "Palette.h"
#include "ProfilePaneHairline.h"
#include "ProfilePaneHeader.h"
#include "ProfilePaneHoverRow.h"
#include "ProfilePaneIcon.h"
#include "ProfilePaneList.h"
#include "ProfilePaneSourceRow.h"
#include "ProfileSelectAction.h"
#include "ProfileSelectBar.h"
#include "ProfileSelectMark.h"
#include "ProjectTile.h"
#include "SectionHeading.h"
#include "ShanghaiCalendar.h"
#include "TaskTile.h"
#include "TodayTask.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

// A popover's content as it looks inside its panel, for the still picture.
QWidget *secondGalleryPanel(QWidget *content, const QString &caption)
{
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(galleryText(caption, 11, QFont::Medium, Palette::mutedInkColor()));
    auto *panel = new QFrame;
    // A style sheet also applies to child widgets. Selecting by this object name keeps the
    // background and border on the frame and off the content inside it. The two frames of the pane
    // section are named for the same reason.
    panel->setObjectName(QStringLiteral("galleryPanel"));
    // name() gives the colour as #rrggbb without its alpha, so the panel is filled opaque even if
    // the palette colour were translucent.
    panel->setStyleSheet(QStringLiteral("#galleryPanel{background:%1;border-radius:12px;"
                                        "border:1px solid rgba(20,23,28,26);}")
                             .arg(Palette::panelColor().name()));
    auto *inner = new QVBoxLayout(panel);
    // Inside the border, so that the content keeps the rounded outline.
    inner->setContentsMargins(1, 1, 1, 1);
    inner->addWidget(content);
    // Aligned left, the panel keeps the width its content asks for instead of growing to the width
    // of the holder. The stretch after it does the same for the height.
    column->addWidget(panel, 0, Qt::AlignLeft);
    column->addStretch(1);
    return holder;
}

// Gives a wall-clock time in Shanghai, a number of days from today; negative days lie in the past.
// The clock's time is converted to that zone before its date is taken, because the day can differ:
// at 17:00 UTC on the 9th it is already 01:00 on the 10th in Shanghai, so days = 2 means the 12th.
QDateTime secondGalleryAt(const Clock &clock, int days, int hour, int minute)
{
    const QDate today = clock.now().toTimeZone(ShanghaiCalendar::timeZone()).date();
    return QDateTime(today.addDays(days), QTime(hour, minute), ShanghaiCalendar::timeZone());
}

// Builds a complete task that callers then change field by field. The id is phase and status
// joined, such as 拍摄进行中, so two tasks made with the same pair would share an id. The due time is
// 18:00 Shanghai time, dueDays from today.
TodayTask secondGalleryTask(const Clock &clock, const QString &phase, const QString &status,
                            const QColor &color, int dueDays)
{
    TodayTask t;
    t.id() = phase + status;
    t.phase() = phase;
    t.status() = status;
    t.statusColor() = color;
    t.project() = QStringLiteral("山野食记");
    t.quantity() = 3;
    t.note() = QStringLiteral("春季新品试吃 · 竖屏 60 秒");
    t.dueDate() = secondGalleryAt(clock, dueDays, 18, 0);
    t.setDeliveryTime(QStringLiteral("交付"));
    t.assigneeName() = QStringLiteral("王磊");
    t.assigneeIds() = {QStringLiteral("u-wang")};
    t.setAssigneeAvatarColor(QStringLiteral("blue"));
    t.setTaskOwnerName(QStringLiteral("陈静"));
    t.setTaskOwnerId(QStringLiteral("u-chen"));
    t.setTaskOwnerAvatarColor(QStringLiteral("orange"));
    return t;
}

void addPaneSection(KitGallery &gallery)
{
    QWidget *body = gallery.addSection(QStringLiteral("面板组件"));
    auto *r = galleryRow(body, 24);

    auto *pane = new QFrame;
    pane->setObjectName(QStringLiteral("galleryPane"));
    // White at alpha 200 of 255, about 78 per cent, so some of the page shows through the pane.
    pane->setStyleSheet(QStringLiteral("#galleryPane{background:rgba(255,255,255,200);"
                                       "border-radius:22px;border:1px solid rgba(20,23,28,20);}"));
    pane->setFixedWidth(620);
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    auto *header = new ProfilePaneHeader(QStringLiteral("客户"), QStringLiteral("共 3 位客户"));
    auto *add = new ProfilePaneIcon(QStringLiteral("plus"), QStringLiteral("新建客户"));
    auto *select
        = new ProfilePaneIcon(QStringLiteral("checkmark.circle.fill"), QStringLiteral("多选"));
    select->setActive(true);
    // Disabled: the symbol still darkens under the pointer, the title stays hidden.
    auto *remove = new ProfilePaneIcon(QStringLiteral("trash"), QStringLiteral("删除客户"));
    remove->setEnabled(false);
    header->addTrailing(remove);
    header->addTrailing(add);
    header->addTrailing(select);
    column->addWidget(header);
    column->addWidget(new ProfilePaneHairline);

    auto *bar = new ProfileSelectBar(QStringLiteral("位"), KitLocale::current());
    // Set by hand to agree with the two customers marked true in the list below; nothing links the
    // two, so a change to one needs the other changed as well.
    bar->setCount(2);
    bar->addActionWidget(new ProfileSelectAction(QStringLiteral("恢复"), true, false));
    bar->addActionSpacing(8);
    bar->addActionWidget(new ProfileSelectAction(QStringLiteral("删除"), true, true));
    bar->addActionSpacing(8);
    bar->addActionWidget(new ProfileSelectAction(QStringLiteral("导出"), false, false));
    auto *barHolder = new QWidget;
    auto *barLayout = new QHBoxLayout(barHolder);
    barLayout->setContentsMargins(38, 12, 28, 6);
    barLayout->addWidget(bar);
    column->addWidget(barHolder);

    const QList<std::pair<QString, bool>> customers = {{QStringLiteral("杭州山野文化传媒"), true},
                                                       {QStringLiteral("上海拾光影像工作室"), true},
                                                       {QStringLiteral("成都青禾餐饮"), false}};
    auto *rows = new ProfilePaneList;
    // Comes to 132 + 8 + 32 = 172. The height is fixed and does not follow the length of
    // customers, so it has to be worked out again when a customer is added or removed.
    rows->setFixedHeight(3 * 44 + 2 * 4 + 2 * 16);
    for (const auto &[name, selected] : customers) {
        auto *content = new QWidget;
        auto *line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(new ProfileSelectMark(selected, true));
        line->addWidget(galleryText(name, 15, QFont::Normal, Palette::inkColor()));
        line->addStretch(1);
        line->addWidget(galleryText(QStringLiteral("合作中"), 13, QFont::Medium,
                                          Palette::withOpacity(Palette::inkColor(), 0.46)));
        auto *row = new ProfilePaneHoverRow(content, true);
        // The flag sets the mark in each row, while the name decides the state of the row itself.
        // 杭州 is marked and selected, 上海 is marked but its row stays unselected, and 成都 is unmarked
        // and disabled, so three rows show three different combinations.
        row->setSelected(selected && name.startsWith(QStringLiteral("杭州")));
        row->setDisabled(!selected && name.startsWith(QStringLiteral("成都")));
        rows->addRow(row);
    }
    column->addWidget(rows);
    r->addWidget(pane, 0, Qt::AlignTop);

    auto *sources = new QFrame;
    sources->setObjectName(QStringLiteral("gallerySources"));
    sources->setStyleSheet(
        QStringLiteral("#gallerySources{background:rgba(255,255,255,200);"
                       "border-radius:22px;border:1px solid rgba(20,23,28,20);}"));
    sources->setFixedWidth(300);
    auto *sourceColumn = new QVBoxLayout(sources);
    sourceColumn->setContentsMargins(12, 16, 12, 16);
    sourceColumn->setSpacing(2);
    auto *all = new ProfilePaneSourceRow(QStringLiteral("全部员工"), QStringLiteral("24 人"),
                                         QStringLiteral("person.2"), 0);
    all->setSelected(true);
    sourceColumn->addWidget(all);
    auto *design = new ProfilePaneSourceRow(QStringLiteral("内容制作部"), QStringLiteral("12 人"),
                                            QStringLiteral("folder"), 0);
    // Just the two department rows get a menu; the rows for all staff and for archived tasks stay
    // without one.
    design->setMenu(QStringLiteral("ellipsis"), QStringLiteral("部门权限"));
    sourceColumn->addWidget(design);
    auto *edit = new ProfilePaneSourceRow(QStringLiteral("剪辑组"), QStringLiteral("5 人"),
                                          QStringLiteral("folder"), 20);
    edit->setMenu(QStringLiteral("ellipsis"), QStringLiteral("部门权限"));
    sourceColumn->addWidget(edit);
    sourceColumn->addWidget(new ProfilePaneSourceRow(
        QStringLiteral("已归档任务"), QStringLiteral("128 条"), QStringLiteral("archivebox"), 0));
    sourceColumn->addStretch(1);
    r->addWidget(sources, 0, Qt::AlignTop);
    r->addStretch(1);
}

// Lays the tiles out in a grid of two rows: four tasks in the first, then an archived, a
// terminated and an undated one. Each tile gets the clock that the sample dates were counted from,
// so tile and task share one idea of now.
void addTileSection(KitGallery &gallery, const Clock &clock)
{
    QWidget *body = gallery.addSection(QStringLiteral("任务卡片"));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    // Attached before the tiles are added, so each tile gets its parent as soon as it enters the
    // grid. The cast needs the body's layout to be a QVBoxLayout and gives null otherwise.
    qobject_cast<QVBoxLayout *>(body->layout())->addLayout(grid);

    TodayTask active = secondGalleryTask(clock, QStringLiteral("拍摄"), QStringLiteral("进行中"),
                                         Palette::statusGreen(), 0);
    TodayTask review = secondGalleryTask(clock, QStringLiteral("剪辑"), QStringLiteral("待审核"),
                                         Palette::pendingGrey(), 1);
    review.dispatchNext() = QStringLiteral("审核");
    review.project() = QStringLiteral("拾光影像");
    TodayTask overdue = secondGalleryTask(clock, QStringLiteral("脚本"), QStringLiteral("已逾期"),
                                          Palette::statusRed(), -3);
    // Shows the tile without a note; the helper fills one in for every task, so it has to be
    // emptied here.
    overdue.note().clear();
    overdue.assigneeName() = QStringLiteral("赵一鸣");
    TodayTask done = secondGalleryTask(clock, QStringLiteral("发布"), QStringLiteral("已完成"),
                                       Palette::statusGray(), -1);
    done.completedFlag() = true;
    // The task was due at 18:00 on the same day, so this sample was completed 2 hours and 15
    // minutes late.
    done.setCompletedAt(secondGalleryAt(clock, -1, 20, 15));

    const QList<TodayTask> tasks {active, review, overdue, done};
    for (int i = 0; i < tasks.size(); ++i) {
        auto *tile = new TaskTile(clock);
        tile->setTask(tasks.at(i));
        // Index 3 is the finished task, the one tile in this row with a delete action. Changing
        // the order of the list moves the action to another task.
        tile->setHasDeleteAction(i == 3);
        grid->addWidget(tile, 0, i);
    }
    auto *archived = new TaskTile(clock);
    // The same finished task as in the row above, so that the two tiles differ just by the archive
    // data set below.
    archived->setTask(done);
    TaskTileArchivePresentation archive;
    archive.title = QStringLiteral("春季上新 · 发布");
    archive.time = QStringLiteral("3月1日");
    archive.timeLabel = QStringLiteral("归档时间");
    archive.selected = true;
    archived->setArchive(archive);
    grid->addWidget(archived, 1, 0);

    // Terminated without a completion time: no time capsule; a task without a due date shows
    // its delivery text as stored.
    TodayTask stopped = secondGalleryTask(clock, QStringLiteral("配音"), QStringLiteral("已终止"),
                                          Palette::statusGray(), 0);
    stopped.terminated() = true;
    stopped.assigneeName() = QStringLiteral("林晓");
    stopped.setAssigneeAvatarColor(QStringLiteral("purple"));
    auto *terminated = new TaskTile(clock);
    terminated->setTask(stopped);
    terminated->setHasDeleteAction(true);
    grid->addWidget(terminated, 1, 1);
    TodayTask undated = secondGalleryTask(clock, QStringLiteral("选题"), QStringLiteral("进行中"),
                                          Palette::statusGreen(), 0);
    // The helper has already set a due date and a delivery text, so the date is removed and the
    // text replaced to reach the undated case.
    undated.dueDate().reset();
    undated.createdDate().reset();
    undated.quantity() = 12;
    undated.setDeliveryTime(QStringLiteral("本周五前"));
    auto *noDue = new TaskTile(clock);
    noDue->setTask(undated);
    grid->addWidget(noDue, 1, 2);
}

void addProjectSection(KitGallery &gallery)
{
    QWidget *body = gallery.addSection(QStringLiteral("分区标题与项目卡片"));
    auto *heading = new SectionHeading(QStringLiteral("今日待办"),
                                       {QStringLiteral("全部"), QStringLiteral("逾期"),
                                        QStringLiteral("待审"), QStringLiteral("已完成")},
                                       QStringLiteral("全部"));
    body->layout()->addWidget(heading);
    // Feeds the chosen value back into the heading that reported it. With the heading as context
    // object too, the connection ends together with it.
    QObject::connect(heading, &SectionHeading::selectedChanged, heading,
                     [heading](const QString &value) { heading->setSelected(value); });

    auto *r = galleryRow(body, 12);
    ProjectCard first;
    first.id = QStringLiteral("p1");
    first.level = QStringLiteral("S级");
    first.todoCount = 5;
    first.name = QStringLiteral("山野食记");
    first.startDate = QStringLiteral("3月1日");
    first.endDate = QStringLiteral("3月31日");
    first.remainingCount = 4;
    first.progressValue = 0.6;
    first.progressColor = Palette::statusGreen();
    first.status = QStringLiteral("正常");
    first.statusColor = Palette::statusGreen();
    first.people
        = {{QStringLiteral("王磊"), std::nullopt, QStringLiteral("u1"), QStringLiteral("blue")},
           {QStringLiteral("陈静"), std::nullopt, QStringLiteral("u2"), QStringLiteral("orange")},
           {QStringLiteral("赵一鸣"), std::nullopt, QStringLiteral("u3"), QStringLiteral("green")}};
    // Starts as a copy, so what is not set again stays as in the first card: remainingCount 4,
    // progressValue 0.6 and the green progress colour. The dates and people are emptied on
    // purpose, and plain avatar colours take the place of the people.
    ProjectCard second = first;
    second.id = QStringLiteral("p2");
    second.level = QStringLiteral("自运营");
    second.name = QStringLiteral("拾光影像");
    second.todoCount = 2;
    second.startDate.clear();
    second.endDate.clear();
    second.cycleCaption = QStringLiteral("下次选题 周五");
    second.monthlyPublished = 12;
    second.status = QStringLiteral("自运营");
    second.statusColor = Palette::pendingGrey();
    second.people.clear();
    second.avatarColors = {QColor(238, 150, 90), QColor(120, 150, 230)};
    // Copied from the first card and not the second, so it has the three people and the start date
    // but no cycle caption. Changes to the first card's values reach both copies unless they are
    // set again here.
    ProjectCard third = first;
    third.id = QStringLiteral("p3");
    third.level = QStringLiteral("A级");
    third.name = QStringLiteral("青禾餐饮");
    third.todoCount = 0;
    third.targetProgressLabel = QStringLiteral("目标 18/30");
    // Matches the label above: 18 / 30 = 0.6. The two are set separately and have to be kept in
    // step.
    third.progressValue = 0.6;
    third.progressColor = Palette::statusRed();
    third.status = QStringLiteral("落后");
    third.statusColor = Palette::statusRed();
    third.endDate.clear();

    for (const ProjectCard &card : {first, second, third}) {
        // The second argument is true for the first card alone. The equal stretch given to the
        // tiles shares the row's width among them, down to 280 each.
        auto *tile = new ProjectTile(card, card.id == QStringLiteral("p1"));
        tile->setMinimumWidth(280);
        r->addWidget(tile, 1);
    }
}

void addMenuSection(KitGallery &gallery, const Clock &clock)
{
    QWidget *body = gallery.addSection(QStringLiteral("选择菜单与弹出面板"));
    auto *r = galleryRow(body, 24);

    auto *choice = new KelvraChoiceMenu({QStringLiteral("抖音"), QStringLiteral("快手"),
                                         QStringLiteral("小红书"), QStringLiteral("视频号")},
                                        QStringLiteral("快手"));
    // The value picked goes straight back to the menu as its selection. The menu is both sender
    // and receiver, so the connection needs no cleaning up.
    QObject::connect(choice, &KelvraChoiceMenu::picked, choice, &KelvraChoiceMenu::setSelected);
    r->addWidget(secondGalleryPanel(choice, QStringLiteral("单选菜单")));

    auto *multi = new KelvraMultiChoiceMenu(KitLocale::current());
    multi->setOptions({{QStringLiteral("in"), QStringLiteral("收入"), true},
                       {QStringLiteral("out"), QStringLiteral("支出"), true},
                       {QStringLiteral("gift"), QStringLiteral("赠送"), true}});
    // Selection goes by the first string of an option and not by its label: the first and third
    // options are chosen, and "out" is left open.
    multi->setSelected({QStringLiteral("in"), QStringLiteral("gift")});
    r->addWidget(secondGalleryPanel(multi, QStringLiteral("多选菜单")));

    auto *people = new KelvraPersonPopover;
    const QList<ProjectPerson> list {
        {QStringLiteral("王磊"), std::nullopt, QStringLiteral("u1"), QStringLiteral("blue")},
        {QStringLiteral("陈静"), std::nullopt, QStringLiteral("u2"), QStringLiteral("orange")},
        {QStringLiteral("赵一鸣"), std::nullopt, QStringLiteral("u3"), QStringLiteral("green")},
        {QStringLiteral("林晓"), std::nullopt, QStringLiteral("u4"), QStringLiteral("purple")}};
    people->setPeople(list);
    // Asked about one person at a time. The comparison is with a filled optional, which an empty
    // one does not equal, so a person without an id would not count as selected. In this list it
    // matches 陈静.
    people->setSelectionTest([](const ProjectPerson &p) {
        return p.id == std::optional<QString>(QStringLiteral("u2"));
    });
    r->addWidget(secondGalleryPanel(people, QStringLiteral("选择负责人")));

    QHBoxLayout *lists = galleryRow(body, 24);
    // The menu with no options and nothing selected, to show how it looks when there is nothing to
    // list.
    lists->addWidget(
        secondGalleryPanel(new KelvraChoiceMenu({}, QString()), QStringLiteral("空列表")));

    // Past eight rows the list scrolls inside 280 points.
    QStringList cities;
    // Twelve entries, four more than fit without scrolling. They are plain char strings, which
    // carry no encoding of their own, so they go through fromUtf8 and must be stored as UTF-8.
    for (const char *city : {"北京", "上海", "广州", "深圳", "杭州", "成都", "重庆", "武汉", "西安",
                             "南京", "苏州", "长沙"})
        cities.append(QString::fromUtf8(city));
    auto *longList = new KelvraChoiceMenu(cities, QStringLiteral("杭州"));
    QObject::connect(longList, &KelvraChoiceMenu::picked, longList, &KelvraChoiceMenu::setSelected);
    lists->addWidget(secondGalleryPanel(longList, QStringLiteral("长列表")));

    // A live field that opens the menu in the anchored popover.
    auto *field = new MenuFieldLabel(QStringLiteral("快手"), KelvraTextRole::Body, false, false);
    auto *popover = new KelvraAnchoredPopover(
        new KelvraChoiceMenu(
            {QStringLiteral("抖音"), QStringLiteral("快手"), QStringLiteral("小红书")},
            QStringLiteral("快手")),
        field);
    // The menu was created inside the popover's constructor call, so it is fetched back here. The
    // pointer is used as a signal sender and inside a lambda below, which is why the cast to the
    // menu's own type has to succeed.
    auto *menu = qobject_cast<KelvraChoiceMenu *>(popover->content());
    // Marks the field as open first and then shows the popover at it. The mark is taken off again
    // by the closed handler below.
    QObject::connect(field, &QAbstractButton::clicked, popover, [field, popover] {
        field->setOpen(true);
        popover->popup(field, KelvraAnchoredPopover::ArrowEdge::Top);
    });
    // A pick updates the menu first, so it shows the new choice the next time it opens, then the
    // field's text, and closes the popover last. Picking 抖音, for example, changes the field from
    // 快手 to 抖音.
    QObject::connect(menu, &KelvraChoiceMenu::picked, popover,
                     [field, menu, popover](const QString &value) {
                         menu->setSelected(value);
                         field->setValue(value);
                         popover->close();
                     });
    // Tied to closed and not to picked, so taking the open mark off the field does not depend on a
    // choice having been made.
    QObject::connect(popover, &KelvraAnchoredPopover::closed, field,
                     [field] { field->setOpen(false); });
    auto *fieldHolder = new QWidget;
    auto *fieldColumn = new QVBoxLayout(fieldHolder);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->addWidget(
        galleryText(QStringLiteral("点开试试"), 11, QFont::Medium, Palette::mutedInkColor()));
    fieldColumn->addWidget(field);
    fieldColumn->addStretch(1);
    r->addWidget(fieldHolder);
    r->addStretch(1);
    Q_UNUSED(clock);
}

void addWheelSection(KitGallery &gallery, const Clock &clock)
{
    QWidget *body = gallery.addSection(QStringLiteral("滚轮日期与时间"));
    auto *r = galleryRow(body, 24);
    // One moment for the three pickers, two days ahead at 18:30, so the differences come from the
    // flags alone. The first and fourth arguments are false and true, then false and false, then
    // true and false.
    const QDateTime date = secondGalleryAt(clock, 2, 18, 30);
    r->addWidget(
        secondGalleryPanel(new KelvraDeadlinePopover(false, date, std::nullopt, true, clock),
                           QStringLiteral("截止时间")));
    r->addWidget(
        secondGalleryPanel(new KelvraDeadlinePopover(false, date, std::nullopt, false, clock),
                           QStringLiteral("日期")));
    r->addWidget(
        secondGalleryPanel(new KelvraDeadlinePopover(true, date, std::nullopt, false, clock),
                           QStringLiteral("年、月、日")));
    r->addStretch(1);
}

void addCalendarSection(KitGallery &gallery, const Clock &clock)
{
    QWidget *body = gallery.addSection(QStringLiteral("日期区间日历"));
    auto *r = galleryRow(body, 24);
    auto *calendar = new ArchiveRangeCalendar(clock);
    ArchiveDateSpan span;
    // Two picks make up the range, from three days back to four days ahead. With the 10th as today
    // they are the 7th and the 14th. Noon keeps both picks well away from the change of day.
    span.pickDay(secondGalleryAt(clock, -3, 12, 0));
    span.pickDay(secondGalleryAt(clock, 4, 12, 0));
    calendar->setSpan(span);
    // The first text is taken from the span directly: the connection below is made after setSpan,
    // so it brings later changes and not this one.
    auto *title = galleryText(span.filterTitle(KitLocale::current(), clock), 13,
                                    QFont::DemiBold, Palette::inkColor());
    // The label is the context object, so the connection ends when the label is destroyed. The
    // clock is captured by reference and read at every change, long after this function has
    // returned, so it must outlive the label.
    QObject::connect(calendar, &ArchiveRangeCalendar::spanChanged, title,
                     [title, &clock](const ArchiveDateSpan &next) {
                         title->setText(next.filterTitle(KitLocale::current(), clock));
                     });
    r->addWidget(secondGalleryPanel(calendar, QStringLiteral("选择日期区间")));
    auto *caption = new QWidget;
    auto *captionColumn = new QVBoxLayout(caption);
    captionColumn->setContentsMargins(0, 0, 0, 0);
    captionColumn->addWidget(
        galleryText(QStringLiteral("筛选按钮"), 11, QFont::Medium, Palette::mutedInkColor()));
    captionColumn->addWidget(title);
    captionColumn->addStretch(1);
    r->addWidget(caption);
    r->addStretch(1);
}

} // namespace

// The calls set the order of the sections on the page. Each call adds new sections, so running
// this twice on one gallery would show them twice.
void KitGallerySecondSections::addTo(KitGallery &gallery, const Clock &clock)
{
    addPaneSection(gallery);
    addTileSection(gallery, clock);
    addProjectSection(gallery);
    addMenuSection(gallery, clock);
    addWheelSection(gallery, clock);
    addCalendarSection(gallery, clock);
}
