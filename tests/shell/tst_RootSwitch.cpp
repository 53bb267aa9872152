#include "AuthGate.h"
#include "AuthOverlayPanel.h"
#include "AwaitOutcome.h"
#include "Clock.h"
#include "ColourDistance.h"
#include "DevelopmentSignIn.h"
#include "MainWindowModel.h"
#include "ManualScheduler.h"
#include "PaintCounter.h"
#include "QuietBusyMark.h"
#include "RegistrationConsent.h"
#include "RegistrationConsentPresenter.h"
#include "RestoreWaitView.h"
#include "RevealVeil.h"
#include "RootModel.h"
#include "RootView.h"
#include "ShellTestSupport.h"
#include "SignInSideView.h"
#include "TodayView.h"

#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QtTest>

using Side = RootModel::Side;

namespace {

const QString lin = SampleOrganisation::superAdminId;

bool noMotion()
{
    return true;
}

// Collects what Qt reports about painters while installed, and passes every message on.
class PainterWarnings
{
public:
    PainterWarnings()
    {
        seen().clear();
        s_previous = qInstallMessageHandler(&PainterWarnings::handle);
    }
    ~PainterWarnings() { qInstallMessageHandler(s_previous); }

    static QStringList &seen()
    {
        static QStringList messages;
        return messages;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.contains(QLatin1String("QPainter::"))
            || message.contains(QLatin1String("Painter not active")))
            seen() << message;
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
};

// A signed-out store over the local service, its root with motion on and the reveal's delay
// on a scheduler moved by hand, and the root's view at the main window's size.
struct RevealStage
{
    RevealStage(const LocalService &service, MemoryVault &vault, bool shown)
        : store(makeStore(service, vault))
        , root(
              store.get(), false, [] { return false; }, scheduler)
        , view(&root, Clock::system(), nullptr)
    {
        view.resize(1280, 840);
        if (shown)
            view.show();
    }

    // Signs the development account in; the reveal then waits for the scheduler.
    bool signIn()
    {
        const auto outcome = awaitOutcome(DevelopmentSignIn::signIn(
            store.get(), {QStringLiteral("13800000001"), SampleOrganisation::passwordFor(lin)}));
        return outcome.value && outcome.value->isEmpty();
    }

    std::unique_ptr<SessionStore> store;
    ManualScheduler scheduler;
    RootModel root;
    RootView view;
};

} // namespace

class TestRootSwitch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void guestShowsSignIn();
    void restoredSessionWaitsAtTheMainSize();
    void restoredAccountStates_data();
    void restoredAccountStates();
    void confirmedRestoreLoadsTheTasksOnce();
    void unreachableServiceShowsTheMessageWithARetry();
    void refusedSessionReturnsToSignIn();
    void signInRevealsTheMainWindowAfterTheDelay();
    void quickSignInAndOutKeepsTheLastChange();
    void revealPaintsWithoutPainterWarnings();
    void revealPicturesTheNewSideOnce();
    void veilFramesCrossFadeTheSides_data();
    void veilFramesCrossFadeTheSides();
    void consentSheetShowsOverEitherSide();

private:
    std::unique_ptr<LocalService> m_service;
    MemoryVault m_vault;
};

void TestRootSwitch::init()
{
    useOwnSettings("tst_RootSwitch");
    m_service = std::make_unique<LocalService>();
    QVERIFY(m_service->listenOnLoopback());
    m_vault.token.reset();
}

void TestRootSwitch::cleanup()
{
    m_service.reset();
}

void TestRootSwitch::guestShowsSignIn()
{
    auto store = makeStore(*m_service, m_vault);
    RootModel root(store.get(), false, noMotion);
    QCOMPARE(root.side(), Side::SignIn);
    QVERIFY(root.chromeAuth());
    QCOMPARE(root.frameLimits(), RootModel::frameLimits(false, false));

    RootView view(&root, Clock::system(), nullptr);
    auto *side = qobject_cast<SignInSideView *>(view.content());
    QVERIFY(side);
    QVERIFY(side->gate());
    view.resize(860, 680);
    saveScreenshot(&view, QStringLiteral("sign-in"));
}

void TestRootSwitch::restoredSessionWaitsAtTheMainSize()
{
    saveSessionOf(*m_service, lin);
    m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Delay, .delayMs = 300});
    auto store = makeStore(*m_service, m_vault, SampleOrganisation::tokenFor(lin));
    RootModel root(store.get(), true, noMotion);

    // The provisional account needs a phone until the service says otherwise: no phone step,
    // no shrinking, a busy mark at the main size.
    QVERIFY(store->account() && store->account()->needsPhone);
    QCOMPARE(root.side(), Side::RestoreWait);
    QVERIFY(!root.chromeAuth());
    QCOMPARE(root.frameLimits().minimum, QSizeF(1280, 840));
    RootView view(&root, Clock::system(), nullptr);
    auto *wait = qobject_cast<RestoreWaitView *>(view.content());
    QVERIFY(wait);
    QVERIFY(wait->busyMark()->isMarkVisible());
    QVERIFY(wait->retryButton()->isHidden());

    QVERIFY(waitUntil([&] { return root.side() == Side::Main; }));
    QVERIFY(store->isSignedIn());
    QVERIFY(qobject_cast<TodayView *>(view.content()));
}

void TestRootSwitch::restoredAccountStates_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("side");

    QTest::newRow("confirmed") << "confirmed" << int(Side::Main);
    QTest::newRow("needs an organisation") << "needsOrg" << int(Side::SignIn);
    QTest::newRow("awaiting approval") << "awaitingAllow" << int(Side::SignIn);
    QTest::newRow("phone missing by the service's word") << "needsPhone" << int(Side::SignIn);
}

void TestRootSwitch::restoredAccountStates()
{
    QFETCH(QString, state);
    QFETCH(int, side);

    QJsonObject member = m_service->state().member(lin);
    if (state == "needsOrg")
        m_service->state().setCompany({});
    else if (state == "awaitingAllow")
        member.insert("awaitingAllow", true);
    else if (state == "needsPhone")
        member.insert("phone", "");
    m_service->state().putMember(member);

    saveSessionOf(*m_service, lin);
    auto store = makeStore(*m_service, m_vault, SampleOrganisation::tokenFor(lin));
    RootModel root(store.get(), true, noMotion);
    QCOMPARE(root.side(), Side::RestoreWait);
    QVERIFY(waitUntil([&] { return !root.isRestorePending(); }));
    QCOMPARE(int(root.side()), side);
    QCOMPARE(root.chromeAuth(), side != int(Side::Main));
    if (side == int(Side::SignIn)) {
        // Leaving the main side locks the window to the sign-in size.
        QVERIFY(!root.macMainReady());
        QCOMPARE(root.frameLimits(), RootModel::frameLimits(false, false));
    }
}

void TestRootSwitch::confirmedRestoreLoadsTheTasksOnce()
{
    // The main window comes with the confirming change, and its activation with it; the reload
    // that the confirmation starts is the one run of the start.
    saveSessionOf(*m_service, lin);
    auto store = makeStore(*m_service, m_vault, SampleOrganisation::tokenFor(lin));
    RootModel root(store.get(), true, noMotion);
    RootView view(&root, Clock::system(), nullptr);
    QVERIFY(waitUntil([&] {
        return root.side() == Side::Main && store->lastRefreshedAt() && !store->isRefreshing();
    }));
    // A run queued behind it would have started by now.
    QTest::qWait(300);
    QVERIFY(m_service->roundTrip());
    QVERIFY(!store->isRefreshing());
    QStringList syncs;
    for (const RecordedRequest &request : m_service->requests()) {
        if (request.path == QLatin1String("/app/tasks") && !request.query.contains("pageToken"))
            syncs << request.query;
    }
    QCOMPARE(syncs, QStringList {QString()});
}

void TestRootSwitch::unreachableServiceShowsTheMessageWithARetry()
{
    saveSessionOf(*m_service, lin);
    m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Drop});
    auto store = makeStore(*m_service, m_vault, SampleOrganisation::tokenFor(lin));
    RootModel root(store.get(), true, noMotion);
    RootView view(&root, Clock::system(), nullptr);

    QVERIFY(waitUntil([&] { return root.side() == Side::RestoreFailed; }));
    QVERIFY(!root.chromeAuth());
    auto *wait = qobject_cast<RestoreWaitView *>(view.content());
    QVERIFY(wait);
    QCOMPARE(wait->messageLabel()->text(), QStringLiteral("请联网后重试"));
    QVERIFY(!wait->retryButton()->isHidden());
    view.resize(1280, 840);
    saveScreenshot(&view, QStringLiteral("restore-failed"));

    QTest::mouseClick(wait->retryButton(), Qt::LeftButton);
    QCOMPARE(root.side(), Side::RestoreWait);
    QVERIFY(waitUntil([&] { return root.side() == Side::Main; }));
    QVERIFY(store->isSignedIn());
}

void TestRootSwitch::refusedSessionReturnsToSignIn()
{
    saveSessionOf(*m_service, lin);
    m_service->addFault(
        {.path = "/app/me", .status = 401, .message = QStringLiteral("账号已停用")});
    auto store = makeStore(*m_service, m_vault, SampleOrganisation::tokenFor(lin));
    RootModel root(store.get(), true, noMotion);
    QVERIFY(waitUntil([&] { return !root.isRestorePending(); }));
    QCOMPARE(root.side(), Side::SignIn);
    QCOMPARE(store->source(), SessionSource::Guest);
    QVERIFY(!root.macMainReady());
}

void TestRootSwitch::signInRevealsTheMainWindowAfterTheDelay()
{
    RevealStage stage(*m_service, m_vault, false);
    auto &store = stage.store;
    ManualScheduler &scheduler = stage.scheduler;
    RootModel &root = stage.root;
    RootView &view = stage.view;
    QSignalSpy changes(&root, &RootModel::changed);
    // What leaves, seen as the reveal starts (the fade runs on real time).
    QPointer<QWidget> leaving;
    bool leavingIsSignIn = false;
    bool leavingEnabled = true;
    connect(&root, &RootModel::changed, &view, [&] {
        if (leaving || !view.leavingSide())
            return;
        leaving = view.leavingSide();
        leavingIsSignIn = qobject_cast<SignInSideView *>(leaving.data());
        leavingEnabled = leaving->isEnabled();
    });
    QVERIFY(stage.signIn());
    QVERIFY(store->isSignedIn());
    // Signed in, the limits open so the chrome can grow the window; the sign-in side stays
    // until the reveal.
    QVERIFY(!root.chromeAuth());
    QCOMPARE(root.frameLimits(), RootModel::frameLimits(true, false));
    scheduler.advance(RootModel::revealDelayMilliseconds - 1);
    QCOMPARE(root.side(), Side::SignIn);
    scheduler.advance(1);
    QCOMPARE(root.side(), Side::Main);
    QCOMPARE(root.shellTicket(), 1);
    // The main window fades in while the sign-in side fades out rising 36 points.
    QVERIFY(qobject_cast<TodayView *>(view.content()));
    QVERIFY(leavingIsSignIn);
    QVERIFY(!leavingEnabled);
    QVERIFY(waitUntil([&] { return !leaving; }, 2000));

    // Signing out shows the sign-in side at once; the lock follows after the delay.
    store->clearSession();
    QCOMPARE(root.side(), Side::SignIn);
    QVERIFY(qobject_cast<SignInSideView *>(view.content()));
    QVERIFY(!view.leavingSide());
    QVERIFY(root.macMainReady());
    scheduler.advance(RootModel::revealDelayMilliseconds);
    QVERIFY(!root.macMainReady());
}

void TestRootSwitch::quickSignInAndOutKeepsTheLastChange()
{
    saveSessionOf(*m_service, lin);
    auto store = makeStore(*m_service, m_vault, SampleOrganisation::tokenFor(lin));
    ManualScheduler scheduler;
    RootModel root(
        store.get(), false, [] { return false; }, scheduler);
    QVERIFY(waitUntil([&] { return store->isSignedIn(); }));
    store->clearSession();
    QCOMPARE(root.shellTicket(), 2);
    scheduler.advance(RootModel::revealDelayMilliseconds);
    QVERIFY(!root.macMainReady());
    QCOMPARE(root.side(), Side::SignIn);
}

void TestRootSwitch::revealPaintsWithoutPainterWarnings()
{
    // The sign-in side and the main window both hold widgets with effects of their own; the
    // reveal draws both, on screen, for its whole run.
    RevealStage stage(*m_service, m_vault, true);
    ManualScheduler &scheduler = stage.scheduler;
    RootModel &root = stage.root;
    RootView &view = stage.view;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    PainterWarnings warnings;
    // Every frame of the reveal is painted on screen as it comes, from its start.
    QPointer<QWidget> leaving;
    bool paintsEveryFrame = false;
    connect(&root, &RootModel::changed, &view, [&] {
        if (paintsEveryFrame || !view.leavingSide())
            return;
        leaving = view.leavingSide();
        if (auto *fade = view.findChild<QPropertyAnimation *>()) {
            connect(fade, &QVariantAnimation::valueChanged, &view, [&view] { view.repaint(); });
            paintsEveryFrame = true;
        }
    });
    QVERIFY(stage.signIn());
    QVERIFY(!paintsEveryFrame);
    scheduler.advance(RootModel::revealDelayMilliseconds);
    QCOMPARE(root.side(), Side::Main);
    QVERIFY(paintsEveryFrame);
    QTRY_VERIFY_WITH_TIMEOUT(!leaving, 2000);
    view.repaint();
    QVERIFY2(PainterWarnings::seen().isEmpty(), qPrintable(PainterWarnings::seen().join('\n')));
}

// The veil draws the new side from one picture: the frames of the reveal paint none of the new
// side's widgets again, and the last frames show that side as it then paints itself.
void TestRootSwitch::revealPicturesTheNewSideOnce()
{
    RevealStage stage(*m_service, m_vault, true);
    ManualScheduler &scheduler = stage.scheduler;
    RootModel &root = stage.root;
    RootView &view = stage.view;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The reveal is held at its start and moved by hand.
    QPointer<QPropertyAnimation> fade;
    connect(&root, &RootModel::changed, &view, [&] {
        if (fade || !view.leavingSide())
            return;
        if ((fade = view.findChild<QPropertyAnimation *>()))
            fade->pause();
    });
    QVERIFY(stage.signIn());
    scheduler.advance(RootModel::revealDelayMilliseconds);
    QCOMPARE(root.side(), Side::Main);
    QVERIFY(fade);
    auto *veil = view.findChild<RevealVeil *>(QStringLiteral("revealVeil"));
    QVERIFY(veil);
    const auto frame = [&](qreal progress) {
        veil->setProgress(progress);
        QCoreApplication::processEvents();
        return view.screen()->grabWindow(view.winId()).toImage();
    };
    frame(0.1);
    QVERIFY(veil->holdsArriving());

    // Paints of the new side's widgets from here on.
    PaintCounter counter;
    counter.watchTree(view.content());
    for (const qreal progress : {0.3, 0.5, 0.7, 0.9})
        frame(progress);
    QCOMPARE(counter.count, 0);

    // At the end of the fade the veil shows the new side as the side paints itself once the
    // veil is gone (the window's rim and corners aside).
    const QImage last = frame(1.0);
    fade->setCurrentTime(fade->duration());
    QTRY_VERIFY(!view.findChild<RevealVeil *>(QStringLiteral("revealVeil")));
    QTRY_VERIFY(counter.count > 0);
    const QImage shown = view.screen()->grabWindow(view.winId()).toImage();
    const QRect inner = QRect(QPoint(), view.size()).adjusted(40, 40, -40, -40);
    QCOMPARE(last.copy(inner), shown.copy(inner));
}

void TestRootSwitch::veilFramesCrossFadeTheSides_data()
{
    QTest::addColumn<qreal>("progress");
    QTest::newRow("start") << 0.0;
    QTest::newRow("early") << 0.2;
    QTest::newRow("halfway") << 0.5;
    QTest::newRow("late") << 0.85;
    QTest::newRow("end") << 1.0;
}

// A frame of the veil is the cross-fade at its progress p of the new side A over the background
// with the leaving still at 1 - p over it, risen by p of the rise, as two layers paint it.
void TestRootSwitch::veilFramesCrossFadeTheSides()
{
    QFETCH(qreal, progress);
    const QSize size(180, 140);
    const int rise = 24;
    QWidget parent;
    parent.resize(size);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(0xF4, 0xF1, 0xEA));
    parent.setPalette(palette);
    // The new side: bands of colour, one of them half transparent.
    QLabel arriving(&parent);
    arriving.setGeometry(QRect(QPoint(), size));
    QPixmap bands(size);
    bands.fill(Qt::transparent);
    {
        QPainter painter(&bands);
        painter.fillRect(0, 0, 60, size.height(), QColor(0x20, 0x60, 0xC0));
        painter.fillRect(60, 0, 60, size.height(), QColor(0xE0, 0x40, 0x30, 0x80));
        painter.fillRect(120, 0, 60, size.height(), QColor(0x30, 0xA0, 0x50));
    }
    arriving.setPixmap(bands);
    // The leaving side: a still with a hole and a half-transparent stripe.
    QPixmap leaving(size);
    leaving.fill(Qt::transparent);
    {
        QPainter painter(&leaving);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(leaving.rect(), QColor(0x10, 0x10, 0x18));
        painter.fillRect(20, 20, 50, 40, Qt::transparent);
        painter.fillRect(0, 90, size.width(), 20, QColor(0xFF, 0xFF, 0xFF, 0x60));
    }
    auto *veil = new RevealVeil(leaving, rise, &parent);
    veil->setGeometry(QRect(QPoint(), size));
    parent.show();
    veil->raise();
    veil->setProgress(progress);
    const QImage frame = veil->grab().toImage().convertToFormat(QImage::Format_ARGB32);

    // The same frame as two layers paint it.
    QImage newSide(size, QImage::Format_ARGB32_Premultiplied);
    newSide.fill(Qt::transparent);
    arriving.render(&newSide, QPoint(), QRegion(),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    QImage under(size, QImage::Format_ARGB32_Premultiplied);
    under.fill(palette.color(QPalette::Window));
    {
        QPainter painter(&under);
        painter.setOpacity(1.0 - progress);
        painter.drawPixmap(QPointF(0.0, -rise * progress), leaving);
    }
    QImage expected(size, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.drawImage(0, 0, newSide);
        painter.setOpacity(1.0 - progress);
        painter.drawImage(0, 0, under);
    }
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    QPoint at;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb a = frame.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const int difference
                = std::max(colourDistance(a, b), qAbs(qAlpha(a) - qAlpha(b)));
            if (difference > worst) {
                worst = difference;
                at = QPoint(x, y);
            }
        }
    }
    QVERIFY2(worst <= 2, qPrintable(QStringLiteral("%1 levels apart at %2,%3: %4 against %5")
                                        .arg(worst)
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(QColor::fromRgba(frame.pixel(at)).name(QColor::HexArgb),
                                             QColor::fromRgba(expected.pixel(at))
                                                 .name(QColor::HexArgb))));
}

void TestRootSwitch::consentSheetShowsOverEitherSide()
{
    saveSessionOf(*m_service, lin);
    m_service->addFault({.path = "/app/me", .kind = LocalFault::Kind::Delay, .delayMs = 300});
    auto store = makeStore(*m_service, m_vault, SampleOrganisation::tokenFor(lin));
    RootModel root(store.get(), true, noMotion);
    RootView view(&root, Clock::system(), nullptr);
    view.resize(1280, 840);
    view.show();
    const auto panelOf = [&] {
        return view.findChild<AuthOverlayPanel *>(QStringLiteral("registrationConsentPanel"));
    };
    QVERIFY(!panelOf());

    // A sign-in step asks for consent while the window waits for the service; the sheet
    // stays above the main window that replaces the busy mark.
    auto answer = store->registrationConsent().request(QStringLiteral("13800009999"));
    QVERIFY(waitUntil([&] { return panelOf() != nullptr; }));
    QCOMPARE(panelOf(), view.consentPresenter()->panel());
    QVERIFY(waitUntil([&] { return root.side() == Side::Main; }));
    QVERIFY(panelOf() && panelOf()->isVisible());
    QCOMPARE(panelOf()->geometry(), view.rect());
    QWidget *atCentre = view.childAt(view.rect().center());
    QVERIFY(atCentre == panelOf() || panelOf()->isAncestorOf(atCentre));
    store->registrationConsent().finish(false);
    QVERIFY(waitUntil([&] { return !panelOf(); }));
    const auto declined = awaitOutcome(std::move(answer));
    QVERIFY(declined.value && !*declined.value);

    // On the sign-in side the gate leaves the sheet to the root, so only one ever shows.
    store->clearSession();
    QCOMPARE(root.side(), Side::SignIn);
    auto *side = qobject_cast<SignInSideView *>(view.content());
    QVERIFY(side);
    QVERIFY(!side->gate()->consentPresenter());
    auto again = store->registrationConsent().request(QStringLiteral("13800009998"));
    QVERIFY(waitUntil([&] { return panelOf() != nullptr; }));
    QCOMPARE(view.findChildren<AuthOverlayPanel *>().size(), 1);
    store->registrationConsent().finish(true);
    const auto accepted = awaitOutcome(std::move(again));
    QVERIFY(accepted.value && *accepted.value);
}

QTEST_MAIN(TestRootSwitch)
#include "tst_RootSwitch.moc"
