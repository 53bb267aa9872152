#include "AuthOrgSlider.h"
#include "AuthPrimaryButton.h"
#include "AuthTextRow.h"
#include "AvatarFileDialog.h"
#include "AvatarImageReader.h"
#include "CancelSource.h"
#include "FieldShake.h"
#include "JoinOfferCapsule.h"
#include "LoginTypingLoop.h"
#include "LoginTypingProgress.h"
#include "ManualScheduler.h"
#include "Motion.h"
#include "PlainSymbolButton.h"
#include "PlainTextButton.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVariantAnimation>
#include <QtTest>

namespace {

void paste(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(edit, &event);
}

} // namespace

class TestSignInControls : public QObject
{
    Q_OBJECT

private slots:
    void rowFiltersAndClears_data();
    void rowFiltersAndClears();
    void shakeRunsItsSequence();
    void newerShakeTakesOver();
    void reducedMotionDims();
    void primaryButtonRunsWhileWorking();
    void offerCapsule();
    void typingLoop();
    void avatarReaderRefusesLargeFiles();
    void avatarPickerListsOnlyReadablePictures();
    void orgSliderOptionsAreButtons();
    void orgSliderGlidesAlongTheSlideCurve();
    void orgSliderUnderReducedMotionJumpsAndGlidesShort();
};

void TestSignInControls::rowFiltersAndClears_data()
{
    QTest::addColumn<bool>("secure");
    QTest::addColumn<bool>("filters");
    QTest::addColumn<QString>("kept");
    QTest::newRow("secure filtered") << true << true << "ab";
    QTest::newRow("secure unfiltered") << true << false << QString::fromUtf8("a b密");
    QTest::newRow("plain row") << false << true << QString::fromUtf8("a b密");
}

void TestSignInControls::rowFiltersAndClears()
{
    QFETCH(bool, secure);
    QFETCH(bool, filters);
    QFETCH(QString, kept);
    AuthTextRow row("密码", "请输入密码", AuthField::Password,
                    {secure, false, false, filters, true});
    row.show();
    QSignalSpy edited(&row, &AuthTextRow::textEdited);
    QVERIFY(!row.clearButton()->isVisible());
    paste(row.lineEdit(), QString::fromUtf8("a b密"));
    QCOMPARE(row.text(), kept);
    QCOMPARE(edited.last().first().toString(), kept);
    QVERIFY(row.clearButton()->isVisible());
    QTest::mouseClick(row.clearButton(), Qt::LeftButton);
    QVERIFY(row.text().isEmpty());
    QCOMPARE(edited.last().first().toString(), QString());
    QVERIFY(!row.clearButton()->isVisible());
    QCOMPARE(row.lineEdit()->echoMode(), secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TestSignInControls::shakeRunsItsSequence()
{
    FieldShake shake(new QWidget);
    shake.setReduceMotion(false);
    shake.resize(200, 48);
    shake.show();
    QList<double> offsets;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { offsets << shake.offset(); });
    sampler.start(5);
    shake.setToken(1);
    QTRY_VERIFY(shake.offset() != 0.0);
    // Seven steps of 80 ms, the last one easing into 0, where the row stays.
    const auto *animation = shake.findChild<QVariantAnimation *>();
    QVERIFY(animation);
    QTRY_VERIFY_WITH_TIMEOUT(
        shake.offset() == 0.0 && animation->state() == QAbstractAnimation::Stopped, 3000);
    // A grace period: the steps run on the row's own timers, which no scheduler drives, and a step
    // that finds nothing left to do signals nothing, so staying put can only be seen over the
    // time of a few steps.
    QTest::qWait(3 * FieldShake::stepMilliseconds);
    QCOMPARE(shake.offset(), 0.0);
    // It moved both ways and by at most 6 points.
    QVERIFY(*std::max_element(offsets.begin(), offsets.end()) > 3);
    QVERIFY(*std::min_element(offsets.begin(), offsets.end()) < -3);
    QVERIFY(*std::max_element(offsets.begin(), offsets.end()) <= 6);

    // A token of 0 snaps back at once.
    shake.setToken(2);
    QTRY_VERIFY(shake.offset() != 0.0);
    shake.setToken(0);
    QCOMPARE(shake.offset(), 0.0);
    QVERIFY(!shake.isDimmed());
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    // A grace period, as above: the step timer of the cancelled shake must find nothing to move.
    QTest::qWait(3 * FieldShake::stepMilliseconds);
    QCOMPARE(shake.offset(), 0.0);
}

void TestSignInControls::newerShakeTakesOver()
{
    FieldShake shake(new QWidget);
    shake.setReduceMotion(false);
    shake.show();
    shake.setToken(1);
    QTRY_VERIFY(shake.offset() != 0.0);
    const int generation = shake.generation();
    shake.setToken(2);
    QCOMPARE(shake.generation(), generation + 1);
    const auto *animation = shake.findChild<QVariantAnimation *>();
    QVERIFY(animation);
    QTRY_VERIFY_WITH_TIMEOUT(
        shake.offset() == 0.0 && animation->state() == QAbstractAnimation::Stopped, 3000);
}

void TestSignInControls::reducedMotionDims()
{
    FieldShake shake(new QWidget);
    shake.setReduceMotion(true);
    shake.show();
    shake.setToken(1);
    QVERIFY(shake.isDimmed());
    QCOMPARE(shake.offset(), 0.0);
    shake.setToken(2); // a second shake keeps it dimmed; only its own pause ends the dimming
    QVERIFY(shake.isDimmed());
    QTRY_VERIFY(!shake.isDimmed());
    shake.setToken(0);
    QVERIFY(!shake.isDimmed());
}

void TestSignInControls::primaryButtonRunsWhileWorking()
{
    AuthPrimaryButton button("下一步");
    button.resize(300, 52);
    button.show();
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    button.setWorking(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(button.accessibleName(), QString::fromUtf8("下一步"));
}

void TestSignInControls::offerCapsule()
{
    JoinOfferCapsule unnamed(JoinOffer("org-1", QString(), "Ann"), false);
    unnamed.resize(300, 52);
    unnamed.show();
    QCOMPARE(unnamed.actionButton()->accessibleName(), QString::fromUtf8("加入 "));
    QSignalSpy join(&unnamed, &JoinOfferCapsule::joinRequested);
    QTest::mouseClick(&unnamed, Qt::LeftButton, {}, QPoint(40, 26));
    QCOMPARE(join.size(), 1);

    JoinOfferCapsule selected(JoinOffer("org-2", "星河", "Ann"), true);
    selected.resize(300, 52);
    selected.show();
    QSignalSpy again(&selected, &JoinOfferCapsule::joinRequested);
    QSignalSpy cancel(&selected, &JoinOfferCapsule::cancelRequested);
    QTest::mouseClick(&selected, Qt::LeftButton, {}, QPoint(40, 26));
    QCOMPARE(again.size(), 0);
    QTest::mouseClick(selected.actionButton(), Qt::LeftButton);
    QCOMPARE(cancel.size(), 1);
    QCOMPARE(selected.actionButton()->accessibleName(), QString::fromUtf8("取消 星河"));
}

void TestSignInControls::typingLoop()
{
    ManualScheduler scheduler;
    LoginTypingProgress progress;
    CancelSource cancel;
    runTypingLoop({QString::fromUtf8("做好"), QStringLiteral("x")}, &progress, scheduler,
                  cancel.token());
    QCOMPARE(progress.typed(), QString::fromUtf8("做"));
    scheduler.advance(85);
    QCOMPARE(progress.typed(), QString::fromUtf8("做好"));
    scheduler.advance(85);
    QVERIFY(progress.caretVisible());
    scheduler.advance(450);
    QVERIFY(!progress.caretVisible());
    scheduler.advance(450 * 3);
    QVERIFY(progress.caretVisible()); // four toggles end shown
    QCOMPARE(progress.typed(), QString::fromUtf8("做"));
    scheduler.advance(42);
    QCOMPARE(progress.typed(), QString());
    scheduler.advance(42 + 220);
    QCOMPARE(progress.typed(), QStringLiteral("x"));
    // Cancelled mid-phrase: the text stays as it is.
    cancel.cancel();
    scheduler.advance(1000);
    QCOMPARE(progress.typed(), QStringLiteral("x"));
}

// The picker lists the pictures that can be read here, whatever the letter case of their names,
// and no file of a type that cannot be read.
void TestSignInControls::avatarPickerListsOnlyReadablePictures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const QString &name :
         {QStringLiteral("photo.png"), QStringLiteral("IMG_0001.JPG"), QStringLiteral("scan.jpeg")})
        QVERIFY(picture.save(dir.filePath(name)));
    QFile text(dir.filePath(QStringLiteral("notes.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    const bool readsHeic = QImageReader::supportedImageFormats().contains("heic");
    QFile heic(dir.filePath(QStringLiteral("IMG_0002.HEIC")));
    QVERIFY(heic.open(QIODevice::WriteOnly));
    heic.close();

    const QStringList patterns = avatarFilePatterns();
    QVERIFY(patterns.contains(QStringLiteral("*.png")));
    QVERIFY(patterns.contains(QStringLiteral("*.PNG")));
    // Matched as a desktop dialog matches, letter for letter.
    QStringList listed = QDir(dir.path()).entryList(patterns, QDir::Files | QDir::CaseSensitive);
    QStringList expected {QStringLiteral("IMG_0001.JPG"), QStringLiteral("photo.png"),
                          QStringLiteral("scan.jpeg")};
    if (readsHeic)
        expected << QStringLiteral("IMG_0002.HEIC");
    listed.sort();
    expected.sort();
    QCOMPARE(listed, expected);
}

void TestSignInControls::avatarReaderRefusesLargeFiles()
{
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    const QString small = dir.filePath("small.png");
    QVERIFY(picture.save(small));
    const std::optional<AvatarImageReader::Avatar> read = AvatarImageReader::read(small);
    QVERIFY(read);
    QCOMPARE(read->image.size(), QSize(40, 30));
    QVERIFY(read->dataURL.startsWith("data:image/jpeg;base64,"));

    // A file over the cap is refused before it is decoded, whatever it holds.
    QFile large(dir.filePath("large.png"));
    QVERIFY(large.open(QIODevice::WriteOnly));
    QFile source(small);
    QVERIFY(source.open(QIODevice::ReadOnly));
    large.write(source.readAll());
    QVERIFY(large.resize(AvatarImageReader::maximumFileBytes + 1));
    large.close();
    QVERIFY(!AvatarImageReader::read(large.fileName()));
    QVERIFY(!AvatarImageReader::read(dir.filePath("missing.png")));
}

// The slider's two options are buttons a keyboard and a screen reader use: named by their
// text, checked while chosen, reached with Tab and chosen with Space; the pointer still drags.
void TestSignInControls::orgSliderOptionsAreButtons()
{
    const QStringList options {QStringLiteral("加入组织"), QStringLiteral("创建组织")};
    QWidget window;
    auto *slider = new AuthOrgSlider(options, &window);
    slider->setGeometry(0, 0, 300, int(AuthOrgSlider::height));
    window.resize(320, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy chosen(slider, &AuthOrgSlider::modeChosen);
    const QList<QAbstractButton *> buttons = slider->optionButtons();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->accessibleName(), options.at(0));
    QCOMPARE(buttons.at(1)->accessibleName(), options.at(1));
    QVERIFY(buttons.at(0)->isChecked() && !buttons.at(1)->isChecked());
    QAccessibleInterface *second = QAccessible::queryAccessibleInterface(buttons.at(1));
    QVERIFY(second);
    QVERIFY(second->role() == QAccessible::CheckBox || second->role() == QAccessible::Button);
    QVERIFY(!second->state().checked);

    buttons.at(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(buttons.at(1), Qt::Key_Space);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toString(), options.at(1));
    QCOMPARE(slider->mode(), options.at(1));
    QVERIFY(!buttons.at(0)->isChecked() && buttons.at(1)->isChecked());
    QVERIFY(QAccessible::queryAccessibleInterface(buttons.at(1))->state().checked);
    // Space on the chosen option changes nothing and keeps it chosen.
    QTest::keyClick(buttons.at(1), Qt::Key_Space);
    QCOMPARE(chosen.size(), 1);
    QVERIFY(buttons.at(1)->isChecked());
    // The pointer reaches the slider itself: a tap on the first half chooses the first.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(40, 18));
    QTRY_COMPARE(slider->mode(), options.at(0));
    QVERIFY(buttons.at(0)->isChecked());
}

// With motion on, a change of the mode glides the thumb along the slide curve: control points
// (0.2, 0) and (0, 1), 0.28 s. Set a tenth of the way in, the thumb stands where that curve puts
// it, well behind where an ease-out would.
void TestSignInControls::orgSliderGlidesAlongTheSlideCurve()
{
    Motion::overrideReduceMotion(false);
    const auto reset = qScopeGuard([] { Motion::overrideReduceMotion(std::nullopt); });
    const QStringList options {QStringLiteral("加入组织"), QStringLiteral("创建组织")};
    QWidget window;
    auto *slider = new AuthOrgSlider(options, &window);
    slider->setGeometry(0, 0, 300, int(AuthOrgSlider::height));
    window.resize(320, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(slider->thumbX(), 3.0);

    slider->setMode(options.at(1));
    QVariantAnimation *slide = slider->slideAnimation();
    QCOMPARE(slide->state(), QAbstractAnimation::Running);
    QCOMPARE(slide->duration(), 280);
    QCOMPARE(slide->easingCurve(), Motion::slideEasing());
    slide->pause();
    slide->setCurrentTime(28);
    const double expected = 3 + (150 - 3) * Motion::slideEasing().valueForProgress(0.1);
    QVERIFY2(qAbs(slider->thumbX() - expected) < 0.5,
             qPrintable(QStringLiteral("%1 against %2").arg(slider->thumbX()).arg(expected)));
    const double easeOut
        = 3 + (150 - 3) * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(0.1);
    QVERIFY(slider->thumbX() < easeOut - 8);
    slide->resume();
    QTRY_COMPARE(slide->state(), QAbstractAnimation::Stopped);
    QCOMPARE(slider->thumbX(), 150.0);

    // A released drag glides home along the same curve.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(200, 18));
    QTest::mouseMove(slider, QPoint(120, 18));
    QVERIFY(slider->isDragging());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(120, 18));
    QCOMPARE(slide->duration(), 280);
    QCOMPARE(slide->easingCurve(), Motion::slideEasing());
    QTRY_COMPARE(slide->state(), QAbstractAnimation::Stopped);
}

// Under reduced motion a change of the mode moves the thumb at once, and a released drag
// glides home with an ease-out of 0.08 s.
void TestSignInControls::orgSliderUnderReducedMotionJumpsAndGlidesShort()
{
    Motion::overrideReduceMotion(true);
    const auto reset = qScopeGuard([] { Motion::overrideReduceMotion(std::nullopt); });
    const QStringList options {QStringLiteral("加入组织"), QStringLiteral("创建组织")};
    QWidget window;
    auto *slider = new AuthOrgSlider(options, &window);
    slider->setGeometry(0, 0, 300, int(AuthOrgSlider::height));
    window.resize(320, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    slider->setMode(options.at(1));
    QCOMPARE(slider->slideAnimation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(slider->thumbX(), 150.0);

    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(200, 18));
    QTest::mouseMove(slider, QPoint(40, 18));
    QVERIFY(slider->isDragging());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(40, 18));
    QCOMPARE(slider->mode(), options.at(0));
    QCOMPARE(slider->slideAnimation()->duration(), 80);
    QCOMPARE(slider->slideAnimation()->easingCurve().type(), QEasingCurve::OutQuad);
    QTRY_COMPARE(slider->slideAnimation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(slider->thumbX(), 3.0);
}

QTEST_MAIN(TestSignInControls)
#include "tst_SignInControls.moc"
