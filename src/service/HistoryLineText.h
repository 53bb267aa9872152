#pragma once

#include <QHash>
#include <QString>

#include <initializer_list>
#include <utility>

class QJsonObject;

// One entry of a task's operation history as the line the task detail shows: who and when on
// the first line, what on the second. The time is in the machine's own zone.
QString historyLineText(const QJsonObject &entry);

// The texts shown for the history's "action" values.
const QHash<QString, QString> &historyActionLabels();
// The labels of the changed-field keys of an entry's "after" object.
const QHash<QString, QString> &historyFieldLabels();
// A constant label table from literal pairs.
QHash<QString, QString>
historyLabelDictionary(std::initializer_list<std::pair<const char *, const char *>> pairs);
