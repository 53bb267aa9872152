#include "TaskFolder.h"

#include <QSet>

bool TaskFolder::namesStage(const QString &stage)
{
    static const QSet<QString> stageWords
        = {QStringLiteral("选题"), QStringLiteral("脚本"), QStringLiteral("拍摄"),
           QStringLiteral("剪辑"), QStringLiteral("发布")};
    return stageWords.contains(stage);
}

TaskFolder::TaskFolder(const QList<TodayTask> &tasks, bool split)
    : m_tasks(tasks)
{
    m_keys.reserve(tasks.size());
    m_stages.reserve(tasks.size());
    m_namesStage.reserve(tasks.size());
    QList<qsizetype> everyone;
    everyone.reserve(tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const TodayTask &task = tasks.at(i);
        const QString stage = TodayTask::stageWord(task.phase);
        m_keys << task.foldKey(split, stage);
        m_stages << stage;
        m_namesStage << namesStage(stage);
        everyone << i;
    }
    m_allGroups = groupsOf(everyone);
}

TaskFolder::TaskFolder(const QList<TodayTask> &tasks, bool split, const Clock &clock,
                       const QLocale &locale)
    : TaskFolder(tasks, split)
{
    m_clock = &clock;
    m_locale = locale;
    m_all.reserve(qsizetype(m_allGroups.size()));
    for (const auto &[key, members] : m_allGroups) {
        m_allRowByKey.insert(key, m_all.size());
        m_all << foldedGroup(key, members);
    }
}

TaskFolder::TaskFolder(const QList<TodayTask> &tasks, bool split, const Clock &clock,
                       const QLocale &locale, const QList<TodayTask> &earlier)
    : TaskFolder(tasks, split)
{
    m_clock = &clock;
    m_locale = locale;
    // Both are in key order: one walk pairs each group with the earlier row of its key.
    QList<qsizetype> reused;
    reused.reserve(qsizetype(m_allGroups.size()));
    qsizetype next = 0;
    bool allReused = earlier.size() == qsizetype(m_allGroups.size());
    for (const auto &[key, members] : m_allGroups) {
        while (next < earlier.size() && earlier.at(next).id < key)
            ++next;
        const bool same = next < earlier.size() && earlier.at(next).id == key
            && isRowOf(earlier.at(next), members);
        reused << (same ? next : -1);
        allReused = allReused && same;
    }
    if (allReused) {
        m_all = earlier;
        qsizetype row = 0;
        for (const auto &group : m_allGroups)
            m_allRowByKey.insert(group.first, row++);
        return;
    }
    m_all.reserve(qsizetype(m_allGroups.size()));
    qsizetype group = 0;
    for (const auto &[key, members] : m_allGroups) {
        m_allRowByKey.insert(key, m_all.size());
        const qsizetype row = reused.at(group++);
        m_all << (row >= 0 ? earlier.at(row) : foldedGroup(key, members));
    }
}

bool TaskFolder::isRowOf(const TodayTask &row, const QList<qsizetype> &members) const
{
    if (row.children.size() != members.size() || row.allChildren != row.children)
        return false;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const TodayTask &task = m_tasks.at(members.at(i));
        // A member is folded without children of its own.
        if (!task.children.isEmpty() || !task.allChildren.isEmpty()
            || !(row.children.at(i) == task))
            return false;
    }
    return true;
}

QList<qsizetype> TaskFolder::memberOrder(const QList<TodayTask> &tasks, bool split)
{
    const TaskFolder folder(tasks, split);
    QList<qsizetype> order;
    order.reserve(tasks.size());
    for (const auto &group : folder.m_allGroups)
        order << group.second;
    return order;
}

TaskFolder::Groups TaskFolder::groupsOf(const QList<qsizetype> &positions) const
{
    QSet<QString> parentIds;
    for (const qsizetype position : positions) {
        const QString parent = m_tasks.at(position).parentId.value_or(QString()).trimmed();
        if (!parent.isEmpty())
            parentIds.insert(parent);
    }
    Groups groups;
    for (const qsizetype position : positions) {
        const TodayTask &task = m_tasks.at(position);
        if (!parentIds.isEmpty() && !m_namesStage.at(position)
            && (parentIds.contains(task.id) || parentIds.contains(task.serverId())))
            continue;
        groups[m_keys.at(position)] << position;
    }
    return groups;
}

TodayTask TaskFolder::foldedGroup(const QString &key, const QList<qsizetype> &members) const
{
    return foldGroup(m_tasks, key, members, m_stages.at(members.first()), *m_clock, m_locale);
}

TodayTask TaskFolder::foldGroup(const QList<TodayTask> &tasks, const QString &key,
                                const QList<qsizetype> &members, const QString &stage,
                                const Clock &clock, const QLocale &locale)
{
    QList<TodayTask> children;
    children.reserve(members.size());
    for (const qsizetype position : members) {
        children << tasks.at(position);
        children.last().children.clear();
        children.last().allChildren.clear();
    }
    return TodayTask::foldedFromChildren(key, std::move(children), stage, clock, locale);
}

TaskRows TaskFolder::subset(const QList<qsizetype> &positions) const
{
    const Groups groups = groupsOf(positions);
    TaskRows folded;
    folded.setBase(m_all);
    folded.reserve(qsizetype(groups.size()));
    for (const auto &[key, members] : groups) {
        const auto whole = m_allGroups.find(key);
        if (whole != m_allGroups.cend() && whole->second == members)
            folded.appendBaseRow(m_allRowByKey.value(key));
        else
            folded.appendRow(foldedGroup(key, members));
    }
    return folded;
}
