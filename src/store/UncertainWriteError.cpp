/*
 * Decides from an error's kind, and for an unavailable service from its message text, whether a
 * failed write counts as uncertain.
 */
#include "UncertainWriteError.h"

#include "KelvraAPIError.h"

#include <QString>

bool isUncertainWriteError(const KelvraAPIError &error)
{
    switch (error.kind()) {
    case KelvraAPIError::Kind::NotConfigured:
    // A success whose answer could not be read: the write may or may not have happened.
    case KelvraAPIError::Kind::Unconfirmed:
        return true;
    case KelvraAPIError::Kind::Unavailable: {
        // Matched as substrings, so a message "请稍后再试" counts through "稍后"; rewording such messages
        // can change the outcome.
        static const QString words[]
            = {QStringLiteral("连接"), QStringLiteral("忙"),       QStringLiteral("稍后"),
               QStringLiteral("写下"), QStringLiteral("请求失败"), QStringLiteral("无网络"),
               QStringLiteral("分页")};
        const QString message = error.message();
        for (const QString &word : words) {
            if (message.contains(word))
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool isUncertainWriteError(const std::exception_ptr &error)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so null has to be answered before
    // the try.
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const KelvraAPIError &apiError) {
        return isUncertainWriteError(apiError);
    } catch (...) {
        return false;
    }
}
