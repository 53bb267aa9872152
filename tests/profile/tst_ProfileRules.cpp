/*
 * Tests the profile page's rules through plain calls: which entries the rights allow, how account
 * fields and the version line are worded, how the fault report limits its fields, and when a
 * deletion plan may be sent. Each _data method fills a table that the method of the same name
 * reads back row by row, so column names and types must agree in both. The version test writes the
 * app language to the settings and puts Simplified Chinese back afterwards. The deletion test is
 * one sequence on a single draft, where each check builds on the choices made before it.
 */
#include "AccountDeletionDraft.h"
#include "AppLanguage.h"
#include "FaultReportModel.h"
#include "ProfilePageModel.h"
#include "ProfileRules.h"

#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

// Lets a Rights value be a column type, as addColumn and QFETCH store cells through the meta-type
// system.
Q_DECLARE_METATYPE(ProfileRules::Rights)

class tst_ProfileRules : public QObject
{
    Q_OBJECT

private slots:
    // The first two rows differ in the last flag alone, and 归档 goes with it. In the customers-only
    // row that flag is set and 归档 still stays away, so owning the ledger is not enough by itself.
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
    // The titles are compared as a list, so a wrong order or an extra entry fails as well as a
    // lost one.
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
        // An empty ID reads as still loading instead of leaving a bare prefix.
        QCOMPARE(ProfileRules::accountIdText(QString()), QStringLiteral("读取中"));
        QCOMPARE(ProfileRules::accountIdText(QStringLiteral("acc-lin")),
                 QStringLiteral("ID:acc-lin"));
        QCOMPARE(ProfileRules::editorSubtitle(true),
                 QStringLiteral("头像、昵称、邮箱、手机号和公司名"));
        QCOMPARE(ProfileRules::editorSubtitle(false), QStringLiteral("头像、昵称、邮箱和手机号"));
        QCOMPARE(ProfileRules::languageLabel(AppLanguage::TraditionalChinese),
                 QStringLiteral("繁體中文"));
        QCOMPARE(ProfileRules::languageLabel(AppLanguage::English), QStringLiteral("English"));
        // The label is turned back into a language as an optional result: an unknown label gives
        // nothing, not a default language.
        QCOMPARE(ProfileRules::languageForLabel(QStringLiteral("English")), AppLanguage::English);
        QVERIFY(!ProfileRules::languageForLabel(QStringLiteral("Deutsch")));
        // Adding or dropping a language changes this count.
        QCOMPARE(ProfileRules::languageOptions().size(), 4);
    }

    void accountRowValues_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("shownEmail");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("shownPhone");
        // The mask keeps the first three characters and the last four around four asterisks:
        // 13800138000 gives 138 and 8000.
        QTest::newRow("eleven digits") << "lin@xinghe.example"
                                       << "lin@xinghe.example"
                                       << "13800138000"
                                       << "138****8000";
        // The e-mail is trimmed before it is tested for being empty, so blanks and line breaks
        // alone also read 无.
        QTest::newRow("blank e-mail, no phone") << " \n\t "
                                                << "无"
                                                << ""
                                                << "无";
        // The mask has no minimum length. For 12345 the first three are 123 and the last four
        // 2345, so the 2 and the 3 appear on both sides.
        QTest::newRow("padded e-mail, short number") << "  a@b.c\n"
                                                     << "a@b.c"
                                                     << "12345"
                                                     << "123****2345";
        // The number is shown as stored, untrimmed.
        QTest::newRow("number with a blank") << ""
                                             << "无"
                                             << " 1380013800 "
                                             << " 13****800 ";
    }
    void accountRowValues()
    {
        QFETCH(QString, email);
        QFETCH(QString, shownEmail);
        QFETCH(QString, phone);
        QFETCH(QString, shownPhone);
        QCOMPARE(ProfileRules::displayedEmail(email), shownEmail);
        QCOMPARE(ProfileRules::maskedPhone(phone), shownPhone);
    }

    // An empty or blank version falls back to 0.1, and any other is trimmed before it follows the
    // 版本 prefix.
    void versionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << "" << false << "版本 0.1";
        QTest::newRow("blanks") << "  \n" << false << "版本 0.1";
        QTest::newRow("padded") << " 2.3.1\n" << false << "版本 2.3.1";
        // The version line is never looked up in the language bundle.
        QTest::newRow("English interface") << "2.3.1" << true << "版本 2.3.1";
    }
    void versionText()
    {
        QFETCH(QString, version);
        QFETCH(bool, english);
        QFETCH(QString, text);
        // Switches the whole process to the test locations of QStandardPaths; it is not switched
        // back here.
        QStandardPaths::setTestModeEnabled(true);
        QSettings settings;
        storeAppLanguage(settings, english ? AppLanguage::English : AppLanguage::SimplifiedChinese);
        // Runs on the early return of a failed QCOMPARE too, so a row that stored English does not
        // leave it to the next one. Being declared after settings, the guard fires while settings
        // still exists.
        const auto restore
            = qScopeGuard([&] { storeAppLanguage(settings, AppLanguage::SimplifiedChinese); });
        QCOMPARE(ProfilePageModel::versionText(version), text);
    }

    // Caps count user-perceived characters: a flag or an accented letter is one.
    void faultReportCaps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("kept");
        // One flag is two code points and four UTF-16 units; the accented letter below is two
        // units. Cutting four flags to three must therefore keep 12 units, where a cut by QString
        // length would stop inside the first flag.
        const QString flag = QStringLiteral("\U0001F1E8\U0001F1F3");
        const QString accented = QStringLiteral("e\u0301");
        QTest::newRow("under") << "abc" << 5 << "abc";
        QTest::newRow("exact") << "abcde" << 5 << "abcde";
        QTest::newRow("over") << "abcdefg" << 5 << "abcde";
        QTest::newRow("flags") << flag.repeated(4) << 3 << flag.repeated(3);
        QTest::newRow("combining") << accented.repeated(3) << 2 << accented.repeated(2);
        QTest::newRow("empty") << "" << 5 << "";
    }
    void faultReportCaps()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, kept);
        QCOMPARE(FaultReportModel::capped(text, limit), kept);
    }

    void faultReportFields()
    {
        // The form is built on a null pointer, as the checks here need nothing behind it. Without
        // an account the identifier line is the bare prefix, unlike accountIdText, which says 读取中.
        FaultReportModel form(nullptr);
        QCOMPARE(form.identifierLine(), QStringLiteral("ID:"));
        QVERIFY(!form.canSend());
        // A description of blanks counts as none, even with a contact filled in.
        form.setDescription(QStringLiteral(" \n "));
        form.setContact(QStringLiteral("lin"));
        QVERIFY(!form.canSend());
        // The setters cut over-long text instead of refusing it: 5000 characters become 4000, and
        // 250 in the contact become 200. With plain letters size() equals the number of perceived
        // characters.
        form.setDescription(QString(5000, QLatin1Char('x')));
        QCOMPARE(form.description().size(), 4000);
        form.setContact(QString(250, QLatin1Char('y')));
        QCOMPARE(form.contact().size(), 200);
        QVERIFY(form.canSend());
        // Upper-case standard form; each form its own.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(form.reportId())
                    .hasMatch());
        // The identifier belongs to the instance, so a second form made right away must already
        // differ.
        QVERIFY(FaultReportModel(nullptr).reportId() != form.reportId());
    }

    void deletionDraft()
    {
        // The three organisations cover the ways out: this one has a candidate but may not be
        // dissolved, the next may be dissolved but has no candidate, and the last has neither.
        AccountDeletionRequirement handOver {QStringLiteral("org-a"),
                                             QStringLiteral("A"),
                                             3,
                                             false,
                                             QStringLiteral("r1"),
                                             {{QStringLiteral("m1"), QStringLiteral("Zhou")}}};
        AccountDeletionRequirement dissolve {
            QStringLiteral("org-b"), QStringLiteral("B"), 1, true, QStringLiteral("r2"), {}};
        AccountDeletionRequirement stuck {
            QStringLiteral("org-c"), QStringLiteral("C"), 2, false, QStringLiteral("r3"), {}};

        // Nothing chosen in advance; an empty plan is valid at once.
        QVERIFY(AccountDeletionDraft().isValid());
        AccountDeletionDraft draft({handOver, dissolve});
        // The draft makes one choice per requirement, in the same order, and each takes over the
        // revision of its requirement while its action stays empty.
        QCOMPARE(draft.choices.size(), 2);
        QCOMPARE(draft.choices.at(1).revision(), QStringLiteral("r2"));
        QVERIFY(draft.choices.at(0).action().isEmpty());
        QVERIFY(!draft.isValid());

        // From here the plan is completed one condition at a time, so each failing isValid() has a
        // single new reason.
        draft.setChoice(QStringLiteral("org-a"), AccountDeletionChoice::handover, QString());
        QVERIFY(!draft.isValid()); // no successor yet
        draft.setChoice(QStringLiteral("org-a"), AccountDeletionChoice::handover,
                        QStringLiteral("nobody"));
        QVERIFY(!draft.isValid()); // not a candidate
        draft.setChoice(QStringLiteral("org-a"), AccountDeletionChoice::handover,
                        QStringLiteral("m1"));
        draft.setChoice(QStringLiteral("org-b"), AccountDeletionChoice::dissolve, QString());
        QVERIFY(draft.hasDissolveChoice());
        QVERIFY(!draft.isValid()); // the consent is missing
        // The consent has to be given after the last setChoice, because a change to the plan
        // withdraws it.
        draft.dissolutionAccepted = true;
        QVERIFY(draft.isValid());
        // Only the dissolution carries the consent.
        const QList<AccountDeletionChoice> sent = draft.submittedChoices();
        // The consent is written into the copies that are sent; the draft's own choices stay
        // without it, as the last check shows.
        QVERIFY(!sent.at(0).confirmDissolution());
        QVERIFY(sent.at(1).confirmDissolution());
        QVERIFY(!draft.choices.at(1).confirmDissolution());

        // An organisation outside the plan changes nothing, the consent included.
        draft.setChoice(QStringLiteral("org-x"), AccountDeletionChoice::dissolve, QString());
        QVERIFY(draft.dissolutionAccepted);
        // Any other change withdraws it, even choosing the same again.
        draft.setChoice(QStringLiteral("org-a"), AccountDeletionChoice::handover,
                        QStringLiteral("m1"));
        QVERIFY(!draft.dissolutionAccepted);
        // Both choices are still complete, so the withdrawn consent alone makes the plan invalid.
        QVERIFY(!draft.isValid());

        // A plan read again with a new revision refuses the old choices.
        draft.dissolutionAccepted = true;
        AccountDeletionRequirement newer = dissolve;
        newer.revision = QStringLiteral("r9");
        // The choices still carry r2 while the requirement now says r9. The consent was given
        // again just before, so the revision is what fails here.
        QVERIFY(!deletionChoicesAreValid({handOver, newer}, draft.submittedChoices()));

        // Neither candidates nor dissolution: never valid.
        AccountDeletionDraft stuckDraft({stuck});
        for (const QString &action :
             {AccountDeletionChoice::handover, AccountDeletionChoice::dissolve}) {
            // The consent is set after the choice in each round, as setChoice would clear it;
            // otherwise the plan could fail for want of consent and prove nothing about the
            // organisation.
            stuckDraft.setChoice(QStringLiteral("org-c"), action, QString());
            stuckDraft.dissolutionAccepted = true;
            QVERIFY(!stuckDraft.isValid());
        }
    }
};

// The test class with its Q_OBJECT lives in this .cpp, so the moc output has to be included after
// it.
QTEST_MAIN(tst_ProfileRules)
#include "tst_ProfileRules.moc"
