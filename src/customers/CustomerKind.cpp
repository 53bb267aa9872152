/*
 * Defines the kind texts of a customer, which serve both as values and as translation keys, and
 * maps free text onto them.
 */
#include "CustomerKind.h"

namespace {

const char *const waiting = QT_TRANSLATE_NOOP("Kelvra", "待合作");
const char *const cooperating = QT_TRANSLATE_NOOP("Kelvra", "合作中");
const char *const ended = QT_TRANSLATE_NOOP("Kelvra", "已结束");

} // namespace

QStringList customerKinds()
{
    // The order matters: the customer form picks by index, 1 for "合作中" and 2 for "已结束".
    return {QString::fromUtf8(waiting), QString::fromUtf8(cooperating), QString::fromUtf8(ended)};
}

QString allCustomersFilter()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "全部"));
}

QStringList customerKindFilters()
{
    return QStringList {allCustomersFilter()} + customerKinds();
}

QString normalizedCustomerKind(const QString &kind)
{
    const QString text = kind.trimmed();
    // Tested first, so a text holding both "待合作" and "已结束" counts as "待合作".
    if (text.isEmpty() || text.contains(QString::fromUtf8(waiting))
        || text == QStringLiteral("待启动"))
        return QString::fromUtf8(waiting);
    if (isEndedCooperationStatus(text) || text.contains(QString::fromUtf8(ended)))
        return QString::fromUtf8(ended);
    return QString::fromUtf8(cooperating);
}

bool isEndedCooperationStatus(const QString &status)
{
    return status == QString::fromUtf8(ended) || status == QStringLiteral("结束")
        || status == QStringLiteral("已终止");
}
