#pragma once

#include <QLoggingCategory>

// The captcha logger: fixed entries without arguments; no token or number is ever logged.
Q_DECLARE_LOGGING_CATEGORY(lcPhoneCaptcha)
// What the captcha's web engine and page print (Chromium, console, Qt WebEngine); debug level,
// off unless asked for, since the page is not ours and may echo what the person types.
Q_DECLARE_LOGGING_CATEGORY(lcCaptchaWeb)
