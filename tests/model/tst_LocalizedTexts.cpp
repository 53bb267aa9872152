/*
 * Checks the texts users see in Simplified Chinese, Traditional Chinese and English: service
 * errors, module titles, the name for no project, and dates. Qt Test runs the private slots, and a
 * slot whose name ends in _data fills the table that its namesake goes through row by row. The
 * error and date tests pass a QLocale in; storedLanguageDrivesTexts instead writes the language to
 * QSettings and asks without a locale. The date tests use fixed times, so the day they run on
 * changes nothing.
 */
#include "AccountProject.h"
#include "AppLanguage.h"
#include "DateTexts.h"
#include "FixedClock.h"
#include "KelvraAPIError.h"
#include "Localizer.h"
#include "PermissionModule.h"
#include "ShanghaiTime.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Texts of the model and the service's errors in each interface language.
class tst_LocalizedTexts : public QObject
{
    Q_OBJECT

private slots:
    // The service's own failure texts are keys, looked up when the description is asked for;
    // a server's text without an entry is shown as it came.
    void errorDescriptions_data()
    {
        // Rows carry only a name for the error, which errorDescriptions turns into an object. A
        // row with a new name therefore needs an entry in the hash there too.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("offline, en")
            << "en"
            << "offline"
            << "No network connection. Please check your network and try again.";
        QTest::newRow("offline, zh-Hant") << "zh-Hant"
                                          << "offline"
                                          << "網路未連線，請檢查網路後重試";
        QTest::newRow("offline, zh-Hans") << "zh-Hans"
                                          << "offline"
                                          << "网络未连接，请检查网络后重试";
        QTest::newRow("write time-out, en")
            << "en"
            << "write time-out"
            << "The request timed out and its result is not confirmed. Please refresh to check.";
        QTest::newRow("login failed, zh-Hant") << "zh-Hant"
                                               << "login failed"
                                               << "登入失敗，請重試";
        QTest::newRow("unknown account, en") << "en"
                                             << "unknown account"
                                             << "This account does not exist.";
        QTest::newRow("server text, en") << "en"
                                         << "server text"
                                         << "没有这个权限";
    }
    void errorDescriptions()
    {
        QFETCH(QString, locale);
        QFETCH(QString, error);
        QFETCH(QString, text);
        const QHash<QString, KelvraAPIError> errors {
            {QStringLiteral("offline"),
             KelvraAPIError::fromTransport(TransportFailure::NotConnected, false)},
            {QStringLiteral("write time-out"),
             KelvraAPIError::fromTransport(TransportFailure::TimedOut, true)},
            {QStringLiteral("login failed"), KelvraAPIError::loginFailed()},
            {QStringLiteral("unknown account"), KelvraAPIError::unknownAccount()},
            {QStringLiteral("server text"),
             KelvraAPIError::forbidden(QStringLiteral("没有这个权限"))},
        };
        // A name the hash lacks gets the text of notConfigured, so a mistyped row is compared with
        // that text and not with an error of its own.
        QCOMPARE(
            errors.value(error, KelvraAPIError::notConfigured()).errorDescription(QLocale(locale)),
            text);
    }

    void errorKeepsItsKey()
    {
        // Rules compare the message, so it stays the key whatever the language.
        const KelvraAPIError error
            = KelvraAPIError::fromTransport(TransportFailure::ConnectionLost, false);
        QCOMPARE(error.message(), QStringLiteral("连接中断，请检查网络后重试"));
        QCOMPARE(error.errorDescription(QLocale(QStringLiteral("zh-Hant"))),
                 QStringLiteral("連線中斷，請檢查網路後重試"));
    }

    // Texts asked for without a locale follow the stored interface language.
    void storedLanguageDrivesTexts()
    {
        QTemporaryDir dir;
        // setPath has to come before the QSettings object, as it does not affect objects that
        // already exist. It holds for the whole process and is not put back here; the tests
        // further down pass their locale explicitly.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings settings;
        storeAppLanguage(settings, AppLanguage::English);
        settings.sync();
        QCOMPARE(permissionModuleTitle(PermissionModule::Projects), QStringLiteral("Projects"));
        QCOMPARE(KelvraAPIError::unauthorized().errorDescription(),
                 QStringLiteral("Please sign in first."));
        QCOMPARE(AccountProject::projectDisplayName(std::nullopt, std::nullopt, {}),
                 QStringLiteral("None"));
        // The same title is asked for again after each change, so a text kept from the language
        // before would fail.
        storeAppLanguage(settings, AppLanguage::TraditionalChinese);
        settings.sync();
        QCOMPARE(permissionModuleTitle(PermissionModule::Projects), QStringLiteral("專案"));
        storeAppLanguage(settings, AppLanguage::SimplifiedChinese);
        settings.sync();
        QCOMPARE(permissionModuleTitle(PermissionModule::Projects), QStringLiteral("项目"));
        QCOMPARE(KelvraAPIError::unauthorized().errorDescription(), QStringLiteral("请先登录"));
    }

    void translatedDatePatterns()
    {
        // With the clock at 10 May 2026, 10 May counts as today and 9 May as yesterday.
        const FixedClock clock(shanghai(2026, 5, 10, 12));
        const QLocale english(QStringLiteral("en"));
        QCOMPARE(DateTexts::relativeDateTimeText(shanghai(2026, 5, 10, 9, 5), english, true, clock),
                 QStringLiteral("Today 09:05"));
        // A date in another year is printed with its year, and English puts the month first: 31
        // December 2025 gives 12/31/25.
        QCOMPARE(
            DateTexts::relativeDateTimeText(shanghai(2025, 12, 31, 23, 10), english, false, clock),
            QStringLiteral("12/31/25 23:10"));
        // Without a bundle the Chinese pattern is used.
        QCOMPARE(DateTexts::relativeDateTimeText(shanghai(2026, 5, 9, 21, 5),
                                                 QLocale(QStringLiteral("fr")), true, clock),
                 QStringLiteral("昨天 21:05"));
    }

    // Every pattern of every bundle must stay a valid date pattern: what it prints reads back.
    void patternsStayValid_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        // The date texts' patterns and the archive calendar's month titles.
        const char *keys[] = {"'今天' HH:mm", "'昨天' HH:mm", "M月d日 HH:mm", "yy年M月d日 HH:mm",
                              "M月d日",       "yy年M月d日",   "M月",          "yy年M月"};
        // Three locales times eight keys give 24 rows, each named after its locale and key so that
        // a failure points at the entry.
        for (const char *locale : {"zh-Hans", "zh-Hant", "en"}) {
            for (const char *key : keys)
                QTest::addRow("%s %s", locale, key) << locale << QString::fromUtf8(key);
        }
    }
    // Prints one fixed date with the locale's pattern, parses the text with that same pattern, and
    // then compares only fields the pattern contains.
    void patternsStayValid()
    {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        const QLocale loc(locale);
        const QString pattern = Localizer::text(key, loc);
        const QDateTime date = shanghai(2025, 11, 23, 21, 47);
        const QString text = DateTexts::formatLocalizedDate(date, key, loc);
        QVERIFY(!text.isEmpty());
        QVERIFY2(!text.contains(QLatin1Char('\'')), qPrintable(text));
        // Patterns with only hours and minutes carry no date, so a time that toTime can read is
        // accepted when toDateTime gives nothing valid.
        const QDateTime read = loc.toDateTime(text, pattern);
        QVERIFY2(read.isValid() || loc.toTime(text, pattern).isValid(),
                 qPrintable(pattern + QStringLiteral(" → ") + text));
        // Letters inside quotes are literal text, not fields.
        QString fieldsOnly = pattern;
        // The word Today has a d in it; left in, it would call for day 23 from a text that shows
        // no day.
        fieldsOnly.remove(QRegularExpression(QStringLiteral("'[^']*'")));
        const QDateTime local = date.toTimeZone(QTimeZone(QByteArrayLiteral("Asia/Shanghai")));
        if (fieldsOnly.contains(QLatin1Char('H')))
            QCOMPARE((read.isValid() ? read.time() : loc.toTime(text, pattern)).hour(),
                     local.time().hour());
        if (fieldsOnly.contains(QLatin1Char('d')))
            QCOMPARE(read.date().day(), 23);
        if (fieldsOnly.contains(QLatin1Char('M')))
            QCOMPARE(read.date().month(), 11);
        // Only two digits are printed, so the century is lost: 2025 is compared as 25.
        if (fieldsOnly.contains(QLatin1String("yy")))
            QCOMPARE(read.date().year() % 100, 25);
    }
};

// A QCoreApplication is enough here, as nothing is drawn. The .moc include below supplies the
// meta-object code for a Q_OBJECT class declared in a .cpp.
QTEST_GUILESS_MAIN(tst_LocalizedTexts)
#include "tst_LocalizedTexts.moc"
