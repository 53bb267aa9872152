#include "ProfileRules.h"

#include <QtTest>

Q_DECLARE_METATYPE(ProfileRules::Rights)

class tst_ProfileRules : public QObject
{
    Q_OBJECT

private slots:
    void entriesByRightAndLedger_data()
    {
        QTest::addColumn<ProfileRules::Rights>("rights");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("super admin, own ledger")
            << ProfileRules::Rights {true, true, true, true, true}
            << QStringList {"组织管理", "客户管理", "发布中心", "归档"};
        QTest::newRow("super admin, shared ledger")
            << ProfileRules::Rights {true, true, true, true, false}
            << QStringList {"组织管理", "客户管理", "发布中心"};
        QTest::newRow("no rights") << ProfileRules::Rights {} << QStringList {};
        QTest::newRow("customers only")
            << ProfileRules::Rights {false, true, false, false, true} << QStringList {"客户管理"};
    }
    void entriesByRightAndLedger()
    {
        QFETCH(ProfileRules::Rights, rights);
        QFETCH(QStringList, titles);
        QStringList got;
        for (const ProfileEntry &entry : ProfileRules::entries(rights))
            got << entry.title;
        QCOMPARE(got, titles);
    }

    void texts()
    {
        QCOMPARE(ProfileRules::accountIdText(QString()), QStringLiteral("读取中"));
        QCOMPARE(ProfileRules::accountIdText(QStringLiteral("acc-lin")),
                 QStringLiteral("ID:acc-lin"));
        QCOMPARE(ProfileRules::editorSubtitle(true),
                 QStringLiteral("头像、昵称、邮箱、手机号和公司名"));
        QCOMPARE(ProfileRules::editorSubtitle(false), QStringLiteral("头像、昵称、邮箱和手机号"));
        QCOMPARE(ProfileRules::languageLabel(AppLanguage::TraditionalChinese),
                 QStringLiteral("繁體中文"));
        QCOMPARE(ProfileRules::languageLabel(AppLanguage::English), QStringLiteral("English"));
        QCOMPARE(ProfileRules::languageForLabel(QStringLiteral("English")), AppLanguage::English);
        QVERIFY(!ProfileRules::languageForLabel(QStringLiteral("Deutsch")));
        QCOMPARE(ProfileRules::languageOptions().size(), 4);
    }
};

QTEST_MAIN(tst_ProfileRules)
#include "tst_ProfileRules.moc"
