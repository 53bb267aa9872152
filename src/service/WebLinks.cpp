/*
 * Checks typed or pasted text for links and picks the http(s) ones out of free text. Two functions
 * take the whole text as one link and refuse it on the first failed check. The others search:
 * detectLinks finds candidates with one pattern, detectedWebLinks filters and dedupes them, and
 * firstVideoLink runs that filter over the same candidates. firstWebLink does its own scan,
 * character by character, without the pattern. The only lasting state is constant data built on
 * first use.
 */
#include "WebLinks.h"

#include "JsonReading.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool hasCredentials(const QUrl &url)
{
    return !url.userName().isEmpty() || !url.password().isEmpty();
}

// User-perceived characters (grapheme clusters) as ranges of the text.
QList<QStringView> characters(QStringView text)
{
    // The result holds views into the text, so the text must outlive it.
    QList<QStringView> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        result.append(text.sliced(start, end - start));
        start = end;
    }
    return result;
}

qsizetype characterCount(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool isStopCharacter(char16_t c)
{
    return QStringView(u"<>\"'\\^{}|[]()").contains(QChar(c));
}

bool isTrailingPunctuation(QChar c)
{
    return QStringView(u".,;:!?").contains(c);
}

const QStringList &shareLinkDomains()
{
    // Built once, on the first call, then shared. Blank entries are dropped and the rest put in
    // lower case, as isShareLinkHost compares with a lower-case host: "a.example, ,B.example"
    // gives "a.example" and "b.example".
    static const QStringList domains = [] {
        QStringList result;
        const QStringList parts
            = QString::fromUtf8(KELVRA_SHARE_LINK_DOMAINS).split(QLatin1Char(','));
        for (const QString &part : parts) {
            const QString domain = part.trimmed().toLower();
            if (!domain.isEmpty())
                result.append(domain);
        }
        return result;
    }();
    return domains;
}

} // namespace

std::optional<QString> normalizedWebLink(const QString &text)
{
    const QString trimmed = trimmedText(text);
    if (trimmed.isEmpty() || characterCount(trimmed) > 2000)
        return std::nullopt;
    QString candidate = trimmed;
    if (!trimmed.contains(QLatin1String("://"))) {
        qsizetype start = 0;
        qsizetype end = trimmed.size();
        while (start < end && trimmed.at(start) == QLatin1Char('/'))
            ++start;
        while (end > start && trimmed.at(end - 1) == QLatin1Char('/'))
            --end;
        candidate = QLatin1String("https://") + trimmed.mid(start, end - start);
    }
    const QUrl url(candidate, QUrl::TolerantMode);
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty())
        return std::nullopt;
    return candidate;
}

std::optional<QUrl> strictWebURL(const QString &text)
{
    const QString trimmed = trimmedText(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    // Must come before the parse: tolerant mode would encode an inner space instead of refusing
    // it.
    for (const QChar c : trimmed) {
        if (isTrimmableSpace(c.unicode()))
            return std::nullopt;
    }
    QUrl url(trimmed, QUrl::TolerantMode);
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty() || hasCredentials(url))
        return std::nullopt;
    return url;
}

bool isShareLinkHost(const QUrl &url)
{
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return false;
    for (const QString &domain : shareLinkDomains()) {
        // The dot keeps the match on a label boundary: for "a.example", "m.a.example" passes and
        // "ba.example" does not.
        if (host == domain || host.endsWith(QLatin1Char('.') + domain))
            return true;
    }
    return false;
}

QList<QUrl> detectLinks(const QString &text)
{
    // The range *-; covers the digits and * + , - . / : ; while ?-Z covers ? @ and the capitals.
    static const QString linkCharacters = QStringLiteral("[!#-&*-;=?-Z_a-z~]");
    static const QRegularExpression pattern(
        QStringLiteral("(?<![A-Za-z0-9+.-])([A-Za-z][A-Za-z0-9+.-]*://%1+)"
                       "|(?<![A-Za-z0-9.-])([Ww][Ww][Ww]\\.%1+)"
                       "|([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)+)")
            .arg(linkCharacters));
    QList<QUrl> links;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString link = match.captured(0);
        while (!link.isEmpty() && isTrailingPunctuation(link.back()))
            link.chop(1);
        if (!match.captured(2).isEmpty())
            link.prepend(QLatin1String("http://"));
        else if (!match.captured(3).isEmpty())
            link.prepend(QLatin1String("mailto:"));
        links.append(QUrl(link, QUrl::TolerantMode));
    }
    return links;
}

QList<QUrl> detectedWebLinks(const QList<QUrl> &matches, bool requireShareHost, QSet<QString> &seen)
{
    QList<QUrl> links;
    for (const QUrl &url : matches) {
        if (!url.isValid() || url.isEmpty())
            continue;
        if (!isWebScheme(url) || url.host().isEmpty() || hasCredentials(url))
            continue;
        if (requireShareHost && !isShareLinkHost(url))
            continue;
        const QString absolute = url.toString(QUrl::FullyEncoded);
        if (seen.contains(absolute))
            continue;
        seen.insert(absolute);
        links.append(url);
    }
    return links;
}

std::optional<QUrl> firstVideoLink(const QString &text)
{
    // The text is searched once and filtered twice, so a share link late in the text wins over an
    // ordinary web link before it.
    const QList<QUrl> matches = detectLinks(text);
    QSet<QString> seenShareLinks;
    const QList<QUrl> shareLinks = detectedWebLinks(matches, true, seenShareLinks);
    if (!shareLinks.isEmpty())
        return shareLinks.first();
    QSet<QString> seen;
    const QList<QUrl> links = detectedWebLinks(matches, false, seen);
    if (links.isEmpty())
        return std::nullopt;
    return links.first();
}

std::optional<QString> firstWebLink(const QString &text)
{
    const QString trimmed = trimmedText(text);
    const qsizetype https = trimmed.indexOf(QLatin1String("https://"), 0, Qt::CaseInsensitive);
    const qsizetype http = trimmed.indexOf(QLatin1String("http://"), 0, Qt::CaseInsensitive);
    if (https < 0 && http < 0)
        return std::nullopt;
    const qsizetype start = https < 0 ? http : (http < 0 ? https : std::min(http, https));

    QString link;
    for (const QStringView character : characters(QStringView(trimmed).sliced(start))) {
        // A letter with a combining accent is one character of two units; it ends the link whole,
        // so its bare base letter is not kept.
        if (character.size() != 1)
            break;
        const char16_t c = character.front().unicode();
        if (c < 33 || c > 126 || isStopCharacter(c))
            break;
        link.append(QChar(c));
    }
    while (!link.isEmpty() && isTrailingPunctuation(link.back()))
        link.chop(1);
    const QString lower = link.toLower();
    if (!(lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")))
        || link.size() <= 8)
        return std::nullopt;
    return link;
}
