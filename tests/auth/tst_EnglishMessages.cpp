#include "AppLanguage.h"
#include "AuthEntry.h"
#include "AuthOverlayPanel.h"
#include "AuthTextRow.h"
#include "EmailFormView.h"
#include "KelvraAPI.h"
#include "KelvraFeedback.h"
#include "Localizer.h"
#include "MacRegistrationConsentSheet.h"
#include "Motion.h"
#include "PhoneAuthForm.h"
#include "PhoneAuthFormView.h"
#include "RefusingPort.h"
#include "RegistrationConsent.h"
#include "RegistrationConsentPresenter.h"
#include "SignInFixture.h"
#include "SignInOperations.h"

#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The ways a failure comes about, each driven over HTTP to the local service.
enum class Failure {
    Status, // an error status with an empty body
    TimeOut, // the answer comes after the request's time-out
    Offline, // nothing listens at the service's address
    Conflict, // 409: the number is another account's
    LocalCheck, // refused by the store before anything is sent
};

const QString linEmail = QStringLiteral("lin@xinghe-studio.example");
const QString linPassword = QStringLiteral("local-pass-lin");
const QString zhouPhone = QStringLiteral("13800000002");
const QString smsCode = QStringLiteral("246810");

bool showsHan(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("[\\x{3400}-\\x{9fff}]"));
    return han.match(text).hasMatch();
}

QString english(const QString &key)
{
    return Localizer::text(key, QLocale(QStringLiteral("en")));
}

} // namespace

Q_DECLARE_METATYPE(Failure)

// The interface in English: each kind of failure reaches a view through the store, and no
// Simplified Chinese key shows where the English bundle has an entry for it.
class tst_EnglishMessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Motion::overrideReduceMotion(true);
        // This run's settings, so that no other suite sees the language.
        QVERIFY(m_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    }

    void init()
    {
        m_kept.clear();
        m_fixture = std::make_unique<SignInFixture>();
        // After the fixture, which names the settings of the suites.
        QSettings settings;
        storeAppLanguage(settings, AppLanguage::English);
        QCOMPARE(currentAppLocale().language(), QLocale::English);
    }

    void cleanup()
    {
        KelvraAPI::setTimeoutScale(1.0);
        m_fixture.reset();
    }

    void failuresShowInEnglish_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("translated");
        QTest::newRow("status mapping")
            << Failure::Status << QStringLiteral("请求失败，请稍后重试") << true;
        // The sign-in is a write: its time-out says the outcome is unconfirmed.
        QTest::newRow("time-out") << Failure::TimeOut
                                  << QStringLiteral("请求超时，操作结果尚未确认，请刷新核对")
                                  << true;
        QTest::newRow("offline") << Failure::Offline
                                 << QStringLiteral("暂时无法连接服务器，请检查网络后重试") << true;
        // The service's own words, which have no entry: shown as they came.
        QTest::newRow("conflict") << Failure::Conflict << QStringLiteral("该手机号已绑定其他账号")
                                  << false;
        QTest::newRow("local check") << Failure::LocalCheck << QStringLiteral("请先登录") << true;
    }

    void failuresShowInEnglish()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, key);
        QFETCH(bool, translated);

        QString shown;
        switch (failure) {
        case Failure::Status:
            service().addFault({.path = QStringLiteral("/app/auth/login"), .status = 500});
            shown = emailFormMessage(store(), [&](SessionStore &s) {
                return s.signIn().loginWithPassword(linEmail, linPassword);
            });
            break;
        case Failure::TimeOut:
            KelvraAPI::setTimeoutScale(0.02);
            service().addFault({.path = QStringLiteral("/app/auth/login"),
                                .kind = LocalFault::Kind::Delay,
                                .delayMs = 3000});
            shown = emailFormMessage(store(), [&](SessionStore &s) {
                return s.signIn().loginWithPassword(linEmail, linPassword);
            });
            break;
        case Failure::Offline: {
            const RefusingPort refusing;
            QVERIFY(refusing.isValid());
            SessionStoreEnvironment environment;
            environment.baseURL = refusing.url(QStringLiteral("/"));
            environment.clock = &m_fixture->clock;
            environment.tokenVault = &m_fixture->vault;
            environment.hasActiveWindow = [] { return false; };
            SessionStore offline(environment, SessionSource::Guest);
            shown = emailFormMessage(offline, [&](SessionStore &s) {
                return s.signIn().loginWithPassword(linEmail, linPassword);
            });
            break;
        }
        case Failure::Conflict:
            shown = bindingNote(zhouPhone);
            break;
        case Failure::LocalCheck:
            // No session: the store refuses before it sends anything.
            shown = emailFormMessage(store(), [&](SessionStore &s) {
                return s.signIn().createOrganization(QStringLiteral("星河"), QStringLiteral("林晓"),
                                                     QString());
            });
            QVERIFY(service().requests().isEmpty());
            break;
        }

        // The store and the form keep the key; only the view made it text.
        QCOMPARE(m_kept, key);
        QCOMPARE(shown, english(key));
        QCOMPARE(english(key) != key, translated);
        if (translated)
            QVERIFY2(!showsHan(shown), qPrintable(shown));
    }

    // The store's consent check: confirming without the box is refused in English.
    void consentRefusalInEnglish()
    {
        const QString key = QStringLiteral("请先勾选同意用户协议和隐私政策");
        RegistrationConsent &consent = store().registrationConsent();
        MacRegistrationConsentSheet sheet(&consent, store().legalPages());
        sheet.show();
        auto waiting = consent.request(QStringLiteral("new.member@example.com"));
        QVERIFY(consent.target());
        consent.confirm();
        auto *message = sheet.findChild<KelvraFeedback *>(QStringLiteral("consentMessage"));
        QVERIFY(message);
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(consent.message(), key);
        QCOMPARE(message->text(), english(key));
        QVERIFY2(!showsHan(message->text()), qPrintable(message->text()));
        consent.finish(false);
        QCOMPARE(awaitOutcome(std::move(waiting)).value, std::optional<bool>(false));
    }

    // Every field title of the sign-in forms fits its 64-point frame in English, on one line or
    // wrapped between its words: a word longer than the frame would be cut ("Organizatio").
    void fieldTitlesFitTheirFrameInEnglish_data()
    {
        QTest::addColumn<QString>("key");
        for (const char *key : {"验证码", "组织码", "组织名", "姓名", "邮箱", "密码", "重复",
                                "新邮箱", "新手机号", "手机号", "原手机号", "原邮箱"})
            QTest::newRow(key) << QString::fromUtf8(key);
    }
    void fieldTitlesFitTheirFrameInEnglish()
    {
        QFETCH(QString, key);
        AuthTextRow row(key, key, AuthField::PersonName, {});
        row.resize(360, row.sizeHint().height());
        row.show();
        auto *title = row.findChild<QLabel *>();
        QVERIFY(title);
        QCOMPARE(title->text(), english(key));
        QVERIFY2(title->minimumSizeHint().width() <= title->width(),
                 qPrintable(QStringLiteral("\"%1\" needs %2 in %3")
                                .arg(title->text())
                                .arg(title->minimumSizeHint().width())
                                .arg(title->width())));
    }

    // In English the consent's explanation takes four lines and its statement two: the panel
    // grows to hold them, and neither is cut at the sheet's edge.
    void consentSheetHoldsItsTextsInEnglish()
    {
        QWidget host;
        host.resize(1100, 760);
        RegistrationConsentPresenter presenter(&store().registrationConsent(), &host,
                                               store().legalPages());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto waiting = store().registrationConsent().request(QStringLiteral("phone:13900000099"));
        QTRY_VERIFY(host.findChild<MacRegistrationConsentSheet *>());
        auto *sheet = host.findChild<MacRegistrationConsentSheet *>();
        QTRY_VERIFY(sheet->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        QCheckBox *check = sheet->checkBox();
        QLabel *explanation = nullptr;
        for (auto *label : sheet->findChildren<QLabel *>()) {
            if (label->wordWrap() && label->text().startsWith(QStringLiteral("This account")))
                explanation = label;
        }
        QVERIFY(explanation);
        QWidget *content = check->parentWidget();
        for (QWidget *part : {static_cast<QWidget *>(explanation), static_cast<QWidget *>(check)}) {
            const QRect inContent(part->mapTo(content, QPoint()), part->size());
            QVERIFY2(content->rect().contains(inContent),
                     qPrintable(part->metaObject()->className()));
            QVERIFY2(part->height() >= part->heightForWidth(part->width()),
                     qPrintable(QStringLiteral("%1: %2 high, needs %3")
                                    .arg(part->metaObject()->className())
                                    .arg(part->height())
                                    .arg(part->heightForWidth(part->width()))));
        }
        // The statement wraps rather than widening the sheet.
        QVERIFY(check->heightForWidth(check->width()) > check->fontMetrics().height());
        QVERIFY(sheet->width() <= 440);
        store().registrationConsent().finish(false);
        QCOMPARE(awaitOutcome(std::move(waiting)).value, std::optional<bool>(false));
    }

    // The form's rules read the key, whatever the language: a refused password shakes its row
    // instead of showing a text.
    void refusedPasswordShakesInEnglish()
    {
        PhoneAuthForm::Inputs inputs;
        inputs.passwordAuth = true;
        PhoneAuthFormView view(new PhoneAuthForm(&store(), inputs));
        view.show();
        PhoneAuthForm &form = *view.model();
        form.setPhone(QStringLiteral("13800000001"));
        QVERIFY(awaitOutcome(form.submitPassword(QStringLiteral("13800000001"))).succeeded);
        QCOMPARE(form.passwordStep(), QStringLiteral("login"));
        form.setLoginPassword(QStringLiteral("wrong-pass"));
        form.submit();
        QTRY_COMPARE(form.shaken(), AuthFieldSet {AuthField::Password});
        QTRY_VERIFY(!form.isBusy());
        QVERIFY(form.note().isEmpty());
        QVERIFY(view.noteLabel()->isHidden());
    }

    // A field title longer than its 64-point frame takes a second line in English, as the
    // e-mail change's does, instead of being cut mid-word ("Current nu").
    void oldNumberTitleShowsWholeInEnglish()
    {
        if (!signInWithToken(store(), service(), linToken))
            QFAIL("the sign-in did not load its tasks");
        PhoneAuthForm::Inputs inputs;
        inputs.changing = true;
        PhoneAuthFormView view(new PhoneAuthForm(&store(), inputs));
        view.resize(420, view.sizeHint().height());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *title = view.findChild<QLabel *>(QStringLiteral("oldPhoneTitle"));
        QVERIFY(title);
        QVERIFY(title->isVisible());
        QCOMPARE(title->text(), english(QStringLiteral("原手机号")));
        QVERIFY2(QFontMetrics(title->font()).horizontalAdvance(title->text()) > title->width(),
                 "the title fits one line: nothing to show");
        // What the label needs to show its whole text, in its own frame.
        const int needsWidth = title->minimumSizeHint().width();
        const int needsHeight = title->heightForWidth(title->width());
        QVERIFY2(needsWidth <= title->width() && needsHeight > 0 && needsHeight <= title->height(),
                 qPrintable(QStringLiteral("needs %1 x %2 in %3 x %4")
                                .arg(needsWidth)
                                .arg(needsHeight)
                                .arg(title->width())
                                .arg(title->height())));
    }

private:
    SessionStore &store() { return *m_fixture->store; }
    LocalService &service() { return m_fixture->service; }

    // Runs a store step with the e-mail form on screen and answers the message it shows.
    template<typename Step> QString emailFormMessage(SessionStore &target, Step step)
    {
        AuthEntry entry(&target);
        EmailFormView form(&entry);
        form.show();
        awaitOutcome(step(target));
        if (!target.errorMessage())
            return QStringLiteral("<no message>");
        m_kept = *target.errorMessage();
        if (!form.messageLabel()->isVisibleTo(&form))
            return QStringLiteral("<message hidden>");
        return form.messageLabel()->text();
    }

    // Binds `phone` to the signed-in account through the phone form; answers its note.
    QString bindingNote(const QString &phone)
    {
        if (!signInWithToken(store(), service(), linToken))
            qWarning("the sign-in did not load its tasks");
        PhoneAuthForm::Inputs inputs;
        inputs.binding = true;
        PhoneAuthFormView view(new PhoneAuthForm(&store(), inputs));
        view.show();
        PhoneAuthForm &form = *view.model();
        form.setPhone(phone);
        form.setCode(smsCode);
        form.submit();
        if (!QTest::qWaitFor([&] { return !form.note().isEmpty() && !form.isBusy(); }, 10000))
            return QStringLiteral("<no note>");
        if (m_fixture->requestsTo(QStringLiteral("/app/auth/phone/bind")).isEmpty())
            return QStringLiteral("<nothing sent>");
        m_kept = form.note();
        return view.noteLabel()->text();
    }

    QTemporaryDir m_settingsDir;
    QString m_kept; // the message as the store or the form holds it
    std::unique_ptr<SignInFixture> m_fixture;
};

QTEST_MAIN(tst_EnglishMessages)
#include "tst_EnglishMessages.moc"
