/*
 * Serves the human check as two fixed HTML answers; no state is read or kept. The page hands its
 * token to the browser only inside the button's script, and the result answer ignores the call.
 */
#include "CaptchaRoutes.h"

#include "LocalCall.h"
#include "LocalService.h"

#include <QUuid>

void CaptchaRoutes::install(LocalService &service)
{
    service.addRoute("GET", "app/auth/captcha", &CaptchaRoutes::page);
    service.addRoute("GET", "app/auth/captcha/result", &CaptchaRoutes::result);
}

LocalReply CaptchaRoutes::page(const LocalCall &)
{
    // A fresh UUID makes the token differ on each page load. It travels after the "#", a part of
    // the address that browsers don't send to the server.
    const QString token
        = QStringLiteral("local-captcha-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString html
        = QStringLiteral("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                         "<title>人机验证</title></head><body>"
                         "<p>本地服务的人机验证：点按即可通过。</p>"
                         "<button id=\"pass\" type=\"button\" "
                         "onclick=\"location.href='/app/auth/captcha/result#%1'\">完成验证</button>"
                         "</body></html>")
              .arg(token);
    LocalReply reply;
    reply.body = html.toUtf8();
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

LocalReply CaptchaRoutes::result(const LocalCall &)
{
    LocalReply reply;
    reply.body = QByteArrayLiteral("<!DOCTYPE html><html><body>ok</body></html>");
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}
