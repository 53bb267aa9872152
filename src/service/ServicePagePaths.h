#pragma once

#include <QString>

// The paths of the service's own web pages, which are shown rather than read through the API.
// Header only: the captcha program, which links no service library, reads them too.
namespace ServicePagePaths {
inline QString captcha()
{
    return QStringLiteral("/app/auth/captcha");
}
inline QString captchaResult()
{
    return QStringLiteral("/app/auth/captcha/result");
}
} // namespace ServicePagePaths
