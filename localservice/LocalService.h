#pragma once

#include "LocalCall.h"
#include "LocalFault.h"
#include "LocalReply.h"
#include "RecordedRequest.h"
#include "ServiceState.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class LoopbackServer;
class QSslKey;
class QTcpSocket;

// The business API on loopback, answered from in-memory state seeded with the sample
// organisation. Every request is recorded first; then the first matching fault, if any, takes
// over; then every app/ path outside app/auth/ needs the bearer token of a known session; then
// the routes answer. Every request that arrives is recorded and answered on its own: a client
// that sends a dropped request again is seen doing so.
class LocalService : public QAbstractHttpServer
{
    Q_OBJECT

public:
    using Handler = std::function<LocalReply(const LocalCall &)>;

    explicit LocalService(QObject *parent = nullptr);
    ~LocalService() override;

    bool listenOnLoopback(quint16 port = 0); // 127.0.0.1; 0 picks a free port
    // The same on TLS with the given certificate and key; baseURL is then https.
    bool listenOnLoopbackTls(const QSslCertificate &certificate, const QSslKey &key,
                             quint16 port = 0);
    QUrl baseURL() const; // http://127.0.0.1:PORT (https with TLS)

    // The update host's files under /updates/linux/ by name ("latest.json", "<name>.zip").
    void setUpdateFile(const QString &name, const QByteArray &content);
    void removeUpdateFile(const QString &name);
    std::optional<QByteArray> updateFile(const QString &name) const;

    QList<RecordedRequest> requests() const;
    void clearRequests();
    // Sends a request of its own to itself and runs the event loop until it is answered (false
    // when no answer came within five seconds): a request that a client in this process had sent
    // before is recorded by then. The marker and its connection are neither recorded nor counted.
    bool roundTrip();
    // The filler bytes that Stream faults have handed to their connections.
    qint64 streamedBytes() const { return m_streamedBytes; }
    // The connections clients opened.
    int connectionCount() const { return m_connectionCount; }

    // Faults are consumed by matching requests, the first added first.
    void addFault(const LocalFault &fault);
    void clearFaults();
    // Answers the earliest request a Hold or HoldAnswer fault keeps waiting (a Hold from the
    // state of now); false when none waits.
    bool releaseHeld();

    ServiceState &state() { return m_state; }
    const ServiceState &state() const { return m_state; }

    // A route: method and a path without the leading slash, where "*" matches one segment,
    // e.g. "app/tasks/*/restore". A later route with the same method and pattern replaces one.
    void addRoute(const QByteArray &method, const QString &pattern, Handler handler);

signals:
    void requestRecorded();
    // A route has answered a request.
    void routeAnswered();
    // A route that may have changed the state has answered a request. GET routes only read, so
    // they do not report it: a full sync of a large organisation is thousands of them.
    void stateMayHaveChanged();
    // The wait of a Delay fault is over, whether its client is still there or not.
    void delayOver();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route
    {
        QByteArray method;
        QStringList segments;
        Handler handler;
    };

    bool listenWith(LoopbackServer *server, quint16 port);
    void watchSocket(QTcpSocket *socket);
    RecordedRequest record(const QHttpServerRequest &request, QTcpSocket *socket);
    QHash<QByteArray, QByteArray> takeRawHeaders(QTcpSocket *socket, const RecordedRequest &parsed);
    std::optional<LocalFault> takeFault(const RecordedRequest &request);
    void applyFault(const LocalFault &fault, const RecordedRequest &request, QTcpSocket *socket);
    LocalReply answer(const RecordedRequest &request);
    static void write(QTcpSocket *socket, const LocalReply &reply);
    // The data an organisation route of `memberId` reads and writes: the sample organisation's
    // for its members, the caller's own organisation for an account outside it.
    ServiceState &organisationOf(const QString &memberId, const QString &token);

    ServiceState m_state;
    // The organisations of accounts outside the sample one, each empty but for its founder.
    // The service keeps one organisation on disk; these live in memory and end with it.
    QHash<QString, std::shared_ptr<ServiceState>> m_ownOrganisations;
    qint64 m_streamedBytes = 0;
    int m_connectionCount = 0;
    QList<RecordedRequest> m_requests;
    QList<LocalFault> m_faults;
    struct Held
    {
        QPointer<QTcpSocket> socket;
        RecordedRequest request;
        std::optional<LocalReply> reply; // worked out on arrival, or at the release when absent
    };
    QList<Held> m_held;
    QList<Route> m_routes;
    QHash<QTcpSocket *, QByteArray> m_received; // bytes not yet matched to a request
    QHash<QString, QByteArray> m_updateFiles;
    quint16 m_port = 0;
    bool m_tls = false;
    QList<QSslCertificate> m_certificates; // trusted by the round trip's own request
};
