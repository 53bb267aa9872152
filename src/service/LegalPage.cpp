/*
 * Reads a legal page by matching its fixed markup with two patterns, then decodes the entities in
 * the captured texts.
 */
#include "LegalPage.h"

#include <QRegularExpression>

LegalPage LegalPage::parseLegalPage(const QString &html)
{
    // The lazy groups end at the nearest closing tag, so two neighbouring sections do not merge
    // into one match; the option lets a text run over line breaks.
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
    // One matching section and a small-print element are the least a page needs; the first such
    // element is used.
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
    // Has to come last: "&amp;lt;" becomes "&lt;" and stays so. Decoded first, it would feed the
    // "&lt;" step and end as "<".
    result.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return result;
}
