#include "LegalPage.h"

#include "ServiceBaseURL.h"

#include <QRegularExpression>
#include <QStringDecoder>

LegalPage LegalPage::parseLegalPage(const QString &html)
{
    static const QRegularExpression sectionPattern(
        QStringLiteral("<section><h2>(.*?)</h2><p>(.*?)</p></section>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression smallPattern(QStringLiteral("<small>(.*?)</small>"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    if (!sectionPattern.isValid() || !smallPattern.isValid())
        throw PolicyReadError();

    LegalPage page;
    auto matches = sectionPattern.globalMatch(html);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        page.sections.append(
            {decodeLegalEntities(match.captured(1)), decodeLegalEntities(match.captured(2))});
    }
    const QRegularExpressionMatch small = smallPattern.match(html);
    if (page.sections.isEmpty() || !small.hasMatch())
        throw PolicyReadError();
    page.metadata = decodeLegalEntities(small.captured(1));
    return page;
}

QString LegalPage::decodeLegalEntities(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("&lt;"), QLatin1String("<"));
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    result.replace(QLatin1String("&quot;"), QLatin1String("\""));
    result.replace(QLatin1String("&#x27;"), QLatin1String("'"));
    result.replace(QLatin1String("&#39;"), QLatin1String("'"));
    result.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return result;
}

LegalPage LegalPage::readAnswer(std::optional<int> status, const QByteArray &body,
                                const QUrl &finalURL, const QUrl &requestedURL)
{
    if (status != 200)
        throw PolicyReadError();
    if (body.size() > maximumBytes)
        throw PolicyReadError();
    // The page must stay on the requested host and scheme (https; plain http only for a
    // loopback address during development).
    if (!finalURL.isValid() || finalURL.scheme() != requestedURL.scheme()
        || !ServiceBaseURL::isAcceptable(finalURL) || finalURL.host() != requestedURL.host())
        throw PolicyReadError();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        throw PolicyReadError();
    return parseLegalPage(text);
}

QUrl LegalPage::baseURL()
{
    const QString override = qEnvironmentVariable("KELVRA_LEGAL_PAGE_URL").trimmed();
    if (!override.isEmpty()) {
        const QUrl url(override, QUrl::StrictMode);
        if (ServiceBaseURL::isAcceptable(url))
            return url;
    }
    return QUrl(QStringLiteral(KELVRA_LEGAL_PAGE_URL));
}

QUrl LegalPage::pageURL(const QUrl &base, const QString &policyRawValue)
{
    QUrl url = base;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/legal/") + policyRawValue);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}
