#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// A typed link checked and completed: "https://" is put before a link without "://"; only
// http(s) links with a host pass. The text is returned as typed, not re-encoded.
std::optional<QString> normalizedWebLink(const QString &text);
// A pasted link taken only when it is a clean http(s) address: no white space inside, a host,
// no user name or password.
std::optional<QUrl> strictWebURL(const QString &text);
// Whether the host is one of the short-video platform's share-link domains or a subdomain.
bool isShareLinkHost(const QUrl &url);
// The links found in natural text, in text order: "scheme://" links, "www." links (as http)
// and e-mail addresses (as mailto). A link runs over printable ASCII up to white space, a
// non-ASCII character or one of <>"'\^`{}|[](), and loses trailing .,;:!?
QList<QUrl> detectLinks(const QString &text);
// The http(s) links among the matches with a host and no user or password, each text once
// (seen is updated); only share-link hosts when requireShareHost is true.
QList<QUrl> detectedWebLinks(const QList<QUrl> &matches, bool requireShareHost,
                             QSet<QString> &seen);
// The video link of pasted share text: the first share link, else the first web link.
std::optional<QUrl> firstVideoLink(const QString &text);
// The first http(s) link of free text, cut at the first character that cannot stand in it.
std::optional<QString> firstWebLink(const QString &text);
