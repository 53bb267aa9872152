/*
 * Tests how the interface language is chosen and what is then shown in it. Raw values, the
 * system's preferred languages and the stored setting lead to a locale; lookups, errors, titles
 * and dates are checked against the texts expected for it. The translation files are also read
 * from disk: each non-empty translation in the two .ts bundles and each translation cell of the
 * pending .tsv files becomes a row whose placeholders are compared with its key. The date tests
 * use a fixed clock and fixed dates.
 */
#include "AccountProject.h"
#include "AppLanguage.h"
#include "DateTexts.h"
#include "FixedClock.h"
#include "KelvraAPIError.h"
#include "Localizer.h"
#include "PermissionModule.h"
#include "ShanghaiTime.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

class tst_Localizer : public QObject
{
    Q_OBJECT

private slots:
    // Matching is exact: a known value in another case and an unknown language both give no
    // language, not a default.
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
        // The first preferred language that is supported wins: French is passed over, and English
        // comes before Chinese.
        QTest::newRow("fr, en, zh") << QStringList {"fr-FR", "en-GB", "zh-Hans-CN"} << "en";
        // With nothing supported in the list, or with an empty list as below, the result is
        // Simplified Chinese.
        QTest::newRow("ja, de") << QStringList {"ja-JP", "de-DE"} << "zh-Hans";
        QTest::newRow("zh-Hant-TW") << QStringList {"zh-Hant-TW"} << "zh-Hant";
        QTest::newRow("zh-Hans, en") << QStringList {"zh-Hans-CN", "en-US"} << "zh-Hans";
        QTest::newRow("empty") << QStringList {} << "zh-Hans";
        // Entries that hold no language code are skipped and do not end the search, so en in third
        // place is still found.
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
        // The new ini file has no stored language yet, so the choice falls to the preferred list,
        // here English.
        QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        const QStringList english {QStringLiteral("en-US")};
        QCOMPARE(currentAppLocale(settings, english).language(), QLocale::English);
        // A stored value that rawValues rejects is treated like an absent one, so the preferred
        // list decides again.
        settings.setValue(QLatin1String(appLanguageSettingsKey), QStringLiteral("ZH-HANT"));
        QCOMPARE(currentAppLocale(settings, english).language(), QLocale::English);
        storeAppLanguage(settings, AppLanguage::TraditionalChinese);
        // The key is spelled out here rather than taken from appLanguageSettingsKey, so renaming
        // it, which would orphan choices already saved, makes this fail.
        QCOMPARE(settings.value(QLatin1String("kelvra.appLanguage")).toString(),
                 QStringLiteral("zh-Hant"));
        const QLocale chosen = currentAppLocale(settings, english);
        // Both Chinese locales share one language, so the script is what tells them apart. The
        // stored choice also wins over the English in the preferred list.
        QCOMPARE(chosen.script(), QLocale::TraditionalHanScript);
    }

    void lookup()
    {
        QCOMPARE(Localizer::text(QStringLiteral("任务"), QLocale(QStringLiteral("en"))),
                 QStringLiteral("Tasks"));
        QCOMPARE(Localizer::text(QStringLiteral("项目"), QLocale(QStringLiteral("zh-Hant"))),
                 QStringLiteral("專案"));
        // The keys are the Simplified Chinese texts, so zh-Hans gives back the key itself.
        QCOMPARE(Localizer::text(QStringLiteral("任务"), QLocale(QStringLiteral("zh-Hans"))),
                 QStringLiteral("任务"));
        // A missing entry or a locale without a bundle shows the key.
        QCOMPARE(Localizer::text(QStringLiteral("没有这条"), QLocale(QStringLiteral("en"))),
                 QStringLiteral("没有这条"));
        QCOMPARE(Localizer::text(QStringLiteral("任务"), QLocale(QStringLiteral("fr"))),
                 QStringLiteral("任务"));
    }

    // The service's own failure texts are keys, looked up when the description is asked for;
    // a server's text without an entry is shown as it came.
    void errorDescriptions_data()
    {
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
        // The second argument of value serves a name the hash lacks: such a row gets the text of
        // notConfigured, so row names and hash keys must agree.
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

    // A translation that loses or adds a placeholder drops or garbles the numbers filled in.
    void placeholdersSurviveTranslation_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("translation");
        const QDir translations(QStringLiteral(KELVRA_TRANSLATIONS_DIR));
        for (const QString &name :
             {QStringLiteral("kelvra_zh_Hant.ts"), QStringLiteral("kelvra_en.ts")}) {
            QFile file(translations.filePath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            QXmlStreamReader xml(&file);
            // In a message the source comes before its translation, so the last source read is the
            // key for the next translation.
            QString source;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("source")) {
                    source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    // readElementText raises an error at a nested element, such as the plural
                    // forms of a numerus message, and the check after the loop reports it.
                    const QString translation = xml.readElementText();
                    // An empty translation would fail for any key with a placeholder, so it gets
                    // no row.
                    if (!translation.isEmpty())
                        QTest::addRow("%s: %s", qPrintable(name), qPrintable(source))
                            << source << translation;
                }
            }
            // atEnd is also true after a parse error. Without this check a broken file would just
            // give fewer rows.
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        }
        // Entries waiting to be merged into the bundles.
        const QDir pending(translations.filePath(QStringLiteral("pending")));
        // A directory that is missing or has no .tsv files gives an empty list and so no rows.
        for (const QString &name : pending.entryList({QStringLiteral("*.tsv")}, QDir::Files)) {
            QFile file(pending.filePath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(name));
            int number = 0;
            while (!file.atEnd()) {
                ++number;
                // Text mode turns a CRLF ending into a single newline, which chopped(1) then cuts.
                // It cuts one character whatever that is, so the last line needs its newline as
                // well.
                const QString line = QString::fromUtf8(file.readLine()).chopped(1);
                if (line.trimmed().isEmpty())
                    continue;
                const QStringList columns = line.split(QLatin1Char('\t'));
                // A line is the key and two translations. Checking the count first also keeps
                // columns.at below within range.
                QVERIFY2(columns.size() == 3,
                         qPrintable(QStringLiteral("%1:%2").arg(name).arg(number)));
                // Each translation is a row of its own: the seventh line of a file gives rows
                // ending in 7.1 and 7.2. Unlike in the bundles, an empty cell is not left out.
                for (int column : {1, 2})
                    QTest::addRow("%s:%d.%d", qPrintable(name), number, column)
                        << columns.at(0) << columns.at(column);
            }
        }
    }
    void placeholdersSurviveTranslation()
    {
        QFETCH(QString, key);
        QFETCH(QString, translation);
        // Matches numbered places such as %1 and others such as %d or %@. The digits are taken
        // greedily, so %12 is one placeholder and not %1 followed by a 2.
        static const QRegularExpression placeholder(QStringLiteral("%(\\d+|@|lld|ld|d)"));
        const auto placeholders = [](const QString &text) {
            QStringList found;
            for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
                found << match.captured(0);
            // Sorted, because a translation may change the order: %2 before %1 still gives the
            // list %1, %2. Repeats are kept, so using %1 twice for a key that has it once fails.
            found.sort();
            return found;
        };
        QCOMPARE(placeholders(translation), placeholders(key));
    }

    // Texts asked for without a locale follow the stored interface language.
    void storedLanguageDrivesTexts()
    {
        QTemporaryDir dir;
        // Must run before settings is created, since existing QSettings objects keep their path.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings settings;
        storeAppLanguage(settings, AppLanguage::English);
        settings.sync();
        QCOMPARE(permissionModuleTitle(PermissionModule::Projects), QStringLiteral("Projects"));
        QCOMPARE(KelvraAPIError::unauthorized().errorDescription(),
                 QStringLiteral("Please sign in first."));
        QCOMPARE(AccountProject::projectDisplayName(std::nullopt, std::nullopt, {}),
                 QStringLiteral("None"));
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
        // The date texts' patterns and the archive calendar's month titles.
        const char *keys[] = {"'今天' HH:mm", "'昨天' HH:mm", "M月d日 HH:mm", "yy年M月d日 HH:mm",
                              "M月d日",       "yy年M月d日",   "M月",          "yy年M月"};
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
        // Hour 21, day 23, month 11 and year 25 all differ, so a value read into the wrong field
        // is noticed.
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
        // The time comes from whichever parse succeeded, tried in the same order as in the check
        // above; the minutes are not compared.
        if (fieldsOnly.contains(QLatin1Char('H')))
            QCOMPARE((read.isValid() ? read.time() : loc.toTime(text, pattern)).hour(),
                     local.time().hour());
        if (fieldsOnly.contains(QLatin1Char('d')))
            QCOMPARE(read.date().day(), 23);
        // The search is case-sensitive, so the mm of minutes does not count as a month.
        if (fieldsOnly.contains(QLatin1Char('M')))
            QCOMPARE(read.date().month(), 11);
        if (fieldsOnly.contains(QLatin1String("yy")))
            QCOMPARE(read.date().year() % 100, 25);
    }
};

QTEST_GUILESS_MAIN(tst_Localizer)
#include "tst_Localizer.moc"
