#pragma once

#include "Localizer.h"

// The finance pages' data words, looked up when shown: statuses, options, titles and the
// sheet's fixed texts, listed once so that every language carries them.
namespace FinanceWords {

inline constexpr const char *all[] = {
    QT_TRANSLATE_NOOP("Kelvra", "已收"),
    QT_TRANSLATE_NOOP("Kelvra", "待收"),
    QT_TRANSLATE_NOOP("Kelvra", "已付"),
    QT_TRANSLATE_NOOP("Kelvra", "待付"),
    QT_TRANSLATE_NOOP("Kelvra", "收入"),
    QT_TRANSLATE_NOOP("Kelvra", "支出"),
    QT_TRANSLATE_NOOP("Kelvra", "全部"),
    QT_TRANSLATE_NOOP("Kelvra", "待付款"),
    QT_TRANSLATE_NOOP("Kelvra", "已付款"),
    QT_TRANSLATE_NOOP("Kelvra", "待收款"),
    QT_TRANSLATE_NOOP("Kelvra", "已收款"),
    QT_TRANSLATE_NOOP("Kelvra", "未填写"),
    QT_TRANSLATE_NOOP("Kelvra", "银行转账"),
    QT_TRANSLATE_NOOP("Kelvra", "微信"),
    QT_TRANSLATE_NOOP("Kelvra", "支付宝"),
    QT_TRANSLATE_NOOP("Kelvra", "现金"),
    QT_TRANSLATE_NOOP("Kelvra", "其它"),
    QT_TRANSLATE_NOOP("Kelvra", "新增分类…"),
    QT_TRANSLATE_NOOP("Kelvra", "不关联任务"),
    QT_TRANSLATE_NOOP("Kelvra", "手动填写…"),
    QT_TRANSLATE_NOOP("Kelvra", "已关联任务"),
    QT_TRANSLATE_NOOP("Kelvra", "全部类型"),
    QT_TRANSLATE_NOOP("Kelvra", "本期金额"),
    QT_TRANSLATE_NOOP("Kelvra", "记一笔"),
    QT_TRANSLATE_NOOP("Kelvra", "确认分期收款"),
    QT_TRANSLATE_NOOP("Kelvra", "流水详情"),
    QT_TRANSLATE_NOOP("Kelvra", "预计付款日"),
    QT_TRANSLATE_NOOP("Kelvra", "付款日期"),
    QT_TRANSLATE_NOOP("Kelvra", "预计收款日"),
    QT_TRANSLATE_NOOP("Kelvra", "到账日期"),
    QT_TRANSLATE_NOOP("Kelvra", "这笔流水已变化或已删除，请关闭后刷新列表"),
    QT_TRANSLATE_NOOP("Kelvra", "请填写大于0的金额，最多两位小数"),
    QT_TRANSLATE_NOOP("Kelvra", "关联任务已变化，请重新选择"),
    QT_TRANSLATE_NOOP("Kelvra", "没有财务流水阅读权限"),
    QT_TRANSLATE_NOOP("Kelvra", "删除这笔流水？"),
};

// "项目" as a field's title (the record sheet's project, the ledger's project filter), which reads
// as one project, not as the projects page.
inline constexpr MarkedKey projectFieldTitle
    = QT_TRANSLATE_NOOP3("Kelvra", "项目", "title of a field");

} // namespace FinanceWords
