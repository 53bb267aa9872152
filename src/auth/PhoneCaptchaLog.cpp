/*
 * Defines the captcha logger, without a minimum level of its own.
 */
#include "PhoneCaptchaLog.h"

Q_LOGGING_CATEGORY(lcPhoneCaptcha, "com.kelvra.app.PhoneCaptcha")
