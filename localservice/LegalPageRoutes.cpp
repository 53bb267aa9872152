/*
 * Serves two fixed HTML pages, the terms and the privacy policy, chosen by the path segment after
 * "legal". One page frame is filled with the title and sections of the chosen text; other segments
 * get a 404 page.
 */
#include "LegalPageRoutes.h"

#include "LocalCall.h"
#include "LocalService.h"

namespace {

LocalReply html(const QString &text, int status = 200)
{
    return {status, text.toUtf8(), "text/html; charset=utf-8"};
}

} // namespace

void LegalPageRoutes::install(LocalService &service)
{
    service.addRoute("GET", "legal/*", &LegalPageRoutes::legal);
}

LocalReply LegalPageRoutes::legal(const LocalCall &call)
{
    const QString which = call.arguments.value(0);
    QString title;
    QString sections;
    if (which == QLatin1String("terms")) {
        title = QStringLiteral("用户协议");
        sections = QStringLiteral(
            "<section><h2>服务与运营方</h2><p>本地服务提供的示例条款。</p></section>"
            "<section><h2>账号与组织</h2><p>请使用本人手机号或邮箱注册 &amp; 妥善保管账号。</p>"
            "</section>");
    } else if (which == QLatin1String("privacy")) {
        title = QStringLiteral("隐私政策");
        // The entities are meant to stay: "&lt;b&gt;" shows the reader a literal <b> instead of
        // starting bold text.
        sections = QStringLiteral(
            "<section><h2>我们处理哪些信息</h2><p>手机号、邮箱与组织内的协作记录。</p></section>"
            "<section><h2>存储与安全</h2><p>示例文本：&lt;b&gt;不会&lt;/b&gt;按 HTML 显示。</p>"
            "</section>");
    } else {
        return html(QStringLiteral("<p>not found</p>"), 404);
    }
    // "%1" appears twice, so the title also becomes the heading.
    return html(QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>%1"
                               "</title></head><body><h1>%1</h1><small>更新于 2026-01-01</small>"
                               "%2</body></html>")
                    .arg(title, sections));
}
