#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>

class Clock;
struct NoticeItem;
struct TodayTask;

// Looks a Simplified Chinese key up in the interface language; falls back to the key. The
// interface's own look-up also knows a counted key's plural forms and a key's entry for one of
// its uses; a plain key-to-text look-up gives the key's one entry for both.
class NoticeLocalizer
{
public:
    using Text = std::function<QString(const QString &key)>;
    // A key's entry for one use (`disambiguation`, or none), in its form for `count` (or -1).
    using Entry
        = std::function<QString(const QString &key, const char *disambiguation, qint64 count)>;

    NoticeLocalizer() = default;
    template<typename Lookup,
             typename = std::enable_if_t<std::is_invocable_r_v<QString, Lookup, const QString &>>>
    NoticeLocalizer(Lookup text)
        : m_text(std::move(text))
    { }
    NoticeLocalizer(Text text, Entry entry)
        : m_text(std::move(text))
        , m_entry(std::move(entry))
    { }

    QString operator()(const QString &key) const { return m_text ? m_text(key) : key; }
    // The form of a counted key for `count`, its placeholders left to fill.
    QString counted(const QString &key, qint64 count) const
    {
        return m_entry ? m_entry(key, nullptr, count) : (*this)(key);
    }
    // The entry of a key for one of its uses, marked with QT_TRANSLATE_NOOP3.
    QString forUse(const QString &key, const char *disambiguation) const
    {
        return m_entry ? m_entry(key, disambiguation, -1) : (*this)(key);
    }

private:
    Text m_text;
    Entry m_entry;
};

// The texts of one notice: notification title, detail, work-item lines, overdue days, task title
// and the relative age of the notice row.
class NoticeTexts
{
public:
    // The localizer of the stored interface language.
    static NoticeLocalizer appLocalizer();

    static QString notificationTitle(const NoticeItem &item, const NoticeLocalizer &localize);
    static QString detailText(const NoticeItem &item, const NoticeLocalizer &localize,
                              const Clock &clock);
    // One line per work item (children, else the task): month-day code, space, title.
    static QString workItemLines(const TodayTask &task, const NoticeLocalizer &localize);
    static qint64 overdueDays(const TodayTask &task, const Clock &clock);
    // The trimmed note, else "任务".
    static QString titleText(const TodayTask &task, const NoticeLocalizer &localize);
    static QString relativeTimeText(const std::optional<QDateTime> &date, const QDateTime &now,
                                    const NoticeLocalizer &localize);
    // The stage word a count title names: the first of 选题, 脚本, 拍摄, 剪辑, 审核, 发布 that
    // the text contains, else the text unchanged.
    static QString stageName(const QString &stage);
};
