#pragma once

#include "RegistrationConsent.h"
#include "StoreFixture.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTimeZone>
#include <QtTest>

// Settings and keychain entries of a test location, named before the store reads them.
struct SignInTestLocation
{
    SignInTestLocation()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("kelvra-tests"));
    }
};

// A session store, signed out, against a fresh local service.
struct SignInFixture : private SignInTestLocation, StoreFixture
{
    SignInFixture()
        : StoreFixture(SessionSource::Guest,
                       QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone("Asia/Shanghai")))
    {
        store->clearSession();
        service.clearRequests();
    }

    static QJsonObject bodyOf(const RecordedRequest &request) { return ::bodyOf(request); }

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
