/*
 * Defines both captcha loggers; the web engine's starts at info level, which keeps its debug
 * entries off by default.
 */
#include "PhoneCaptchaLog.h"

Q_LOGGING_CATEGORY(lcPhoneCaptcha, "com.kelvra.app.PhoneCaptcha")
Q_LOGGING_CATEGORY(lcCaptchaWeb, "com.kelvra.app.captcha", QtInfoMsg)
