#pragma once

#include "KelvraAPIError.h"

#include <QString>

// The texts of a success whose body cannot be read: a write's unknown outcome and a read's
// failure.
inline const QString unconfirmedText = QStringLiteral("操作结果尚未确认，请刷新核对");
inline const QString unreadableText = QStringLiteral("服务器的回复无法读取，请稍后重试");

// The kind of failure a service operation reports with `text`: those two have kinds of their
// own; every other text of an operation is the service's or the operation's own.
inline KelvraAPIError::Kind failureKindOfText(const QString &text)
{
    if (text == unconfirmedText)
        return KelvraAPIError::Kind::Unconfirmed;
    if (text == unreadableText)
        return KelvraAPIError::Kind::Unreadable;
    return KelvraAPIError::Kind::Unavailable;
}
