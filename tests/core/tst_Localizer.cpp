/*
 * Checks how the app picks its language and finds its texts, from a stored or system language down
 * to a translated string with its count filled in. Most tests are tables: a _data slot lists rows
 * and the slot of the same name runs once for each row. Most pass the locale or a settings file
 * in, so they do not depend on the machine; the last test instead goes through the application's
 * default settings and has to put the organization name back. One table is read from the
 * translation files themselves, so a new entry there is checked without a change here.
 */
#include "AppLanguage.h"
#include "Localizer.h"

#include <QDir>
#include <QFile>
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
    // Raw values match by exact case: "zh-Hant" names a language, while "ZH-HANT" gives none, just
    // as the unsupported "fr" does.
    void rawValues()
    {
        QCOMPARE(appLanguageFromRawValue(QStringLiteral("zh-Hant")),
                 AppLanguage::TraditionalChinese);
        QVERIFY(!appLanguageFromRawValue(QStringLiteral("ZH-HANT")));
        QVERIFY(!appLanguageFromRawValue(QStringLiteral("fr")));
    }

    // The first preferred tag with a supported language wins, whatever follows it: for fr-FR,
    // en-GB, zh-Hans-CN the French tag is passed over and en-GB gives "en". When no tag fits, or
    // the list is empty, the result is "zh-Hans". Tags without a language code, such as "" and
    // "*", are skipped and do not end the search.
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

    // The system's tags as this platform names them: the script a region implies is written out.
    void scriptsWrittenOut_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("locale");
        QTest::newRow("Taiwan") << "zh-TW"
                                << "zh-Hant-TW"
                                << "zh-Hant";
        // The underscore form is accepted too and comes out with hyphens.
        QTest::newRow("Hong Kong") << "zh_HK"
                                   << "zh-Hant-HK"
                                   << "zh-Hant";
        QTest::newRow("mainland") << "zh-CN"
                                  << "zh-Hans-CN"
                                  << "zh-Hans";
        // Without a region to imply a script, Chinese is taken as Simplified.
        QTest::newRow("Chinese alone") << "zh"
                                       << "zh-Hans"
                                       << "zh-Hans";
        QTest::newRow("script already named") << "zh-Hant-TW"
                                              << "zh-Hant-TW"
                                              << "zh-Hant";
        QTest::newRow("English") << "en-US"
                                 << "en-Latn-US"
                                 << "en";
        // What is not a language passes through unchanged and then resolves to the fallback, as
        // the empty tag does.
        QTest::newRow("not a language") << "*"
                                        << "*"
                                        << "zh-Hans";
        QTest::newRow("empty") << ""
                               << ""
                               << "zh-Hans";
    }
    void scriptsWrittenOut()
    {
        QFETCH(QString, tag);
        QFETCH(QString, written);
        QFETCH(QString, locale);
        QCOMPARE(withScripts({tag}), QStringList {written});
        // The two steps run in sequence here, so a tag form that withScripts writes must also be
        // one that the resolution understands.
        QCOMPARE(resolvedLocaleIdentifier(AppLanguage::System, withScripts({tag})), locale);
    }

    // Follows one settings file from empty, through an unreadable value, to a stored choice. The
    // preferred list is English throughout, so an English result means that nothing usable was
    // stored.
    void storedSetting()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        const QStringList english {QStringLiteral("en-US")};
        QCOMPARE(currentAppLocale(settings, english).language(), QLocale::English);
        // A value in the wrong case counts as no choice: the system's list decides again, as with
        // an empty file.
        settings.setValue(QLatin1String(appLanguageSettingsKey), QStringLiteral("ZH-HANT"));
        QCOMPARE(currentAppLocale(settings, english).language(), QLocale::English);
        storeAppLanguage(settings, AppLanguage::TraditionalChinese);
        // The key is spelled out here instead of using the constant, so a changed key fails the
        // test; choices saved under the old one would no longer be found.
        QCOMPARE(settings.value(QLatin1String("kelvra.appLanguage")).toString(),
                 QStringLiteral("zh-Hant"));
        // The stored choice now wins over the English list.
        const QLocale chosen = currentAppLocale(settings, english);
        QCOMPARE(chosen.script(), QLocale::TraditionalHanScript);
    }

    // Keys are the Simplified Chinese texts themselves, which is why zh-Hans gives back the key.
    // The locale is passed in each call, so the stored language plays no part.
    void lookup()
    {
        QCOMPARE(Localizer::text(QStringLiteral("任务"), QLocale(QStringLiteral("en"))),
                 QStringLiteral("Tasks"));
        QCOMPARE(Localizer::text(QStringLiteral("项目"), QLocale(QStringLiteral("zh-Hant"))),
                 QStringLiteral("專案"));
        QCOMPARE(Localizer::text(QStringLiteral("任务"), QLocale(QStringLiteral("zh-Hans"))),
                 QStringLiteral("任务"));
        // A use of a key with an entry of its own reads it; any other use, the key's entry.
        QCOMPARE(Localizer::text(QStringLiteral("任务"), "title of a task",
                                 QLocale(QStringLiteral("en"))),
                 QStringLiteral("Task"));
        QCOMPARE(
            Localizer::text(QStringLiteral("任务"), "no such use", QLocale(QStringLiteral("en"))),
            QStringLiteral("Tasks"));
        // A missing entry or a locale without a bundle shows the key.
        QCOMPARE(Localizer::text(QStringLiteral("没有这条"), QLocale(QStringLiteral("en"))),
                 QStringLiteral("没有这条"));
        QCOMPARE(Localizer::text(QStringLiteral("任务"), QLocale(QStringLiteral("fr"))),
                 QStringLiteral("任务"));
    }

    // A translation that loses or adds a placeholder drops or garbles the numbers filled in.
    void placeholdersSurviveTranslation_data()
    {
        // Builds one row per translation, or per plural form, of both bundles, then two rows per
        // pending entry. A file that cannot be opened or parsed fails here.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("translation");
        const QDir translations(QStringLiteral(KELVRA_TRANSLATIONS_DIR));
        for (const QString &name :
             {QStringLiteral("kelvra_zh_Hant.ts"), QStringLiteral("kelvra_en.ts")}) {
            QFile file(translations.filePath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            QXmlStreamReader xml(&file);
            QString source;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("source")) {
                    // Kept until the translation element that follows it in the same message.
                    source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    // A key with a count has one translation per plural form.
                    QString translation;
                    // The element is walked by hand because it may hold numerusform children, at
                    // which readElementText would report an error. The loop stops at the closing
                    // translation tag.
                    QStringList forms;
                    while (!xml.atEnd()) {
                        xml.readNext();
                        if (xml.isEndElement() && xml.name() == QLatin1String("translation"))
                            break;
                        // Between plural forms this also gathers the indentation; that text is
                        // dropped below, since it is used only when there are no forms.
                        if (xml.isCharacters())
                            translation += xml.text();
                        else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                            forms << xml.readElementText();
                    }
                    // An entry not translated yet has no text and gets no row.
                    if (forms.isEmpty() && !translation.isEmpty())
                        QTest::addRow("%s: %s", qPrintable(name), qPrintable(source))
                            << source << translation;
                    // Empty plural forms do get a row: against a key with %lld, an empty form
                    // fails for the missing placeholder. The form's index in the row name tells
                    // which one it was.
                    for (qsizetype form = 0; form < forms.size(); ++form)
                        QTest::addRow("%s: %s [%lld]", qPrintable(name), qPrintable(source),
                                      qint64(form))
                            << source << forms.at(form);
                }
            }
            // atEnd() is also true after a parse error, so without this check a broken file would
            // pass with the rows read before the break.
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        }
        // Entries waiting to be merged into the bundles.
        const QDir pending(translations.filePath(QStringLiteral("pending")));
        // Without a pending directory the list is empty and no rows are added.
        for (const QString &name : pending.entryList({QStringLiteral("*.tsv")}, QDir::Files)) {
            QFile file(pending.filePath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(name));
            int number = 0;
            while (!file.atEnd()) {
                // Counted before blank lines are skipped, so the number in a row's name is the
                // line's number in the file.
                ++number;
                // readLine keeps the line end, which Text mode has reduced to a single character.
                const QString line = QString::fromUtf8(file.readLine()).chopped(1);
                if (line.trimmed().isEmpty())
                    continue;
                const QStringList columns = line.split(QLatin1Char('\t'));
                // The key and its two translations; a stray or missing tab would shift the texts,
                // so the count must be exact.
                QVERIFY2(columns.size() == 3,
                         qPrintable(QStringLiteral("%1:%2").arg(name).arg(number)));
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
        // Matches numbered places such as %1 as well as %@, %lld, %ld, %d and %n. A percent sign
        // followed by anything else is plain text and is not compared.
        static const QRegularExpression placeholder(QStringLiteral("%(\\d+|@|lld|ld|d|n)"));
        const auto placeholders = [](const QString &text) {
            QStringList found;
            for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
                found << match.captured(0);
            // Sorted because a translation may put its placeholders in another order: "%@ %lld"
            // and "%lld %@" agree. Repeats are kept, so using one twice where the key has it once
            // fails.
            found.sort();
            return found;
        };
        QCOMPARE(placeholders(translation), placeholders(key));
    }

    // A count picks the bundle's plural form; without a bundle the key shows with its count.
    void countTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        const QString cycles = QStringLiteral("已完成 %lld 个周期");
        QTest::newRow("en, 1") << cycles << "en" << qint64(1) << "1 cycle done";
        QTest::newRow("en, 2") << cycles << "en" << qint64(2) << "2 cycles done";
        // English uses the plural form for zero.
        QTest::newRow("en, 0") << cycles << "en" << qint64(0) << "0 cycles done";
        // 5000000000 does not fit in 32 bits; a count narrowed on the way would show as 705032704.
        QTest::newRow("en, past int")
            << cycles << "en" << qint64(5000000000) << "5000000000 cycles done";
        // Chinese has one form for every count, so 1 reads like any other number.
        QTest::newRow("zh-Hant, 1") << cycles << "zh-Hant" << qint64(1) << "已完成 1 個週期";
        QTest::newRow("zh-Hans, 2") << cycles << "zh-Hans" << qint64(2) << "已完成 2 个周期";
        QTest::newRow("fr, 1") << cycles << "fr" << qint64(1) << "已完成 1 个周期";
        const QString days = QStringLiteral("%lld 天");
        QTest::newRow("days, en 1") << days << "en" << qint64(1) << "1 day";
        QTest::newRow("days, en 42") << days << "en" << qint64(42) << "42 days";
        QTest::newRow("days, zh-Hans 1") << days << "zh-Hans" << qint64(1) << "1 天";
        QTest::newRow("members, en 1")
            << QStringLiteral("%lld位成员") << "en" << qint64(1) << "1 member";
        // The form replaces the whole sentence, not just the noun: "these" appears for 3 and is
        // absent for 1.
        QTest::newRow("records, en 1")
            << QStringLiteral("删除这 %lld 条记录？") << "en" << qint64(1) << "Delete 1 record?";
        QTest::newRow("records, en 3") << QStringLiteral("删除这 %lld 条记录？") << "en"
                                       << qint64(3) << "Delete these 3 records?";
    }
    void countTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, locale);
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        QCOMPARE(Localizer::countText(key, count, QLocale(locale)), expected);
    }

    // The unit of a count shown apart from its figure: the count's form, without the count.
    void countUnits_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("expected");
        // The space between figure and unit belongs to neither part: "%lld 条" gives "条", with no
        // leading space, even where no bundle exists.
        const QString items = QStringLiteral("%lld 条");
        QTest::newRow("en, 1") << items << "en" << qint64(1) << "item";
        QTest::newRow("en, 36") << items << "en" << qint64(36) << "items";
        QTest::newRow("zh-Hant, 1") << items << "zh-Hant" << qint64(1) << "條";
        QTest::newRow("zh-Hans, 1") << items << "zh-Hans" << qint64(1) << "条";
        QTest::newRow("no bundle") << items << "fr" << qint64(1) << "条";
        const QString accounts = QStringLiteral("%lld 个账号");
        QTest::newRow("accounts, en 1") << accounts << "en" << qint64(1) << "account";
        QTest::newRow("accounts, en 8") << accounts << "en" << qint64(8) << "accounts";
        QTest::newRow("accounts, zh-Hant 8") << accounts << "zh-Hant" << qint64(8) << "個帳號";
        QTest::newRow("months, en 1") << QStringLiteral("%lld 月") << "en" << qint64(1) << "month";
        QTest::newRow("days, zh-Hans 3")
            << QStringLiteral("%lld 天") << "zh-Hans" << qint64(3) << "天";
    }
    void countUnits()
    {
        QFETCH(QString, key);
        QFETCH(QString, locale);
        QFETCH(qint64, count);
        QFETCH(QString, expected);
        QCOMPARE(Localizer::countUnit(key, count, QLocale(locale)), expected);
    }

    // A counted key with more placeholders than the count keeps them for the caller to fill.
    void pluralFormsKeepTheirPlaceholders()
    {
        // Here the count chooses the form but is not filled in: 1 gives "%@, %lld to-do" with both
        // placeholders intact. In zh-Hans the key itself is the form.
        const QString key = QStringLiteral("%@，%lld个待办");
        QCOMPARE(Localizer::pluralForm(key, 1, QLocale(QStringLiteral("en"))),
                 QStringLiteral("%@, %lld to-do"));
        QCOMPARE(Localizer::pluralForm(key, 2, QLocale(QStringLiteral("en"))),
                 QStringLiteral("%@, %lld to-dos"));
        QCOMPARE(Localizer::pluralForm(key, 2, QLocale(QStringLiteral("zh-Hans"))), key);
    }

    // The language is read once and again only when it is stored anew: the next lookup follows.
    void storedLanguageChangeIsSeen()
    {
        QTemporaryDir dir;
        // Has to come before the settings object is made, since a new path does not affect
        // existing QSettings objects.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings settings;
        storeAppLanguage(settings, AppLanguage::English);
        // Called without a locale, so the text depends on the stored language. No sync or event
        // loop turn stands between storing and looking up: the change must be seen at once.
        QCOMPARE(Localizer::text(QStringLiteral("任务")), QStringLiteral("Tasks"));
        QCOMPARE(currentAppLocale().language(), QLocale::English);
        QCOMPARE(currentStoredAppLanguage(), AppLanguage::English);
        storeAppLanguage(settings, AppLanguage::TraditionalChinese);
        QCOMPARE(Localizer::text(QStringLiteral("项目")), QStringLiteral("專案"));
        QCOMPARE(currentStoredAppLanguage(), AppLanguage::TraditionalChinese);
        // Only the stored choice is compared here, because the texts would follow the languages of
        // the machine running the test.
        storeAppLanguage(settings, AppLanguage::System);
        QCOMPARE(currentStoredAppLanguage(), AppLanguage::System);
        // This is the last value stored under the first organization, and the checks at the end of
        // the test rely on it.
        storeAppLanguage(settings, AppLanguage::SimplifiedChinese);
        QCOMPARE(Localizer::text(QStringLiteral("任务")), QStringLiteral("任务"));
        QCOMPARE(currentStoredAppLanguage(), AppLanguage::SimplifiedChinese);
        // Another program's settings are another store: its language is read on its own.
        QCoreApplication::setOrganizationName(QStringLiteral("kelvra-other"));
        // Made after the name change, so it opens the other organization's store.
        QSettings other;
        storeAppLanguage(other, AppLanguage::English);
        QCOMPARE(Localizer::text(QStringLiteral("任务")), QStringLiteral("Tasks"));
        QCOMPARE(currentStoredAppLanguage(), AppLanguage::English);
        // Back to the empty name, and with it to the first store. Its Simplified Chinese must
        // return although English was stored last, so what is remembered has to be tied to the
        // store it came from.
        QCoreApplication::setOrganizationName(QString());
        QCOMPARE(Localizer::text(QStringLiteral("任务")), QStringLiteral("任务"));
        QCOMPARE(currentStoredAppLanguage(), AppLanguage::SimplifiedChinese);
    }
};

// The tests need an application object for its names and settings, but no GUI.
QTEST_GUILESS_MAIN(tst_Localizer)
#include "tst_Localizer.moc"
