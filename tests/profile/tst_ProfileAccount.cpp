/*
 * Exercises the profile page's models directly, with a widget built just for the heading of the
 * deletion card, and compares three things: the model's state, the store's account and the
 * requests the local service recorded. A new signed-in fixture is made before each test, and the
 * page model is built on its store and clock. A fault added to the service alters one answer for
 * its path, so it must be added right before the request it is meant for. Awaiting a task runs it
 * to its end, while starting it leaves it in flight so that a test can act in between.
 */
#include "AccountDeletionForm.h"
#include "AccountDeletionModel.h"
#include "AccountOperations.h"
#include "EmailChangeFlow.h"
#include "FaultReportModel.h"
#include "IOSLegalDocument.h"
#include "InterfaceLanguage.h"
#include "KelvraAccount.h"
#include "OrganisationOperations.h"
#include "PageContext.h"
#include "PhoneAuthForm.h"
#include "ProfileIdentity.h"
#include "ProfilePageModel.h"
#include "SessionStore.h"
#include "SheetStack.h"
#include "StoreFixture.h"

#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QtTest>

// The profile page's account flows against the local service: identity edits, the e-mail change
// with its waits on the pinned clock, the fault report and the account deletion form.
class tst_ProfileAccount : public StoreFixtureTest
{
    Q_OBJECT

private:
    // The context holds plain pointers to the fixture's store and clock, so the model must be
    // destroyed before the fixture. Tests keep it in a local variable, which is gone by the time
    // cleanup() runs.
    std::unique_ptr<ProfilePageModel> makeModel()
    {
        PageContext context;
        context.store = &store();
        context.clock = &m_fixture->clock;
        context.sheets = &m_sheets;
        auto model = std::make_unique<ProfilePageModel>(context);
        model->contentShown();
        return model;
    }
    // Looks at the newest request to the path. With no request it answers false, and the order of
    // the two conditions keeps last() off an empty list.
    bool authorized(const QString &path) const
    {
        const QList<RecordedRequest> requests = m_fixture->requestsTo(path);
        return !requests.isEmpty()
            && requests.last().headers.value("authorization").startsWith("Bearer ");
    }
    // One stack serves the whole run, unlike the store and the clock, which are new for each test.
    SheetStack m_sheets;

private slots:
    void initTestCase() { useTestSettings(); }
    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        // When this check fails, Qt Test skips the test function, so the tests can take a
        // signed-in account for granted.
        QVERIFY(m_fixture->signIn());
    }
    void cleanup() { m_fixture.reset(); }

    void nicknameCommits()
    {
        auto model = makeModel();
        ProfileIdentity *identity = model->identity();
        QCOMPARE(identity->nickname(), QStringLiteral("林晓"));

        // Unchanged: nothing is sent.
        identity->commitNickname();
        // Only blanks: the stored name returns and the row shakes.
        identity->setNickname(QStringLiteral("   "));
        identity->commitNickname();
        QCOMPARE(identity->nickname(), QStringLiteral("林晓"));
        // The shake is a counter. One here also shows that the unchanged commit before it did not
        // shake the row.
        QCOMPARE(identity->shakeNickname(), 1);
        QCOMPARE(m_fixture->requestCount("PATCH", "/app/me"), 0);

        // Trimmed, sent once although return and leaving the field both commit.
        identity->setNicknameFocused(true);
        identity->setNickname(QStringLiteral("  林晓晓 "));
        identity->commitNickname();
        // No event loop has run since the commit above, so this second commit comes while the
        // first save is still unanswered.
        identity->setNicknameFocused(false);
        // Compared without a wait: the store takes the new name before the service has answered.
        // That is why a refused save, further down, has to put the old name back.
        QCOMPARE(store().account()->name, QStringLiteral("林晓晓"));
        QTRY_COMPARE(m_fixture->requestCount("PATCH", "/app/me"), 1);
        // A second save would have gone out with the first; the round trip lets it arrive.
        QVERIFY(service().roundTrip());
        QCOMPARE(m_fixture->requestCount("PATCH", "/app/me"), 1);
        // The whole body is compared, so a save that also sent other account fields would fail
        // here.
        QCOMPARE(lastBody(*m_fixture, "/app/me"),
                 (QJsonObject {{"personName", QStringLiteral("林晓晓")}}));
        QVERIFY(authorized("/app/me"));

        // A refused save puts the account back and says why.
        service().addFault(
            {.path = "/app/me", .status = 400, .message = QStringLiteral("名字不可用")});
        identity->setNickname(QStringLiteral("坏名字"));
        identity->commitNickname();
        // Two is the save above plus the refused one. The count rises when the request arrives,
        // before the answer is handled, so the error is waited for before the name is compared.
        QTRY_COMPARE(m_fixture->requestCount("PATCH", "/app/me"), 2);
        QTRY_VERIFY(model->errorMessage().has_value());
        QCOMPARE(store().account()->name, QStringLiteral("林晓晓"));
        QCOMPARE(*model->errorMessage(), QStringLiteral("名字不可用"));
    }

    void avatarIsASmallJpeg()
    {
        auto model = makeModel();
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("photo.png"));
        QImage image(4000, 3000, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(photo));
        // Not a picture: nothing is sent.
        const QString text = dir.filePath(QStringLiteral("notes.png"));
        // The file has a picture's suffix but plain text inside, so the refusal has to come from
        // the content.
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        // The outcome is a success although nothing could be saved: it tells that the task ran to
        // its end. The request count below is what shows that the file was turned down.
        QVERIFY(awaitOutcome(model->identity()->saveAvatarFile(text)).succeeded);
        QCOMPARE(m_fixture->requestCount("PATCH", "/app/me"), 0);

        QVERIFY(awaitOutcome(model->identity()->saveAvatarFile(photo)).succeeded);
        const QString url = lastBody(*m_fixture, "/app/me").value("avatarUrl").toString();
        QVERIFY(url.startsWith(QStringLiteral("data:image/jpeg;base64,")));
        QImage sent;
        // 23 is the length of the prefix checked above: "data:" is 5, "image/jpeg" 10, the
        // semicolon 1, "base64" 6 and the comma 1. What follows is the picture itself.
        QVERIFY(sent.loadFromData(QByteArray::fromBase64(url.mid(23).toLatin1()), "JPEG"));
        // The longer side is brought down to 256 and the shape is kept: 4000 to 256 is a factor of
        // 0.064, and 3000 times 0.064 is 192.
        QCOMPARE(sent.size(), QSize(256, 192));
        QCOMPARE(store().account()->avatarUrl, url);
    }

    void companyNameCommits()
    {
        auto model = makeModel();
        ProfileIdentity *identity = model->identity();
        // The reload keyed by the account fills the field.
        QTRY_VERIFY(!identity->companyName().isEmpty());
        const QString stored = identity->companyName();

        // Every commit sends, even the same name.
        identity->commitCompanyName();
        QTRY_COMPARE(m_fixture->requestCount("PATCH", "/app/company"), 1);
        QTRY_VERIFY(!store().isRefreshing());
        // The save has landed (the store keeps the name it stored) before the field changes again.
        QTRY_COMPARE(store().organisation().companyName().value_or(QString()), stored);
        QCOMPARE(lastBody(*m_fixture, "/app/company").value("name").toString(), stored);

        // Empty: the row shakes and the stored name returns, with nothing sent.
        identity->setCompanyName(QStringLiteral("  "));
        identity->commitCompanyName();
        QCOMPARE(identity->shakeCompany(), 1);
        // This one is polled, while the nickname was expected back at once: the stored company
        // name may return a little after the commit.
        QTRY_COMPARE(identity->companyName(), stored);
        QCOMPARE(m_fixture->requestCount("PATCH", "/app/company"), 1);

        // A rename the service refuses: its text, then the stored name again.
        QTRY_VERIFY(!store().isRefreshing());
        // The fault names a path but no method, so a read still under way could use it up in place
        // of the rename. It would also upset the count of reads taken below.
        service().addFault(
            {.path = "/app/company", .status = 400, .message = QStringLiteral("没写下公司名")});
        identity->setCompanyName(QStringLiteral("新名字"));
        const qsizetype readsBefore = m_fixture->requestCount("GET", "/app/company");
        // Awaited directly, so the refused rename and the read that follows it are both over when
        // the counts are compared.
        QVERIFY(awaitOutcome(identity->saveCompanyName(QStringLiteral("新名字"))).succeeded);
        QCOMPARE(m_fixture->requestCount("PATCH", "/app/company"), 2);
        // The one extra read is how the field gets the stored name back after the refusal.
        QCOMPARE(m_fixture->requestCount("GET", "/app/company"), readsBefore + 1);
        QCOMPARE(identity->companyName(), stored);
        QCOMPARE(model->errorMessage().value_or(QString()), QStringLiteral("没写下公司名"));

        // Typing while a reload runs keeps the typed text.
        service().addFault(
            {.path = "/app/company", .kind = LocalFault::Kind::Delay, .delayMs = 300});
        // The focus marks the field as being edited; this is the state in which the reload must
        // leave the text alone.
        identity->setCompanyFocused(true);
        const qsizetype reads = m_fixture->requestCount("GET", "/app/company");
        // The delay of 300 ms keeps the reload in flight when this returns, so the next line types
        // before the answer is there.
        auto reload = startRunning(identity->reloadCompanyName());
        identity->setCompanyName(QStringLiteral("正在输入"));
        QTRY_VERIFY(reload.finished());
        // Shows that the reload did reach the service. Without this check, the kept text could
        // just mean that nothing was loaded.
        QCOMPARE(m_fixture->requestCount("GET", "/app/company"), reads + 1);
        QCOMPARE(identity->companyName(), QStringLiteral("正在输入"));
    }

    void emailChangeWithWaits()
    {
        auto model = makeModel();
        EmailChangeFlow *flow = model->emailChange();
        // A reference to the very clock the model was given, so advancing it here moves the flow's
        // waits without real time passing.
        FixedClock &clock = m_fixture->clock;
        // A copy, so the old address is still at hand when the flow is opened a second time.
        const KelvraAccount account = *store().account();
        QVERIFY(!account.email.isEmpty());
        flow->begin(account);
        QVERIFY(flow->isShowing());
        QVERIFY(!flow->oldEmailVerified());
        QCOMPARE(model->visiblePanel(), ProfileOverlays::Panel::Email);

        QVERIFY(flow->canSend(clock.now()));
        QVERIFY(awaitOutcome(flow->sendCode()).succeeded);
        QCOMPARE(lastBody(*m_fixture, "/app/auth/profile-email/code").value("purpose").toString(),
                 QStringLiteral("old"));
        QCOMPARE(flow->resendSeconds(clock.now()), 60);
        QVERIFY(!flow->canSend(clock.now()));
        clock.advance(30'500);
        // The wait is 60 seconds. After 30,500 ms there are 29.5 left, and the flow rounds up to
        // 30; rounding down would give 29.
        QCOMPARE(flow->resendSeconds(clock.now()), 30);
        QCOMPARE(flow->sendLabel(clock.now()), QStringLiteral("30秒"));
        // A second send during the wait sends nothing.
        QVERIFY(awaitOutcome(flow->sendCode()).succeeded);
        // The refusal sits in sendCode() itself, so a call that does not come through the disabled
        // button is held back as well.
        QCOMPARE(m_fixture->requestCount("POST", "/app/auth/profile-email/code"), 1);

        // Closing and opening again keeps the wait of the same address.
        model->closePanel(ProfileOverlays::Panel::Email);
        QVERIFY(!flow->isShowing());
        flow->begin(account);
        // The clock has not moved since the last reading, so the same 30 seconds show that the
        // wait belongs to the address and outlives the panel.
        QCOMPARE(flow->resendSeconds(clock.now()), 30);

        // Five digits keep the button off; six with a letter enable it but send nothing.
        flow->setEmailCode(QStringLiteral("13579"));
        QVERIFY(!flow->canConfirm());
        flow->setEmailCode(QStringLiteral("13579a"));
        // The button goes by the length of the code. Whether it is made of digits is decided in
        // confirmStep(), which shakes the row and sends nothing.
        QVERIFY(flow->canConfirm());
        QVERIFY(awaitOutcome(flow->confirmStep()).succeeded);
        QCOMPARE(m_fixture->requestCount("POST", "/app/auth/profile-email/check"), 0);
        QCOMPARE(flow->shakeEmail(), 1);

        flow->setEmailCode(QStringLiteral("135790"));
        QVERIFY(awaitOutcome(flow->confirmStep()).succeeded);
        QVERIFY(flow->oldEmailVerified());
        // The code that proved the old address is cleared, so step 2 starts with an empty field.
        QVERIFY(flow->emailCode().isEmpty());

        // Step 2: each address waits on its own; editing it clears the code.
        flow->setNextEmail(QStringLiteral("lin.new@xinghe.example"));
        // The old address still has 30 seconds to wait at this moment, and that must not hold back
        // the new one.
        QVERIFY(flow->canSend(clock.now()));
        QVERIFY(awaitOutcome(flow->sendCode()).succeeded);
        const QJsonObject codeBody = lastBody(*m_fixture, "/app/auth/profile-email/code");
        QCOMPARE(codeBody.value("purpose").toString(), QStringLiteral("new"));
        QCOMPARE(codeBody.value("email").toString(), QStringLiteral("lin.new@xinghe.example"));
        QCOMPARE(flow->resendSeconds(clock.now()), 60);
        flow->setEmailCode(QStringLiteral("135790"));
        flow->setNextEmail(QStringLiteral("other@xinghe.example"));
        QVERIFY(flow->emailCode().isEmpty());
        // No code was sent to this address, so it has no wait, although the one typed before it
        // has 60 seconds left.
        QCOMPARE(flow->resendSeconds(clock.now()), 0);
        flow->setNextEmail(QStringLiteral("no-at-sign"));
        // No wait runs for this text either, so it is the missing at sign that keeps sending off.
        QVERIFY(!flow->canSend(clock.now()));
        flow->setNextEmail(QStringLiteral(" Lin.New@Xinghe.example "));
        QCOMPARE(flow->resendSeconds(clock.now()), 60);

        // The code has to be typed again, because the edits of the address above emptied it.
        flow->setEmailCode(QStringLiteral("135790"));
        QVERIFY(flow->canConfirm());
        QVERIFY(awaitOutcome(flow->confirmStep()).succeeded);
        QVERIFY(!flow->isShowing());
        QCOMPARE(store().account()->email, QStringLiteral("lin.new@xinghe.example"));
        QVERIFY(authorized("/app/me"));

        // An account change forgets every wait.
        QVERIFY(m_fixture->switchAccount());
        QTRY_VERIFY(!flow->isShowing());
        flow->begin(*store().account());
        // The clock has stood still since the last send, so a wait of zero cannot come from time
        // having passed.
        QCOMPARE(flow->resendSeconds(clock.now()), 0);
    }

    void faultReportBody()
    {
        auto model = makeModel();
        QSignalSpy sent(model->overlays(), &ProfileOverlays::changed);
        model->overlays()->openFaultReport();
        QCOMPARE(model->visiblePanel(), ProfileOverlays::Panel::FaultReport);
        // Made without a parent, so the unique_ptr is the one owner. With a parent object, the
        // form could be deleted twice.
        std::unique_ptr<FaultReportModel> form(model->makeFaultReport(nullptr));
        QCOMPARE(form->identifierLine(), QStringLiteral("ID:") + store().account()->accountId);
        form->setDescription(QStringLiteral("  导出时卡住\n"));
        form->setContact(QStringLiteral(" 13800000001 "));

        // A failure keeps the form and its id; the second press sends the same id.
        service().addFault(
            {.path = "/app/fault-reports", .status = 503, .message = QStringLiteral("稍后再试")});
        QVERIFY(awaitOutcome(form->send()).succeeded);
        QCOMPARE(form->message(), QStringLiteral("稍后再试"));
        QVERIFY(!form->isBusy());
        // The form keeps the text just as it was typed, blanks and line break included. Trimming
        // is done for the request body, as the checks below show.
        QCOMPARE(form->description(), QStringLiteral("  导出时卡住\n"));
        QVERIFY(awaitOutcome(form->send()).succeeded);
        const QList<RecordedRequest> reports = m_fixture->requestsTo("/app/fault-reports");
        QCOMPARE(reports.size(), 2);
        // The id belongs to the form and not to the press, so both requests can be recognised as
        // the same report.
        QCOMPARE(bodyOf(reports.at(0)).value("reportId"), bodyOf(reports.at(1)).value("reportId"));
        const QJsonObject body = bodyOf(reports.at(1));
        QCOMPARE(body.value("description").toString(), QStringLiteral("导出时卡住"));
        QCOMPARE(body.value("contact").toString(), QStringLiteral("13800000001"));
        QCOMPARE(body.value("reportId").toString(), form->reportId());
        QCOMPARE(body.value("platform").toString(), QStringLiteral("Linux"));
        QCOMPARE(body.value("version").toString(), QCoreApplication::applicationVersion());
        QVERIFY(authorized("/app/fault-reports"));
        // Sent: the panel closes and the note shows.
        QVERIFY(model->overlays()->faultReportSent());
        QCOMPARE(model->visiblePanel(), ProfileOverlays::Panel::None);
        // Opening again hides the note at once.
        model->overlays()->openFaultReport();
        QVERIFY(!model->overlays()->faultReportSent());
    }

    void faultReportAfterAccountChange()
    {
        auto model = makeModel();
        model->overlays()->openFaultReport();
        std::unique_ptr<FaultReportModel> form(model->makeFaultReport(nullptr));
        form->setDescription(QStringLiteral("问题"));
        form->setContact(QStringLiteral("lin"));
        // The delay leaves the report unanswered while the account is switched.
        service().addFault(
            {.path = "/app/fault-reports", .kind = LocalFault::Kind::Delay, .delayMs = 300});
        auto sending = startRunning(form->send());
        // Checked with no wait: send() must mark the form busy before it first pauses for the
        // service.
        QVERIFY(form->isBusy());
        QVERIFY(!model->mayClosePanel(ProfileOverlays::Panel::FaultReport));
        QVERIFY(m_fixture->switchAccount());
        QTRY_VERIFY(sending.finished());
        QVERIFY(!form->isBusy());
        // The answer belongs to the account that has left, so it must not show the sent note to
        // the next one.
        QVERIFY(!model->overlays()->faultReportSent());
        QCOMPARE(model->visiblePanel(), ProfileOverlays::Panel::None);
    }

    void panelOrderAndCloseRules()
    {
        auto model = makeModel();
        ProfileOverlays *overlays = model->overlays();
        overlays->openFaultReport();
        model->emailChange()->begin(*store().account());
        // Opening one panel does not close another. The fault report stays open beneath the e-mail
        // panel and is visible again once that is closed.
        QCOMPARE(model->visiblePanel(), ProfileOverlays::Panel::Email);
        model->closePanel(ProfileOverlays::Panel::Email);
        QCOMPARE(model->visiblePanel(), ProfileOverlays::Panel::FaultReport);
        overlays->setShowingAccountDeletion(true);
        QCOMPARE(model->visiblePanel(), ProfileOverlays::Panel::Deletion);
        overlays->setAccountDeletionBusy(true);
        QVERIFY(!model->mayClosePanel(ProfileOverlays::Panel::Deletion));
        overlays->setAccountDeletionBusy(false);
        QVERIFY(model->mayClosePanel(ProfileOverlays::Panel::Deletion));
        overlays->showDocument(IOSLegalDocument::find(QStringLiteral("terms")));
        // The deletion form is still showing at this point, and the document goes in front of it.
        QCOMPARE(model->visiblePanel(), ProfileOverlays::Panel::Document);
        QVERIFY(model->mayClosePanel(ProfileOverlays::Panel::Document));

        // The phone form binds without a number and changes with one.
        std::unique_ptr<PhoneAuthForm> phone(model->makePhoneForm(nullptr));
        // The fixture's account has a phone number, so this is the changing case.
        QVERIFY(phone->inputs().changing && !phone->inputs().binding);
    }

    void supportMail()
    {
        auto model = makeModel();
        QList<QUrl> opened;
        // The opener stands in for the desktop, so no mail program is started. Its return value
        // tells the model whether the link could be opened.
        model->setUrlOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        // A known text on the clipboard makes it visible that a link that opens leaves the
        // clipboard alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        model->openSupportMail();
        QCOMPARE(
            opened,
            (QList<QUrl> {QUrl(QStringLiteral("mailto:") + ProfilePageModel::supportMailbox())}));
        QVERIFY(model->overlays()->updateNote().isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

        // With the link refused, the model falls back to copying the address and says so in the
        // note.
        model->setUrlOpener([](const QUrl &) { return false; });
        model->openSupportMail();
        QCOMPARE(model->overlays()->updateNote(), QStringLiteral("联系邮箱已复制"));
        QCOMPARE(QGuiApplication::clipboard()->text(), ProfilePageModel::supportMailbox());
    }

    void accountDeletionForm()
    {
        auto model = makeModel();
        std::unique_ptr<AccountDeletionModel> form(model->makeAccountDeletion(nullptr));
        // The form counts as loading from the moment it is made, before loadRequirements() is
        // called, so it cannot proceed without a plan.
        QVERIFY(form->isLoading());
        QVERIFY(!form->canProceed());
        QVERIFY(awaitOutcome(form->loadRequirements()).succeeded);
        QVERIFY(form->draft().has_value());
        QCOMPARE(form->draft()->requirements.size(), 1);
        // A copy, because the draft is filled anew by the second load further down while this
        // organisation is still used.
        const AccountDeletionRequirement org = form->draft()->requirements.first();
        QVERIFY(!org.candidates.isEmpty());

        // Hand-over: nothing picked at first, then a candidate.
        form->chooseAction(org.orgId, AccountDeletionChoice::handover);
        // Choosing hand-over is not enough to go on; a successor has to be named too.
        QVERIFY(!form->canProceed());
        form->chooseSuccessor(org.orgId, org.candidates.first().id);
        QVERIFY(form->canProceed());
        // Dissolution needs the consent, and a later change withdraws it.
        form->chooseAction(org.orgId, AccountDeletionChoice::dissolve);
        QVERIFY(!form->canProceed());
        form->toggleDissolutionAccepted();
        QVERIFY(form->canProceed());
        form->proceed();
        QVERIFY(form->isConfirming());
        QCOMPARE(form->summaryLine(org), QStringLiteral("解散组织并删除全部共享业务数据"));
        // From the confirmation this goes one step back and does not close the form. Going back
        // changes no choice, so the consent is still there.
        form->cancelOrReturn();
        QVERIFY(!form->isConfirming());
        QVERIFY(form->draft()->dissolutionAccepted);

        // A refused deletion returns to the choices with the service's words.
        form->chooseSuccessor(org.orgId, org.candidates.first().id);
        form->proceed();
        service().addFault({.path = "/app/account/delete",
                            .status = 409,
                            .message = QStringLiteral("组织已变化")});
        QVERIFY(awaitOutcome(form->submitDeletion()).succeeded);
        QVERIFY(!form->isConfirming());
        QCOMPARE(form->message(), QStringLiteral("组织已变化"));
        // The refusal keeps the choice that was made, so the user can confirm again without
        // picking the successor anew.
        QVERIFY(form->draft()->choiceFor(org.orgId)->successorId() == org.candidates.first().id);
        // The plan has a single organisation, so the first entry of the choices is the one for it.
        QCOMPARE(bodyOf(m_fixture->requestsTo("/app/account/delete").last())
                     .value("choices")
                     .toArray()
                     .first()
                     .toObject()
                     .value("successorId")
                     .toString(),
                 org.candidates.first().id);

        // Loading again empties the choices; deleting signs out and closes the form.
        QVERIFY(awaitOutcome(form->loadRequirements()).succeeded);
        QVERIFY(form->draft()->choiceFor(org.orgId)->action().isEmpty());
        // The action is empty after the reload, yet naming a successor is enough for the deletion
        // to go through, with no call of chooseAction().
        form->chooseSuccessor(org.orgId, org.candidates.first().id);
        form->proceed();
        // The spy is set up after the refused attempt, so the single signal it counts comes from
        // the deletion that succeeds.
        QSignalSpy closed(form.get(), &AccountDeletionModel::closeRequested);
        QVERIFY(awaitOutcome(form->submitDeletion()).succeeded);
        QVERIFY(!store().isSignedIn());
        QCOMPARE(closed.count(), 1);
        QVERIFY(form->message().isEmpty());
    }

    // An organisation's card reads its member count with the count's own form of the unit.
    void organisationCardCountsItsMembers_data()
    {
        // English needs a singular and a plural, "1 member" and "10 members", while both Chinese
        // rows use the same unit for 1 and 3.
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("members");
        QTest::addColumn<QString>("title");
        QTest::newRow("zh one") << "zh-Hans" << 1 << QStringLiteral("星河 · 1位成员");
        QTest::newRow("zh-Hant") << "zh-Hant" << 3 << QStringLiteral("星河 · 3位成員");
        QTest::newRow("en one") << "en" << 1 << QStringLiteral("星河 · 1 member");
        QTest::newRow("en many") << "en" << 10 << QStringLiteral("星河 · 10 members");
    }
    void organisationCardCountsItsMembers()
    {
        QFETCH(QString, language);
        QFETCH(int, members);
        QFETCH(QString, title);
        // Kept in a named variable to the end of the test; a discarded result would be destroyed
        // at once, before the card is built.
        const auto restore = useInterfaceLanguage(*appLanguageFromRawValue(language));
        const QJsonObject requirement {
            {"orgId", "org-x"},
            {"orgName", "星河"},
            {"memberCount", members},
            {"canDissolve", true},
            {"revision", "r1"},
            {"candidates", QJsonArray {QJsonObject {{"id", "m-zhou"}, {"name", "周明"}}}}};
        // The service's own plan is replaced by this body, so the member count comes from the test
        // row. It must be in place before the view is shown, as showing it sends the request.
        service().addFault(
            {.path = "/app/account/deletion-plan",
             .kind = LocalFault::Kind::Body,
             .body = QJsonDocument(QJsonObject {{"requirements", QJsonArray {requirement}}})
                         .toJson(QJsonDocument::Compact)});
        auto model = makeModel();
        auto *form = model->makeAccountDeletion(nullptr);
        AccountDeletionForm view(form);
        // The form was made without a parent. From here the view owns it and deletes it when the
        // test ends.
        form->setParent(&view);
        view.show(); // which loads the plan
        QTRY_VERIFY(view.findChild<QWidget *>(QStringLiteral("accountDeletionOrg-org-x")));
        const auto *card = view.findChild<QWidget *>(QStringLiteral("accountDeletionOrg-org-x"));
        // Takes the first label found in the card, so a label placed ahead of the heading would be
        // compared in its stead.
        const auto *heading = card->findChild<QLabel *>();
        QVERIFY(heading);
        QCOMPARE(heading->text(), title);
    }

    void accountChangeDuringDeletion()
    {
        auto model = makeModel();
        // Built straight on the store, so the account change has to reach this form without help
        // from the page model.
        auto form = std::make_unique<AccountDeletionModel>(&store());
        QVERIFY(awaitOutcome(form->loadRequirements()).succeeded);
        const AccountDeletionRequirement org = form->draft()->requirements.first();
        form->chooseSuccessor(org.orgId, org.candidates.first().id);
        form->proceed();
        QSignalSpy closed(form.get(), &AccountDeletionModel::closeRequested);
        service().addFault(
            {.path = "/app/account/delete", .kind = LocalFault::Kind::Delay, .delayMs = 300});
        auto deleting = startRunning(form->submitDeletion());
        QVERIFY(form->isBusy());
        QVERIFY(m_fixture->switchAccount());
        // Compared without a wait: the form asks to be closed on the account change itself and
        // does not hold on for the delayed answer.
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(deleting.finished());
        QVERIFY(!form->isBusy());
        // The late answer belongs to the account that was left, so no text of it may appear in the
        // form.
        QVERIFY(form->message().isEmpty());
    }

    void closingTheDeletionFormForgetsThePlan()
    {
        auto model = makeModel();
        service().addFault({.path = "/app/account/deletion-plan",
                            .kind = LocalFault::Kind::Delay,
                            .delayMs = 300});
        auto form = std::make_unique<AccountDeletionModel>(&store());
        auto loading = startRunning(form->loadRequirements());
        // The form is destroyed while its request is still in flight. The task has to run on to
        // its end without touching the form again.
        form.reset();
        QTRY_VERIFY(loading.finished());
        // The plan is held by the store and so could outlive the form. An answer that arrives
        // after the form has gone must not leave one there.
        QVERIFY(!store().profile().preparedDeletionPlan());
    }
};

// QTEST_MAIN sets up a QApplication, which the clipboard test and the card's widgets depend on.
QTEST_MAIN(tst_ProfileAccount)
#include "tst_ProfileAccount.moc"
