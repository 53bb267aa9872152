#pragma once

#include "KelvraAccount.h"
#include "LocalService.h"
#include "MemoryVault.h"
#include "NoticeSettingsFile.h"
#include "SampleOrganisation.h"
#include "SessionStore.h"
#include "StoredSession.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

// Settings of the suite's own (the notices' file too), emptied before each test.
inline void useOwnSettings(const char *suite)
{
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra-tests"));
    QCoreApplication::setApplicationName(QString::fromLatin1(suite));
    QSettings settings;
    settings.clear();
    settings.sync();
    QSettings notices(NoticeSettingsFile::fileName(), QSettings::IniFormat);
    notices.clear();
    notices.sync();
}

// Saves the session entry of a sample member, as a previous run would have left it.
inline void saveSessionOf(const LocalService &service, const QString &memberId)
{
    const QJsonObject member = service.state().member(memberId);
    KelvraAccount account;
    account.openId = member.value("openId").toString();
    account.name = member.value("name").toString();
    account.phone = member.value("phone").toString();
    QSettings settings;
    StoredSession::writeEntry(settings,
                              StoredSession::entryFor(account, std::nullopt, service.baseURL()));
    settings.sync();
}

inline std::unique_ptr<SessionStore> makeStore(const LocalService &service, MemoryVault &vault,
                                               std::optional<QString> startupToken = {})
{
    SessionStoreEnvironment environment;
    environment.baseURL = service.baseURL();
    environment.tokenVault = &vault;
    environment.startupToken = startupToken;
    environment.hasActiveWindow = [] { return true; };
    return std::make_unique<SessionStore>(environment);
}

// With KELVRA_SCREENSHOT_DIR set, saves what the widget shows there, for a person to look at.
inline void saveScreenshot(QWidget *widget, const QString &name)
{
    const QByteArray dir = qgetenv("KELVRA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + ".png");
}

// Spins the event loop until the condition holds or the time is up.
template<typename Condition> bool waitUntil(Condition condition, int milliseconds = 10000)
{
    return QTest::qWaitFor(condition, milliseconds);
}
