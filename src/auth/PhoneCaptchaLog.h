#pragma once

#include <QLoggingCategory>

// The captcha logger: fixed entries without arguments; no token or number is ever logged.
Q_DECLARE_LOGGING_CATEGORY(lcPhoneCaptcha)
