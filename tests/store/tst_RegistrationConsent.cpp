#include "AwaitOutcome.h"
#include "CancelSource.h"
#include "RegistrationConsent.h"

#include <QtTest>

namespace {

// A request left waiting while the test answers the sheet.
struct Waiting
{
    std::shared_ptr<std::optional<bool>> answer = std::make_shared<std::optional<bool>>();
};

QCoro::Task<> keepAnswer(QCoro::Task<bool> request, std::shared_ptr<std::optional<bool>> answer)
{
    *answer = co_await std::move(request);
}

Waiting startRequest(RegistrationConsent &consent, const QString &target, CancelToken cancel = {})
{
    Waiting waiting;
    keepAnswer(consent.request(target, cancel), waiting.answer);
    return waiting;
}

bool answered(const Waiting &waiting)
{
    return QTest::qWaitFor([&] { return waiting.answer->has_value(); }, 5000);
}

} // namespace

// The consent object through which registration waits for agreement.
class RegistrationConsentTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyTargetIsRefusedWithoutSheet()
    {
        RegistrationConsent consent;
        QCOMPARE(awaitOutcome(consent.request(QString())).value, std::optional<bool>(false));
        QVERIFY(!consent.target());
    }

    void confirmNeedsTheCheckMark()
    {
        RegistrationConsent consent;
        const Waiting waiting = startRequest(consent, "email:a@b.c");
        QCOMPARE(consent.target(), std::optional<QString>("email:a@b.c"));
        consent.confirm();
        QCOMPARE(consent.message(), QStringLiteral("请先勾选同意用户协议和隐私政策"));
        QVERIFY(consent.target());
        consent.setChecked(true);
        consent.confirm();
        QVERIFY(answered(waiting));
        QCOMPARE(*waiting.answer, std::optional<bool>(true));
        QCOMPARE(consent.acceptedTarget(), QStringLiteral("email:a@b.c"));
        QVERIFY(!consent.target());
        QVERIFY(!consent.checked());
        QVERIFY(consent.message().isEmpty());

        // The same target is granted at once until the consent is voided.
        QCOMPARE(awaitOutcome(consent.request("email:a@b.c")).value, std::optional<bool>(true));
        consent.invalidate();
        const Waiting again = startRequest(consent, "email:a@b.c");
        QVERIFY(consent.target());
        consent.finish(false);
        QVERIFY(answered(again));
        QCOMPARE(*again.answer, std::optional<bool>(false));
    }

    // A token change ends a waiting request; with none waiting it leaves the sheet alone.
    void finishWithoutARequestChangesNothing()
    {
        RegistrationConsent consent;
        consent.setChecked(true);
        QSignalSpy changes(&consent, &RegistrationConsent::changed);
        consent.finish(false);
        QVERIFY(consent.checked());
        QCOMPARE(changes.size(), 0);
    }

    void secondRequestWhileOneWaits()
    {
        RegistrationConsent consent;
        const Waiting first = startRequest(consent, "phone:1");
        QCOMPARE(awaitOutcome(consent.request("phone:2")).value, std::optional<bool>(false));
        QCOMPARE(consent.target(), std::optional<QString>("phone:1"));
        const quint64 revision = consent.revision();
        consent.invalidate();
        QVERIFY(answered(first));
        QCOMPARE(*first.answer, std::optional<bool>(false));
        QCOMPARE(consent.revision(), revision + 1);
    }

    void cancellationEndsOnlyItsOwnRequest()
    {
        RegistrationConsent consent;
        CancelSource firstCancel;
        const Waiting first = startRequest(consent, "phone:1", firstCancel.token());
        firstCancel.cancel();
        QVERIFY(answered(first));
        QCOMPARE(*first.answer, std::optional<bool>(false));
        QVERIFY(!consent.target());

        CancelSource cancelled;
        cancelled.cancel();
        QCOMPARE(awaitOutcome(consent.request("phone:3", cancelled.token())).value,
                 std::optional<bool>(false));

        const Waiting second = startRequest(consent, "phone:2");
        firstCancel.cancel(); // late: changes nothing
        QCOMPARE(consent.target(), std::optional<QString>("phone:2"));
        consent.finish(true);
        QVERIFY(answered(second));
        QCOMPARE(*second.answer, std::optional<bool>(true));
    }
};

QTEST_MAIN(RegistrationConsentTest)
#include "tst_RegistrationConsent.moc"
