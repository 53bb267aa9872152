#pragma once

#include <QString>
#include <QStringList>

// The cooperation states of a customer, in the order the pages list them: "待合作", "合作中",
// "已结束".
QStringList customerKinds();
// The filter of every customer, "全部", listed before the states.
QString allCustomersFilter();
QStringList customerKindFilters();
// The state a customer's free-form kind text counts under: blank, "待启动" or a text holding
// "待合作" is "待合作"; "已结束", "结束", "已终止" or a text holding "已结束" is "已结束"; any
// other text is "合作中".
QString normalizedCustomerKind(const QString &kind);
// A project's cooperation status that counts as ended for its customer.
bool isEndedCooperationStatus(const QString &status);
