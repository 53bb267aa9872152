/*
 * Exercises the shared widgets through their public interface and checks fonts, geometry, colours,
 * signals and accessible names, then fills a whole gallery with them and grabs it as an image. Qt
 * Test runs the private slots one after another; a slot with a partner ending in _data runs once
 * for each row of that partner's table. The tests share only the motion setting made at the start
 * and build what they need as locals. Where a result depends on a finished layout or a closing
 * dialog, the test waits for exposure or polls before it compares.
 */
#include "../../src/ui/gallery/KitGallery.h"
#include "../../src/ui/gallery/KitGalleryFieldSections.h"
#include "../../src/ui/gallery/KitGallerySecondSections.h"
#include "FilledScrollContents.h"
#include "FixedClock.h"
#include "FormSection.h"
#include "FormTextFieldRow.h"
#include "KelvraTextRole.h"
#include "MacCompactActionButton.h"
#include "MacFormActionButton.h"
#include "MacFormSheet.h"
#include "MenuFieldLabel.h"
#include "Motion.h"
#include "OverlayChromeHeader.h"
#include "PendingItemConfirmation.h"
#include "QuietBusyMark.h"
#include "SheetCircleButton.h"
#include "SyncStatusMark.h"
#include "TaskSurfaceCard.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QtTest>

// Qt Test finds the tests through the meta-object, so both Q_OBJECT and the private slots section
// are needed: a function moved out of that section is no longer run, and nothing reports it.
class tst_KitComponents : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the override is in place before a widget is built.
    // Several checks read a state straight after setting it, such as a dialog being gone right
    // after a click, and leave no time for a transition to end.
    void initTestCase() { Motion::overrideReduceMotion(true); }

    // Role and weight travel as plain int, which QFETCH can fetch by type name without registering
    // an enum as a meta-type.
    void textRoleFonts_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weight");
        QTest::newRow("display") << int(KelvraTextRole::Display) << 28 << int(QFont::DemiBold);
        QTest::newRow("title") << int(KelvraTextRole::Title) << 22 << int(QFont::DemiBold);
        QTest::newRow("headline") << int(KelvraTextRole::Headline) << 17 << int(QFont::DemiBold);
        QTest::newRow("body") << int(KelvraTextRole::Body) << 15 << int(QFont::Normal);
        QTest::newRow("caption") << int(KelvraTextRole::Caption) << 13 << int(QFont::Medium);
        QTest::newRow("micro") << int(KelvraTextRole::Micro) << 11 << int(QFont::Medium);
    }

    void textRoleFonts()
    {
        QFETCH(int, role);
        QFETCH(int, size);
        QFETCH(int, weight);
        // The int is cast back to the role here. The size is compared in pixels: QFont reports a
        // pixelSize of -1 when it was set in points, so a role defined in points fails even if it
        // looks right.
        const QFont font = fontForRole(KelvraTextRole(role));
        QCOMPARE(font.pixelSize(), size);
        QCOMPARE(int(font.weight()), weight);
    }

    // All four combinations of the two flags. The first two rows expect the same symbol, so open
    // counts only while upDown is false.
    void menuFieldChevron_data()
    {
        QTest::addColumn<bool>("upDown");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("up-down wins over open") << true << true << "chevron.up.chevron.down";
        QTest::newRow("up-down closed") << true << false << "chevron.up.chevron.down";
        QTest::newRow("open") << false << true << "chevron.up";
        QTest::newRow("closed") << false << false << "chevron.down";
    }

    void menuFieldChevron()
    {
        QFETCH(bool, upDown);
        QFETCH(bool, open);
        QFETCH(QString, symbol);
        MenuFieldLabel label(QStringLiteral("场地费"), KelvraTextRole::Caption, upDown, open);
        QCOMPARE(label.chevronSymbol(), symbol);
        QCOMPARE(label.font().pixelSize(), 13);
    }

    void textFieldRow()
    {
        FormTextFieldRow row(QStringLiteral("金额"), QStringLiteral("0.00"));
        row.resize(120, 10);
        // The minimum itself is checked, not the height after the resize above, since it is the
        // minimum that a layout respects when room is short.
        QVERIFY(row.minimumHeight() >= 52);
        // The alignment is a set of flags, so only the right-hand bit is tested and a vertical
        // flag may stand beside it.
        QVERIFY(row.field()->alignment() & Qt::AlignRight);
        QCOMPARE(row.field()->placeholderText(), QStringLiteral("0.00"));
        QCOMPARE(row.field()->accessibleName(), QStringLiteral("金额"));
        QSignalSpy edited(&row, &FormTextFieldRow::textEdited);
        QTest::keyClicks(row.field(), QStringLiteral("12"));
        // keyClicks sends one key at a time, so the two characters give two signals.
        QCOMPARE(edited.count(), 2);
        // QLineEdit::setText puts the caret at the end, here 2. Starting from 1 therefore tells a
        // skipped update from a repeated one.
        row.field()->setCursorPosition(1);
        row.setText(QStringLiteral("12")); // same text: the caret stays
        QCOMPARE(row.field()->cursorPosition(), 1);
    }

    void formSectionCaption()
    {
        // The braces matter: with round brackets the line would declare a function taking a
        // function, not a section. An empty caption must create no label at all.
        FormSection none {QString()};
        QVERIFY(!none.caption());
        none.resize(300, 100);
        none.show();
        // With no caption above it, the card starts at the very top of the section.
        QCOMPARE(none.card()->y(), 0);
        // A card without rows is two insets high.
        QCOMPARE(none.card()->sizeHint().height(), 16);

        // A single space is not empty, so it does get a label, and its text is not trimmed.
        FormSection space(QStringLiteral(" "));
        QVERIFY(space.caption());
        QCOMPARE(space.caption()->text(), QStringLiteral(" "));
    }

    // The third argument is an optional horizontal inset. Left out, all four sides take the 8 of
    // the second argument; given as 16, it replaces left and right while top and bottom stay at 8.
    void surfaceCardInsets()
    {
        TaskSurfaceCard plain(4, 8, std::nullopt, 20);
        QCOMPARE(plain.contentLayout()->contentsMargins(), QMargins(8, 8, 8, 8));
        TaskSurfaceCard wide(4, 8, 16.0, 20);
        QCOMPARE(wide.contentLayout()->contentsMargins(), QMargins(16, 8, 16, 8));
    }

    void overlayHeaderClose()
    {
        OverlayChromeHeader without(QStringLiteral("新建任务"), QStringLiteral("关闭新建任务"),
                                    false);
        // With the third argument false the pointer is null, so a caller has to check it before
        // use.
        QVERIFY(!without.closeButton());

        OverlayChromeHeader header(QStringLiteral("新建任务"), QStringLiteral("关闭新建任务"));
        QSignalSpy closed(&header, &OverlayChromeHeader::closeRequested);
        header.resize(400, 100);
        header.show();
        QCOMPARE(header.closeButton()->accessibleName(), QStringLiteral("关闭新建任务"));
        // The same click is made twice. The 1 at the end proves that it reaches the button, so the
        // 0 before it comes from the disabled state and not from a click that missed.
        header.setCloseDisabled(true);
        QTest::mouseClick(header.closeButton(), Qt::LeftButton);
        QCOMPARE(closed.count(), 0);
        header.setCloseDisabled(false);
        QTest::mouseClick(header.closeButton(), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
    }

    // The accessory stands right after the title, the room left over goes before the close
    // button, and a title too long for the row is cut while the accessory stays after it.
    void overlayHeaderAccessoryFollowsTheTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short title") << QStringLiteral("新建任务") << false;
        QTest::newRow("long title")
            << QStringLiteral("一个很长很长很长很长很长很长很长的标题") << true;
    }
    void overlayHeaderAccessoryFollowsTheTitle()
    {
        QFETCH(QString, title);
        QFETCH(bool, cut);
        auto *accessory = new QWidget;
        // A fixed size lets the layout move the accessory but not stretch it, so the gaps measured
        // below belong to the header.
        accessory->setFixedSize(60, 20);
        OverlayChromeHeader header(title, QStringLiteral("关闭"), true, accessory);
        header.resize(cut ? 360 : 600, 100);
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        const QRect titleBox = header.titleLabel()->geometry();
        QCOMPARE(titleBox.left(), 40);
        // QRect::right() is the last column inside the box, left + width - 1, hence the + 1 before
        // the gap of 8. A title 88 wide starting at 40 ends at 127, and the accessory starts at
        // 136.
        QCOMPARE(accessory->geometry().left(), titleBox.right() + 1 + 8);
        // The same rule from the other side: in a header 600 wide the button's last column is 600
        // - 40 - 1 = 559.
        QCOMPARE(header.closeButton()->geometry().right(), header.width() - 40 - 1);
        QVERIFY(header.closeButton()->geometry().left() - accessory->geometry().right() - 1 >= 16);
        // The label holds the shortened text itself, ending in the ellipsis character U+2026. A
        // title that fits keeps exactly its preferred width, or the accessory would drift away
        // from it.
        QCOMPARE(header.titleLabel()->text() != title, cut);
        if (cut)
            QVERIFY(header.titleLabel()->text().endsWith(QChar(0x2026)));
        else
            QCOMPARE(titleBox.width(), header.titleLabel()->sizeHint().width());

        // A new title takes its own width again.
        header.setTitle(QStringLiteral("拍摄"));
        // The new title may be laid out in a later turn of the event loop, so text and position
        // are polled.
        QTRY_COMPARE(header.titleLabel()->text(), QStringLiteral("拍摄"));
        QTRY_COMPARE(accessory->geometry().left(), header.titleLabel()->geometry().right() + 1 + 8);
        // Another resize must not bring back the earlier title or a cut one.
        header.resize(header.width() + 40, 100);
        QTRY_COMPARE(header.titleLabel()->text(), QStringLiteral("拍摄"));
    }

    // There are two ways to close, the button and Escape. Both are tried while busy and must give
    // nothing; both are tried again afterwards and must give one signal each, hence 2.
    void formSheetBusyLocksClosing()
    {
        MacFormSheet sheet(QStringLiteral("问题反馈"));
        QCOMPARE(sheet.closeButton()->accessibleName(), QStringLiteral("关闭问题反馈"));
        QSignalSpy closed(&sheet, &MacFormSheet::closeRequested);
        sheet.show();
        sheet.setBusy(true);
        QTest::mouseClick(sheet.closeButton(), Qt::LeftButton);
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QCOMPARE(closed.count(), 0);
        sheet.setBusy(false);
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QTest::mouseClick(sheet.closeButton(), Qt::LeftButton);
        QCOMPARE(closed.count(), 2);
    }

    void formActionLooks()
    {
        // The two buttons differ only in the last argument, which must not change the colours
        // while the second is false.
        MacFormActionButton destructiveSecondary(QStringLiteral("删除"), false, true);
        MacFormActionButton secondary(QStringLiteral("删除"), false, false);
        QCOMPARE(destructiveSecondary.fillColor(), secondary.fillColor());
        QCOMPARE(destructiveSecondary.labelColor(), secondary.labelColor());
        MacFormActionButton primary(QStringLiteral("提交"), true, false);
        primary.setEnabled(false);
        QCOMPARE(primary.drawnOpacity(), 0.38);
        QCOMPARE(primary.height(), 44);
        MacCompactActionButton compact(QStringLiteral("查看"));
        QCOMPARE(compact.sizeHint().height(), 28);
        // The text width is rounded up before 24 is added, so the last glyph is not clipped: an
        // advance of 25.3 gives 26 + 24 = 50.
        QCOMPARE(
            compact.sizeHint().width(),
            int(std::ceil(QFontMetricsF(compact.font()).horizontalAdvance(QStringLiteral("查看"))))
                + 24);
    }

    // Failure wins when both states are set, and the busy mark is hidden. With neither set, the
    // mark still takes 16 by 16, so its neighbours do not shift, but it has no accessible name to
    // announce.
    void syncMark()
    {
        SyncStatusMark mark;
        mark.setBusy(true);
        mark.setFailed(true);
        QVERIFY(mark.showsAlert());
        QVERIFY(!mark.busyMark()->isMarkVisible());
        QCOMPARE(mark.accessibleName(), QStringLiteral("无网络"));
        mark.setFailed(false);
        mark.setBusy(false);
        QCOMPARE(mark.size(), QSize(16, 16));
        QVERIFY(mark.accessibleName().isEmpty());
        QVERIFY(mark.busyMark()->accessibleName().isEmpty());
    }

    void returnTakesOnlyAnActionThatCanBeUndone_data()
    {
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<bool>("runs");
        QTest::newRow("a deletion is cancelled") << true << false;
        QTest::newRow("a restore runs") << false << true;
    }

    // Return pressed as the dialog comes up: an irreversible deletion is never taken by it.
    void returnTakesOnlyAnActionThatCanBeUndone()
    {
        QFETCH(bool, destructive);
        QFETCH(bool, runs);
        QWidget page;
        // The action writes to this list through a reference, so the list is declared before the
        // confirmation and outlives it.
        QList<QVariant> ran;
        PendingItemConfirmation confirm(
            QStringLiteral("彻底删除这条记录？"), QStringLiteral("彻底删除"), destructive,
            QStringLiteral("彻底删除后无法恢复。"),
            [&ran](const QVariant &item) { ran.append(item); }, &page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        confirm.setItem(QStringLiteral("r1"));
        QMessageBox *box = confirm.dialog();
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // The key goes to the box and not to a button, so the box's own default button decides
        // what Return does.
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!confirm.dialog());
        QCOMPARE(ran.size(), runs ? 1 : 0);
        // The item is cleared whichever way the dialog ended, so the same object can ask again.
        QVERIFY(!confirm.item().isValid());
    }

    void pendingConfirmation()
    {
        QWidget page;
        QList<QVariant> ran;
        PendingItemConfirmation confirm(
            QStringLiteral("删除这笔流水？"), QStringLiteral("删除"), true,
            QStringLiteral("删除后可在「归档 → 已删除」恢复。"),
            [&ran](const QVariant &item) { ran.append(item); }, &page);
        page.show();
        // Writing true with no item presents nothing.
        confirm.setPresence(true);
        QVERIFY(!confirm.dialog());

        // An item given while disabled is held back, not dropped: no dialog appears, and enabling
        // alone then presents it.
        confirm.setEnabled(false);
        confirm.setItem(QStringLiteral("r1"));
        QVERIFY(!confirm.presence());
        QVERIFY(!confirm.dialog());
        confirm.setEnabled(true);
        QVERIFY(confirm.dialog());

        // Cancel: no action, item cleared.
        auto *cancel
            = confirm.dialog()->findChild<QPushButton *>(QStringLiteral("confirmationCancel"));
        // The buttons are found by object name, which leaves the visible text to be checked on its
        // own. Neither pointer is used after its click, when the dialog may be gone.
        QCOMPARE(cancel->text(), QStringLiteral("取消"));
        cancel->click();
        QVERIFY(ran.isEmpty());
        QVERIFY(!confirm.item().isValid());

        // The action runs once with the presented item.
        confirm.setItem(QStringLiteral("r2"));
        auto *action
            = confirm.dialog()->findChild<QPushButton *>(QStringLiteral("confirmationAction"));
        QCOMPARE(confirm.dialog()->buttonRole(action), QMessageBox::DestructiveRole);
        action->click();
        // Comparing the whole list rules out both a second run and a leftover r1 from the
        // cancelled round.
        QCOMPARE(ran, QList<QVariant> {QStringLiteral("r2")});
        QVERIFY(!confirm.item().isValid());
        QVERIFY(!confirm.dialog());
    }

    void galleryRendersOffscreen()
    {
        // A fixed moment keeps sections that depend on the date the same on every run. The clock
        // is declared before the gallery, so it is destroyed after it.
        const FixedClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 0),
                                         QTimeZone(QByteArrayLiteral("Asia/Shanghai"))));
        KitGallery gallery;
        KitGallerySecondSections::addTo(gallery, clock);
        KitGalleryFieldSections::addTo(gallery);
        // Every component of the panes, tiles, menus, pickers, calendar and toggles stands in it.
        QSet<QString> shown;
        // className() gives the nearest class that has Q_OBJECT, so a component without the macro
        // would appear under the name of its base.
        for (const QObject *child : gallery.findChildren<QObject *>())
            shown.insert(QString::fromLatin1(child->metaObject()->className()));
        // The names are plain strings: renaming a class breaks no build here but fails the check,
        // which prints the name not found.
        for (const char *component : {"ProfileSelectMark",
                                      "ProfileSelectAction",
                                      "ProfileSelectBar",
                                      "ProfilePaneHeader",
                                      "ProfilePaneHairline",
                                      "ProfilePaneIcon",
                                      "ProfilePaneMenuButton",
                                      "ProfilePaneList",
                                      "ProfilePaneHoverRow",
                                      "ProfilePaneSourceRow",
                                      "TaskTile",
                                      "SectionHeading",
                                      "ProjectTile",
                                      "KelvraChoiceMenu",
                                      "KelvraMultiChoiceMenu",
                                      "KelvraMenuRow",
                                      "KelvraAnchoredPopover",
                                      "KelvraDeadlinePopover",
                                      "KelvraDeadlinePicker",
                                      "KelvraPersonPopover",
                                      "MacWheelColumn",
                                      "WheelScrollColumn",
                                      "ArchiveRangeCalendar",
                                      "MacSwitch",
                                      "MacSegmentedControl",
                                      "ArchiveCalendarDayButton"})
            QVERIFY2(shown.contains(QLatin1String(component)), component);
        // Sizing to the full height brings the whole page into one grab.
        gallery.resize(1280, gallery.fullHeight());
        gallery.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        const QImage image = gallery.grab().toImage();
        // A grab is measured in device pixels: at a ratio of 2, a page 3000 high gives an image of
        // 2560 by 6000.
        QCOMPARE(image.size(), QSize(1280, gallery.fullHeight()) * gallery.devicePixelRatio());
        // A full alpha near the corner shows that the page paints its own ground there.
        QVERIFY(image.pixelColor(5, 5).alpha() == 255);
        // The page lies on the wash, and every scrolled strip in it on what holds it.
        VERIFY_SCROLL_AREAS_CLEAR(&gallery);
    }
};

// The class is defined in a source file, so its moc output is included below, after the definition
// it refers to.
QTEST_MAIN(tst_KitComponents)
#include "tst_KitComponents.moc"
