#include "AppLanguage.h"
#include "DateTexts.h"
#include "FixedClock.h"
#include "Localizer.h"
#include "ShanghaiTime.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class tst_Localizer : public QObject
{
    Q_OBJECT

private slots:
    void rawValues()
    {
        QCOMPARE(appLanguageFromRawValue(QStringLiteral("zh-Hant")),
                 AppLanguage::TraditionalChinese);
        QVERIFY(!appLanguageFromRawValue(QStringLiteral("ZH-HANT")));
        QVERIFY(!appLanguageFromRawValue(QStringLiteral("fr")));
    }

    void systemResolution_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("locale");
        QTest::newRow("fr, en, zh") << QStringList {"fr-FR", "en-GB", "zh-Hans-CN"} << "en";
        QTest::newRow("ja, de") << QStringList {"ja-JP", "de-DE"} << "zh-Hans";
        QTest::newRow("zh-Hant-TW") << QStringList {"zh-Hant-TW"} << "zh-Hant";
        QTest::newRow("zh-Hans, en") << QStringList {"zh-Hans-CN", "en-US"} << "zh-Hans";
        QTest::newRow("empty") << QStringList {} << "zh-Hans";
        QTest::newRow("no language code first") << QStringList {"", "*", "en"} << "en";
    }
    void systemResolution()
    {
        QFETCH(QStringList, preferred);
        QFETCH(QString, locale);
        QCOMPARE(resolvedLocaleIdentifier(AppLanguage::System, preferred), locale);
    }

    void storedSetting()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        const QStringList english {QStringLiteral("en-US")};
        QCOMPARE(currentAppLocale(settings, english).language(), QLocale::English);
        settings.setValue(QLatin1String(appLanguageSettingsKey), QStringLiteral("ZH-HANT"));
        QCOMPARE(currentAppLocale(settings, english).language(), QLocale::English);
        storeAppLanguage(settings, AppLanguage::TraditionalChinese);
        QCOMPARE(settings.value(QLatin1String("kelvra.appLanguage")).toString(),
                 QStringLiteral("zh-Hant"));
        const QLocale chosen = currentAppLocale(settings, english);
        QCOMPARE(chosen.script(), QLocale::TraditionalHanScript);
    }

    void lookup()
    {
        QCOMPARE(Localizer::text(QStringLiteral("任务"), QLocale(QStringLiteral("en"))),
                 QStringLiteral("Tasks"));
        QCOMPARE(Localizer::text(QStringLiteral("项目"), QLocale(QStringLiteral("zh-Hant"))),
                 QStringLiteral("專案"));
        QCOMPARE(Localizer::text(QStringLiteral("任务"), QLocale(QStringLiteral("zh-Hans"))),
                 QStringLiteral("任务"));
        // A missing entry or a locale without a bundle shows the key.
        QCOMPARE(Localizer::text(QStringLiteral("没有这条"), QLocale(QStringLiteral("en"))),
                 QStringLiteral("没有这条"));
        QCOMPARE(Localizer::text(QStringLiteral("任务"), QLocale(QStringLiteral("fr"))),
                 QStringLiteral("任务"));
    }

    void translatedDatePatterns()
    {
        const FixedClock clock(shanghai(2026, 5, 10, 12));
        const QLocale english(QStringLiteral("en"));
        QCOMPARE(DateTexts::relativeDateTimeText(shanghai(2026, 5, 10, 9, 5), english, true, clock),
                 QStringLiteral("Today 09:05"));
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
        const char *keys[] = {"'今天' HH:mm",     "'昨天' HH:mm", "M月d日 HH:mm",
                              "yy年M月d日 HH:mm", "M月d日",       "yy年M月d日"};
        for (const char *locale : {"zh-Hans", "zh-Hant", "en"}) {
            for (const char *key : keys)
                QTest::addRow("%s %s", locale, key) << locale << QString::fromUtf8(key);
        }
    }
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
        const QDateTime read = loc.toDateTime(text, pattern);
        QVERIFY2(read.isValid() || loc.toTime(text, pattern).isValid(),
                 qPrintable(pattern + QStringLiteral(" → ") + text));
        // Letters inside quotes are literal text, not fields.
        QString fieldsOnly = pattern;
        fieldsOnly.remove(QRegularExpression(QStringLiteral("'[^']*'")));
        const QDateTime local = date.toTimeZone(QTimeZone(QByteArrayLiteral("Asia/Shanghai")));
        if (fieldsOnly.contains(QLatin1Char('H')))
            QCOMPARE((read.isValid() ? read.time() : loc.toTime(text, pattern)).hour(),
                     local.time().hour());
        if (fieldsOnly.contains(QLatin1Char('d'))) {
            QCOMPARE(read.date().day(), 23);
            QCOMPARE(read.date().month(), 11);
        }
        if (fieldsOnly.contains(QLatin1String("yy")))
            QCOMPARE(read.date().year() % 100, 25);
    }
};

QTEST_GUILESS_MAIN(tst_Localizer)
#include "tst_Localizer.moc"
