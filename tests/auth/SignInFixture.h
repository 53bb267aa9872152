#pragma once

#include "AwaitOutcome.h"
#include "FixedClock.h"
#include "LocalService.h"
#include "RegistrationConsent.h"
#include "SessionStore.h"
#include "SessionTokenVault.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// A token vault that keeps the token in memory for the test's run.
class MemoryTokenVault final : public SessionTokenVault
{
public:
    QCoro::Task<std::optional<QString>> readToken() override { co_return m_token; }
    QCoro::Task<bool> writeToken(QString token) override
    {
        m_token = token;
        co_return true;
    }
    QCoro::Task<void> removeToken() override
    {
        m_token.reset();
        co_return;
    }

private:
    std::optional<QString> m_token;
};

// A session store, signed out, against a fresh local service.
struct SignInFixture
{
    LocalService service;
    FixedClock clock {QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone("Asia/Shanghai"))};
    MemoryTokenVault vault;
    std::unique_ptr<SessionStore> store;

    SignInFixture()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("kelvra-tests"));
        if (!service.listenOnLoopback())
            qFatal("the local service did not start");
        SessionStoreEnvironment environment;
        environment.baseURL = service.baseURL();
        environment.clock = &clock;
        environment.tokenVault = &vault;
        environment.hasActiveWindow = [] { return false; };
        store = std::make_unique<SessionStore>(environment, SessionSource::Guest);
        store->clearSession();
        service.clearRequests();
    }

    QList<RecordedRequest> requestsTo(const QString &path) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : service.requests()) {
            if (request.path == path)
                found << request;
        }
        return found;
    }

    static QJsonObject bodyOf(const RecordedRequest &request)
    {
        return QJsonDocument::fromJson(request.body).object();
    }

    // Clicks a control once the layout has placed it: a row that has just appeared may still
    // have no size until its layout request is handled, and a click there would miss.
    [[nodiscard]] static bool click(QWidget *widget, const QPoint &position = QPoint())
    {
        if (!widget
            || !QTest::qWaitFor([&] { return widget->isVisible() && !widget->rect().isEmpty(); },
                                5000))
            return false;
        QTest::mouseClick(widget, Qt::LeftButton, {}, position);
        return true;
    }

    // Answers the consent sheet once it shows, as the person would.
    bool answerConsent(bool agree)
    {
        RegistrationConsent &consent = store->registrationConsent();
        if (!QTest::qWaitFor([&] { return consent.target().has_value(); }, 10000))
            return false;
        if (agree) {
            consent.setChecked(true);
            consent.confirm();
        } else {
            consent.finish(false);
        }
        return true;
    }
};
