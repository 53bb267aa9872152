/*
 * Checks that the feedback view looks a message up in the language stored in QSettings when
 * setMessage is called, while message() keeps the text as it was given. The table test stores a
 * language first and builds the view after it; the second test changes the stored language between
 * two setMessage calls on one view.
 */
#include "AppLanguage.h"
#include "KelvraFeedback.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The inline message view: a key shows in the interface language, any other text unchanged.
class tst_KelvraFeedback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    }

    void shownText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("key, English") << "en" << QStringLiteral("请先登录")
                                      << QStringLiteral("Please sign in first.");
        QTest::newRow("key, Traditional")
            << "zh-Hant" << QStringLiteral("请先登录") << QStringLiteral("請先登入");
        QTest::newRow("key, Simplified")
            << "zh-Hans" << QStringLiteral("请先登录") << QStringLiteral("请先登录");
        QTest::newRow("service text without an entry")
            << "en" << QStringLiteral("该手机号已绑定其他账号")
            << QStringLiteral("该手机号已绑定其他账号");
        QTest::newRow("markup stays text") << "en" << QStringLiteral("<b>x</b>")
                                           << QStringLiteral("<b>x</b>");
        // A null QString compares equal to an empty one, so this row accepts either.
        QTest::newRow("empty") << "en" << QString() << QString();
    }

    void shownText()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QSettings settings;
        // The result is dereferenced unchecked, so each language cell of the table has to be a raw
        // value the function knows.
        storeAppLanguage(settings, *appLanguageFromRawValue(language));
        KelvraFeedback feedback;
        feedback.setMessage(message);
        QCOMPARE(feedback.message(), message);
        QCOMPARE(feedback.text(), shown);
        // text() returns the tags of <b>x</b> in any format; this check is what makes them show as
        // characters and not as a bold x.
        QCOMPARE(feedback.textFormat(), Qt::PlainText);
    }

    // Set again after the language changed, the same message follows the new language.
    void followsALanguageChange()
    {
        QSettings settings;
        storeAppLanguage(settings, AppLanguage::SimplifiedChinese);
        KelvraFeedback feedback;
        feedback.setMessage(QStringLiteral("请先登录"));
        QCOMPARE(feedback.text(), QStringLiteral("请先登录"));
        storeAppLanguage(settings, AppLanguage::English);
        // The key has to be set again: the test expects nothing of the view from the settings
        // write alone.
        feedback.setMessage(QStringLiteral("请先登录"));
        QCOMPARE(feedback.text(), QStringLiteral("Please sign in first."));
    }

private:
    QTemporaryDir m_settingsDir;
};

QTEST_MAIN(tst_KelvraFeedback)
#include "tst_KelvraFeedback.moc"
