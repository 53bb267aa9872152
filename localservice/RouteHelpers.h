#pragma once

#include "AccountRegistry.h"
#include "LocalReply.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct LocalCall;

// Answers and checks that several route handlers share.

LocalReply needsSession();
LocalReply wrongCode();
LocalReply unknownPath();
// The caller may not manage staff.
LocalReply refused();

// The account of the bearer token; none when the token is unknown.
std::optional<AccountRegistry::Account> sessionAccount(const LocalCall &call);
// The caller's member record.
QJsonObject memberOf(const LocalCall &call);
bool isSuper(const LocalCall &call);
// Super members and those who may edit staff ("hr").
bool mayManage(const LocalCall &call);
// Whether the member is among the task's assignees.
bool holdsTask(const QJsonObject &task, const QString &memberId);

QJsonArray toArray(const QList<QJsonObject> &objects);
