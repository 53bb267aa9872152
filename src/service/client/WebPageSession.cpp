#include "WebPageSession.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>

QNetworkAccessManager *WebPageSession::shared()
{
    static QPointer<QNetworkAccessManager> session;
    if (!session) {
        session = new QNetworkAccessManager(QCoreApplication::instance());
        session->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        session->setCache(nullptr);
    }
    return session;
}
