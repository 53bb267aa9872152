/*
 * Builds a notice row's kind label and note line straight from the notice kind and the task, as
 * fixed Chinese texts and raw notes that are not looked up in the interface language here.
 */
#include "NoticeRowTexts.h"

#include "TodayTask.h"

#include <QRegularExpression>
#include <QStringList>

QString NoticeRowTexts::rowLabel(NoticeKind kind)
{
    if (kind == NoticeKind::Review)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "待审批"));
    return rawValue(kind);
}

QString NoticeRowTexts::noteLines(const TodayTask &task)
{
    // The plus makes a run one match, so "a\r\nb" becomes "a b" with a single space.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
    // A task without children counts as its own single item.
    const QList<TodayTask> items
        = task.children().isEmpty() ? QList<TodayTask> {task} : task.children();
    QStringList notes;
    for (const TodayTask &item : items) {
        const QString note = item.note().trimmed();
        if (note.isEmpty()) {
            notes << QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无"));
            continue;
        }
        QStringList lines = note.split(lineBreaks);
        notes << lines.join(QLatin1Char(' '));
    }
    return notes.join(QStringLiteral("、"));
}
