/*
 * Runs an HTTP server on the loopback address that answers from its ServiceState and can be told
 * to misbehave. A request is recorded first; then a matching fault takes it over, or answer
 * settles the session and the organisation, finds the route and calls its handler. The result goes
 * out through write. Bytes gathered by watchSocket let record keep the headers as they were sent.
 * Requests held back by a fault wait in m_held until releaseHeld.
 */
#include "LocalService.h"

#include "AccountRoutes.h"
#include "AuthRoutes.h"
#include "CaptchaRoutes.h"
#include "FilmStudyRoutes.h"
#include "FinanceRoutes.h"
#include "LegalPageRoutes.h"
#include "LocalStream.h"
#include "LoopbackServer.h"
#include "OrganisationRoutes.h"
#include "ProjectWriteRoutes.h"
#include "ReadRoutes.h"
#include "StaffRoutes.h"
#include "TaskWriteRoutes.h"
#include "TrashItemRoutes.h"
#include "TrashRoutes.h"
#include "UpdateHostRoutes.h"
#include "VideoRoutes.h"

#include <QEventLoop>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// handleRequest answers this path before recording, so it neither shows up in requests() nor uses
// up a fault.
const QString roundTripPath = QStringLiteral("/local-service/round-trip");

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}

// Judges the type by the content: a leading "<" means HTML, text that parses means JSON, the rest
// is plain text. An empty body does not parse and so goes out as plain text.
QByteArray contentTypeOf(const QByteArray &body)
{
    const QByteArray trimmed = body.trimmed();
    if (trimmed.startsWith('<'))
        return "text/html; charset=utf-8";
    QJsonParseError error;
    QJsonDocument::fromJson(trimmed, &error);
    return error.error == QJsonParseError::NoError ? "application/json"
                                                   : "text/plain; charset=utf-8";
}

} // namespace

LocalService::LocalService(QObject *parent)
    : QAbstractHttpServer(parent)
{
    // The order of the installers counts: answer takes the first route that fits, while a repeated
    // method and pattern replaces the earlier handler.
    ReadRoutes::install(*this);
    AuthRoutes::install(*this);
    LegalPageRoutes::install(*this);
    AccountRoutes::install(*this);
    FilmStudyRoutes::install(*this);
    FinanceRoutes::install(*this);
    TaskWriteRoutes::install(*this);
    TrashRoutes::install(*this);
    ProjectWriteRoutes::install(*this);
    OrganisationRoutes::install(*this);
    StaffRoutes::install(*this);
    CaptchaRoutes::install(*this);
    VideoRoutes::install(*this);
    TrashItemRoutes::install(*this);
    UpdateHostRoutes::install(*this);
}

LocalService::~LocalService() = default;

bool LocalService::listenOnLoopback(quint16 port)
{
    return listenWith(new LoopbackServer(this), port);
}

bool LocalService::listenOnLoopbackTls(const QSslCertificate &certificate, const QSslKey &key,
                                       quint16 port)
{
    auto *server = new LoopbackServer(this);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    // Clients are not asked for a certificate of their own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setTls(configuration);
    // Set from the outcome, so after a failed listen baseURL does not announce https.
    m_tls = listenWith(server, port);
    // Kept for roundTrip, which has to trust this certificate to reach the service over TLS.
    m_certificates = {certificate};
    return m_tls;
}

// Takes over the server: it is deleted here when the port cannot be opened, and handed to the HTTP
// server by bind otherwise. The signal is connected before listening so that the first connection
// is already watched.
bool LocalService::listenWith(LoopbackServer *server, quint16 port)
{
    connect(server, &LoopbackServer::socketCreated, this, &LocalService::watchSocket);
    if (!server->listen(QHostAddress::LocalHost, port)) {
        delete server;
        return false;
    }
    bind(server);
    // Asked back from the server, because port 0 lets the system choose one.
    m_port = server->serverPort();
    return true;
}

// Keeps a copy of the incoming bytes for takeRawHeaders. It uses peek, which leaves them in the
// socket for the HTTP parser.
void LocalService::watchSocket(QTcpSocket *socket)
{
    ++m_connectionCount;
    // Connected before the HTTP server's own handler, so this sees each chunk before it is read.
    connect(socket, &QTcpSocket::readyRead, this,
            [this, socket] { m_received[socket] += socket->peek(socket->bytesAvailable()); });
    // The buffers are keyed by socket address, which a later socket may get again; old bytes left
    // there would be taken for its own.
    connect(socket, &QObject::destroyed, this, [this, socket] { m_received.remove(socket); });
}

QUrl LocalService::baseURL() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2")
                    .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(m_port));
}

void LocalService::setUpdateFile(const QString &name, const QByteArray &content)
{
    m_updateFiles.insert(name, content);
}

void LocalService::removeUpdateFile(const QString &name)
{
    m_updateFiles.remove(name);
}

// nullopt means there is no such file, which differs from a file with empty content.
std::optional<QByteArray> LocalService::updateFile(const QString &name) const
{
    const auto found = m_updateFiles.constFind(name);
    if (found == m_updateFiles.cend())
        return std::nullopt;
    return *found;
}

QList<RecordedRequest> LocalService::requests() const
{
    return m_requests;
}

void LocalService::clearRequests()
{
    m_requests.clear();
}

// Sends a request to the service itself and runs a local event loop until it is answered or five
// seconds have passed. Other events of this thread, such as timers and slots, are handled
// meanwhile, so callers must expect state to change during the call.
bool LocalService::roundTrip()
{
    QNetworkAccessManager network;
    QNetworkRequest markerRequest(baseURL().resolved(QUrl(roundTripPath)));
    if (m_tls) {
        QSslConfiguration trust = QSslConfiguration::defaultConfiguration();
        trust.setCaCertificates(m_certificates);
        markerRequest.setSslConfiguration(trust);
    }
    const std::unique_ptr<QNetworkReply> marker(network.get(markerRequest));
    QEventLoop loop;
    connect(marker.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context, so a timer still running when the function returns goes
    // away with it.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // If the reply had already finished, nothing but the timeout would end the loop.
    if (!marker->isFinished())
        loop.exec();
    return marker->isFinished() && marker->error() == QNetworkReply::NoError;
}

// A fault with no uses left must stay out of the list: takeFault counts down after a match, so it
// would still apply once.
void LocalService::addFault(const LocalFault &fault)
{
    if (fault.times > 0)
        m_faults.append(fault);
}

void LocalService::clearFaults()
{
    m_faults.clear();
}

// Releases one request per call, oldest first. True means that an entry was taken, even if its
// client has gone and nothing was written.
bool LocalService::releaseHeld()
{
    if (m_held.isEmpty())
        return false;
    const Held held = m_held.takeFirst();
    // The pointer is null once the socket is destroyed. An entry with a stored reply sends that;
    // one without is answered now, from the present state, and its handler does not run if the
    // client has left.
    if (held.socket && held.socket->state() == QAbstractSocket::ConnectedState)
        write(held.socket, held.reply ? *held.reply : answer(held.request));
    return true;
}

// Patterns have no leading slash, matching how answer splits the path. A replaced handler keeps
// its route's place in the order of matching.
void LocalService::addRoute(const QByteArray &method, const QString &pattern, Handler handler)
{
    const QStringList segments = pattern.split('/');
    for (Route &route : m_routes) {
        if (route.method == method && route.segments == segments) {
            route.handler = std::move(handler);
            return;
        }
    }
    m_routes.append({method, segments, std::move(handler)});
}

bool LocalService::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    if (request.url().path() == roundTripPath) {
        // Each round trip comes on a connection of its own, which is no client's.
        --m_connectionCount;
        write(socket, LocalReply::json({}));
        return true;
    }
    const RecordedRequest recorded = record(request, socket);
    // Recorded before any fault is applied, so dropped and held requests are listed too.
    m_requests.append(recorded);
    emit requestRecorded();

    if (const auto fault = takeFault(recorded))
        applyFault(*fault, recorded, socket);
    else
        write(socket, answer(recorded));
    // True even when the answer is still to come, as for a held request. False would make the base
    // class call missingHandler, which writes a 404.
    return true;
}

void LocalService::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    write(socket, LocalReply::error(404, QStringLiteral("接口不存在")));
}

RecordedRequest LocalService::record(const QHttpServerRequest &request, QTcpSocket *socket)
{
    RecordedRequest result;
    result.method = methodName(request.method());
    const QUrl url = request.url();
    // Left percent-encoded because answer splits at "/" before decoding: "a%2Fb" stays one segment
    // and reaches the handler as "a/b".
    result.path = url.path(QUrl::FullyEncoded);
    result.query = url.query(QUrl::FullyEncoded);
    result.body = request.body();
    result.headers = takeRawHeaders(socket, result);
    // Falls back to the parser's headers when the raw bytes did not fit the request. Names are in
    // lower case either way, and lookups rely on that.
    if (result.headers.isEmpty()) {
        for (const auto &[name, value] : request.headers())
            result.headers.insert(name.toLower(), value);
    }
    return result;
}

// The header block of the request as sent, values with their trailing blanks (the HTTP parser
// trims them). Empty when the received bytes do not start with this request.
QHash<QByteArray, QByteArray> LocalService::takeRawHeaders(QTcpSocket *socket,
                                                           const RecordedRequest &parsed)
{
    QByteArray &received = m_received[socket];
    const qsizetype end = received.indexOf("\r\n\r\n");
    // Without a complete header block the buffer is of no use for this request, so it starts again
    // empty.
    if (end < 0) {
        received.clear();
        return {};
    }
    const QList<QByteArray> lines = received.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    QHash<QByteArray, QByteArray> headers;
    // A request line has a method, a target and a version. If it does not fit the parsed request,
    // the buffer is out of step and the headers stay empty.
    if (requestLine.size() == 3 && requestLine.at(0) == parsed.method) {
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QByteArray line = lines.at(i);
            // Splitting at "\n" leaves the "\r" on each line. Only that and the leading blanks are
            // cut, so "X-A:  b \r" gives "b " with its trailing blank.
            if (line.endsWith('\r'))
                line.chop(1);
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            QByteArray value = line.mid(colon + 1);
            while (value.startsWith(' ') || value.startsWith('\t'))
                value.remove(0, 1);
            headers.insert(line.left(colon).trimmed().toLower(), value);
        }
    }
    // A chunked body takes more bytes on the wire than its decoded size, so its end cannot be
    // found by length and the whole buffer is dropped.
    const bool chunked = headers.value("transfer-encoding").contains("chunked");
    // Otherwise just this request is cut off: the headers, the four bytes of "\r\n\r\n" and the
    // body. Bytes of a following request on the same connection stay for the next call.
    if (headers.isEmpty() || chunked)
        received.clear();
    else
        received.remove(0, end + 4 + parsed.body.size());
    return headers;
}

// The earliest added fault that matches wins. With times at 2, the first match leaves 1 and the
// second removes the entry.
std::optional<LocalFault> LocalService::takeFault(const RecordedRequest &request)
{
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        LocalFault &fault = m_faults[i];
        if (!fault.path.isEmpty() && fault.path != request.path)
            continue;
        if (!fault.method.isEmpty() && fault.method != request.method)
            continue;
        // Copied first, since removeAt would leave the reference dangling.
        const LocalFault taken = fault;
        if (--fault.times <= 0)
            m_faults.removeAt(i);
        return taken;
    }
    return std::nullopt;
}

void LocalService::applyFault(const LocalFault &fault, const RecordedRequest &request,
                              QTcpSocket *socket)
{
    switch (fault.kind) {
    case LocalFault::Kind::Status: {
        LocalReply reply {fault.status, fault.body, contentTypeOf(fault.body)};
        // A message takes precedence over the raw body and makes the answer JSON.
        if (fault.message)
            reply = LocalReply::error(fault.status, *fault.message);
        if (!fault.location.isEmpty())
            reply.headers.append({"Location", fault.location});
        write(socket, reply);
        return;
    }
    case LocalFault::Kind::Body:
        write(socket, {200, fault.body, contentTypeOf(fault.body)});
        return;
    case LocalFault::Kind::Delay: {
        // The answer is worked out when the wait is over, from the state of that moment.
        QPointer<QTcpSocket> guarded(socket);
        // The socket may be destroyed during the wait, hence the guarded pointer. delayOver is
        // emitted even when the client has gone.
        QTimer::singleShot(fault.delayMs, this, [this, guarded, request] {
            if (guarded && guarded->state() == QAbstractSocket::ConnectedState)
                write(guarded, answer(request));
            emit delayOver();
        });
        return;
    }
    case LocalFault::Kind::Hold:
        m_held.append({QPointer<QTcpSocket>(socket), request, std::nullopt});
        return;
    case LocalFault::Kind::HoldAnswer:
        // The handler runs now, so its changes to the state take effect on arrival; only the
        // sending waits.
        m_held.append({QPointer<QTcpSocket>(socket), request, answer(request)});
        return;
    case LocalFault::Kind::Drop:
        socket->disconnectFromHost();
        return;
    case LocalFault::Kind::PartialDrop: {
        // The header announces the full length but half is sent: of the 64 byte filler 32 arrive,
        // and the client sees the connection end too early.
        const QByteArray body = fault.body.isEmpty() ? QByteArray(64, ' ') : fault.body;
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n";
        socket->write(head + body.left(body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    case LocalFault::Kind::Stream:
        new LocalStream(socket, fault.streamBytes, fault.chunked, &m_streamedBytes);
        return;
    }
}

LocalReply LocalService::answer(const RecordedRequest &request)
{
    LocalCall call;
    call.request = request;
    call.state = &m_state;

    const QByteArray authorization = request.headers.value("authorization");
    // The prefix is matched exactly, case included, and its 7 characters are cut off. With any
    // other scheme the token stays empty.
    if (authorization.startsWith("Bearer "))
        call.token = QString::fromUtf8(authorization.mid(7));

    // Paths under /app/ need a session, except /app/auth/. On paths outside this branch memberId
    // stays empty and the state is the service's own.
    if (request.path.startsWith(QLatin1String("/app/"))
        && !request.path.startsWith(QLatin1String("/app/auth/"))) {
        call.memberId = m_state.memberForToken(call.token);
        if (call.token.isEmpty() || call.memberId.isEmpty())
            return LocalReply::error(401, QStringLiteral("请先登录"));
        // The account itself, its sign-in data and its devices stay with the service's
        // accounts, whichever organisation it works in.
        bool accountsOwn = false;
        for (const QLatin1String own :
             {QLatin1String("/app/me"), QLatin1String("/app/account"),
              QLatin1String("/app/fault-reports"), QLatin1String("/app/push")}) {
            // Matches the path itself or anything below it: "/app/me" and "/app/me/x" fit,
            // "/app/menu" does not, thanks to the added slash.
            accountsOwn = accountsOwn || request.path == own
                || request.path.startsWith(QString(own) + QLatin1Char('/'));
        }
        if (!accountsOwn)
            call.state = &organisationOf(call.memberId, call.token);
    }

    // Drops the leading slash, so "/app/me" becomes "app" and "me", the same shape as the stored
    // patterns.
    const QStringList segments = request.path.mid(1).split('/');
    bool pathKnown = false;
    for (const Route &route : std::as_const(m_routes)) {
        if (route.segments.size() != segments.size())
            continue;
        QStringList arguments;
        bool matches = true;
        for (qsizetype i = 0; i < segments.size() && matches; ++i) {
            // Decoded only after the split, so an encoded slash cannot change the number of
            // segments.
            const QString segment = QUrl::fromPercentEncoding(segments.at(i).toUtf8());
            if (route.segments.at(i) == QLatin1String("*"))
                arguments.append(segment);
            else
                matches = route.segments.at(i) == segment;
        }
        if (!matches)
            continue;
        // Remembers that the path exists, so that a wrong method is answered 405 and not 404. The
        // search goes on, as the same path may be listed with another method.
        pathKnown = true;
        if (route.method != request.method)
            continue;
        call.arguments = arguments;
        const LocalReply reply = route.handler(call);
        emit routeAnswered();
        // Emitted for each method but GET, whether the handler changed something or answered with
        // an error.
        if (route.method != "GET")
            emit stateMayHaveChanged();
        return reply;
    }
    if (pathKnown)
        return LocalReply::error(405, QStringLiteral("不支持该请求方法"));
    return LocalReply::error(404, QStringLiteral("接口不存在"));
}

// Members of the main state work in it. Any other account gets a ServiceState of its own, made on
// its first request and kept under its member id, so its changes last between requests.
ServiceState &LocalService::organisationOf(const QString &memberId, const QString &token)
{
    if (!m_state.member(memberId).isEmpty())
        return m_state;
    // The lookup adds a null entry for an unknown id, and the reference lets the new state be
    // stored straight into it.
    std::shared_ptr<ServiceState> &own = m_ownOrganisations[memberId];
    if (!own) {
        own = std::make_shared<ServiceState>();
        own->clear();
        own->continueCursorFrom(m_state);
    }
    // An account that has since created its organisation finds it founded, with itself in it.
    const QJsonObject viewer = m_state.viewer(memberId);
    const QString orgName = viewer.value("orgName").toString();
    // Done only while no company is set, so later requests do not found it again over changes made
    // since. Until the account has an organisation name, the state stays without a company.
    if (own->company().isEmpty() && !viewer.value("needsOrg").toBool() && !orgName.isEmpty()) {
        // An account without a numeric creation time gets the present one; the same value dates
        // the company and the founder's joining.
        const QJsonValue createdAt = viewer.value("orgCreatedAt").isDouble()
            ? viewer.value("orgCreatedAt")
            : QJsonValue(m_state.clock().now().toMSecsSinceEpoch());
        own->setCompany({{"id", "org-" + memberId},
                         {"name", orgName},
                         {"ownerOpenId", memberId},
                         {"joinCode", viewer.value("joinCode")},
                         {"createdAt", createdAt}});
        QJsonObject founder;
        for (const char *key : {"accountId", "openId", "name", "avatarUrl", "avatarColor", "title",
                                "isSuper", "permissions", "phone", "email"}) {
            if (viewer.contains(QLatin1String(key)))
                founder.insert(QLatin1String(key), viewer.value(QLatin1String(key)));
        }
        // Ids are derived from the member's: "m1" gives the organisation "org-m1" and the profile
        // "pf-m1".
        founder.insert("profileId", "pf-" + memberId);
        founder.insert("joinedAt", createdAt);
        founder.insert("left", false);
        own->putMember(founder);
    }
    // The same "now" as the service's, and the caller's session.
    own->clock().set(m_state.clock().now());
    own->addSession(token, memberId);
    return *own;
}

void LocalService::write(QTcpSocket *socket, const LocalReply &reply)
{
    // The status number carries the meaning; the reason text only tells below 400 from the rest.
    const QByteArray reason = reply.status < 400 ? "OK" : "Error";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    // These must not repeat Content-Type or Content-Length, which are written here and would then
    // be sent twice.
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // Counted in bytes of the encoded body. It tells the client where the answer ends, since the
    // connection is not closed here.
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    socket->write(head + reply.body);
}
