#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;

// What the program's start needs of the service besides the store: the address the command line
// or the environment names, and a fetcher of remote pictures that carries no credentials.
namespace ServiceConnection {

// The service address given to the program, else the built-in one; none when the given one is
// not acceptable (https, or a loopback address).
std::optional<QUrl> baseURLFromApplication();

using ImageFetchDone = std::function<void(const QUrl &finalUrl, const QByteArray &body)>;
using ImageFetch = std::function<QObject *(const QUrl &url, qint64 maxBytes, ImageFetchDone done)>;
// Fetches through a fetcher made as a child of `owner`; each fetch answers its reply, or null
// once the owner is gone.
ImageFetch imageFetch(QObject *owner);

} // namespace ServiceConnection
