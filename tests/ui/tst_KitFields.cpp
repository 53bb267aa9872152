/*
 * Checks how the text fields look when disabled, how they are recoloured, and how they treat text,
 * caret, selection, focus and Return. For the disabled look, a helper builds one field in a window
 * of its own and takes pictures of it, and a small function reduces a picture to a single contrast
 * figure that can be compared between states. The other tests build their widgets in place and
 * drive them with made-up key, mouse, clipboard and focus events. Some work is queued for a later
 * turn of the event loop: the tests first check that it has not happened yet and then poll for it,
 * so the order of the lines matters.
 */
#include "FormTextFieldRow.h"
#include "KelvraLineField.h"
#include "MacFieldInk.h"
#include "MacHomeSearchField.h"
#include "MacScrollableRemarkField.h"
#include "Motion.h"
#include "Palette.h"
#include "PlainInputFieldStyle.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A field over a light or a dark ground in a window of its own, shown.
struct FieldOnGround
{
    // The window is held by value and takes over the field when the layout adds it, so the field
    // goes with the struct and must not be deleted separately.
    QWidget window;
    QWidget *field = nullptr;
    // Kept because the contrast figures are measured against this same colour.
    QColor ground;

    // The kind is matched by name, and a name that matches none of the branches ends up as the
    // boxed field. With empty set, the fields that have a prompt show it, so the same measurement
    // then covers the placeholder.
    FieldOnGround(const QString &kind, bool dark, bool empty)
        : ground(dark ? Palette::inkFillColor() : Palette::panelColor())
    {
        const QString text = empty ? QString() : QStringLiteral("陈思雨 Chen");
        const QString prompt = QStringLiteral("填写昵称");
        if (kind == QLatin1String("inline")) {
            auto *edit = new QLineEdit(text);
            edit->setPlaceholderText(prompt);
            // On a dark ground the field is given a light ink.
            PlainInputFieldStyle::apply(edit, dark ? Palette::surfaceWhite() : Palette::inkColor());
            field = edit;
        } else if (kind == QLatin1String("line")) {
            // Only the inline kind is given an ink that follows the ground; the others keep their
            // own colours, which is why the dark row of the table uses inline alone.
            auto *edit = new KelvraLineField(prompt, prompt);
            edit->setText(text);
            field = edit;
        } else if (kind == QLatin1String("row")) {
            auto *row = new FormTextFieldRow(QStringLiteral("昵称"), prompt);
            row->setText(text);
            field = row;
        } else if (kind == QLatin1String("search")) {
            field = new MacHomeSearchField(text, prompt);
        } else if (kind == QLatin1String("remark")) {
            field = new MacScrollableRemarkField(text);
        } else {
            auto *box = new QPlainTextEdit(text);
            PlainInputFieldStyle::applyBoxed(box, 13);
            field = box;
        }
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, ground);
        window.setPalette(palette);
        auto *layout = new QVBoxLayout(&window);
        // With 12 pixels on each side, a window 76 high leaves 52 for a one-line field, and one
        // 120 high leaves 96 for the multi-line boxes. The width left is 320 - 24 = 296.
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(field);
        window.resize(320,
                      kind == QLatin1String("boxed") || kind == QLatin1String("remark") ? 120 : 76);
        // The window keeps the focus, so that no caret blinks in what is compared.
        window.setFocusPolicy(Qt::StrongFocus);
        // Setting the focus before the window is shown makes the window the one to receive it when
        // it becomes active, ahead of the field.
        window.setFocus();
        window.show();
        // A QVERIFY here would only leave the constructor while the calling test went on, so the
        // failure is reported as a warning.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the window was not shown");
    }

    // Grabs the window within the field's rectangle, not the field alone, so that the ground shows
    // through wherever the field is translucent. RGB32 has no alpha, which leaves plain colours to
    // compare pixel by pixel.
    QImage picture()
    {
        return window.grab(field->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// How far the most strongly drawn pixel stands from the ground.
int strongestInk(const QImage &picture, const QColor &ground)
{
    // The distance is absolute, so dark ink on light and light ink on dark score alike: ground 250
    // with a pixel at 30 gives 220, and so does ground 30 with a pixel at 250. Only lightness
    // counts; a change of hue alone goes unnoticed. A picture without pixels gives 0.
    int strongest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            strongest = std::max(
                strongest, std::abs(QColor(picture.pixel(x, y)).lightness() - ground.lightness()));
    }
    return strongest;
}

} // namespace

class tst_KitFields : public QObject
{
    Q_OBJECT

private slots:
    // Must come before a field is built: the disabled picture is taken straight after
    // setEnabled(false), with no wait for a fade.
    void initTestCase() { Motion::overrideReduceMotion(true); }

    // A disabled field greys its text, its placeholder and its caption, and fades its box, on a
    // light ground and on a dark one, while staying readable.
    void disabledFieldsLookDimmed_data()
    {
        // The row names are used in the file names of the saved pictures as well, so each has to
        // be distinct.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("empty");

        QTest::newRow("inline field, light") << "inline" << false << false;
        QTest::newRow("inline field, dark") << "inline" << true << false;
        QTest::newRow("inline placeholder") << "inline" << false << true;
        QTest::newRow("line field") << "line" << false << false;
        QTest::newRow("line placeholder") << "line" << false << true;
        QTest::newRow("form row with its caption") << "row" << false << false;
        QTest::newRow("search field") << "search" << false << false;
        QTest::newRow("remark field") << "remark" << false << false;
        QTest::newRow("boxed field") << "boxed" << false << false;
    }
    void disabledFieldsLookDimmed()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dark);
        QFETCH(bool, empty);

        FieldOnGround shown(kind, dark, empty);
        // This picture serves twice, as the measure for the disabled one and as the exact result
        // expected once the field is enabled again.
        const QImage enabled = shown.picture();
        shown.field->setEnabled(false);
        const QImage disabled = shown.picture();
        // With KELVRA_SCREENSHOT_DIR set, the two states side by side, for a person to look at.
        if (const QByteArray dir = qgetenv("KELVRA_SCREENSHOT_DIR"); !dir.isEmpty()) {
            // The gap of 12 between the two states is filled with the ground. Two pictures 296
            // wide make an image of 604, with the second starting at 308.
            QImage both(enabled.width() * 2 + 12, enabled.height(), QImage::Format_RGB32);
            both.fill(shown.ground);
            QPainter painter(&both);
            painter.drawImage(0, 0, enabled);
            painter.drawImage(enabled.width() + 12, 0, disabled);
            // The painter has to finish with the image before it is saved; otherwise it would stay
            // active on it until the end of the block.
            painter.end();
            both.save(QStringLiteral("%1/kit-field-disabled-%2.png")
                          .arg(QString::fromLocal8Bit(dir), QTest::currentDataTag())
                          .replace(QLatin1Char(' '), QLatin1Char('-'))
                          .remove(QLatin1Char(',')));
        }
        // The limits below form a band. The enabled ink must exceed 40, so a blank picture cannot
        // pass. The disabled ink may reach at most 60 percent of it, written in whole numbers as
        // after * 10 <= before * 6, and must still be at least 12. With 200 before, 12 to 120
        // passes.
        const int before = strongestInk(enabled, shown.ground);
        const int after = strongestInk(disabled, shown.ground);
        QVERIFY2(before > 40, qPrintable(QString::number(before)));
        // Well under the enabled ink, yet still there to read.
        QVERIFY2(after * 10 <= before * 6,
                 qPrintable(QStringLiteral("%1 then %2").arg(before).arg(after)));
        QVERIFY2(after >= 12, qPrintable(QString::number(after)));

        if (kind == QLatin1String("boxed")) {
            // Inside the rounded corner, clear of the text: the fill alone.
            const QPoint fill(6, enabled.height() - 6);
            // The sample lies 6 pixels in from the left and bottom edges; in a picture 96 high
            // that is the point (6, 90).
            const int filled
                = std::abs(QColor(enabled.pixel(fill)).lightness() - shown.ground.lightness());
            const int faded
                = std::abs(QColor(disabled.pixel(fill)).lightness() - shown.ground.lightness());
            // The fill has to weaken without vanishing: a difference of 0 would mean that the box
            // had melted into the ground.
            QVERIFY2(filled > faded && faded > 0,
                     qPrintable(QStringLiteral("%1 then %2").arg(filled).arg(faded)));
        }
        // Enabled again, it draws as before.
        shown.field->setEnabled(true);
        // The comparison is exact, so one leftover pixel of the dimmed state fails it.
        QCOMPARE(shown.picture(), enabled);
    }

    // The anchor and the field do not share a direct parent: the field sits one level deeper, in a
    // container that is the anchor's sibling. The search therefore has to look inside siblings,
    // and must find this field before it considers the rest of the page.
    void inkFindsTheFieldBesideIt()
    {
        // Field and anchor are siblings in a row; a decoy field sits in a later row.
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        auto *row = new QWidget;
        auto *rowLayout = new QHBoxLayout(row);
        auto *inner = new QWidget;
        auto *innerLayout = new QHBoxLayout(inner);
        auto *field = new QLineEdit;
        innerLayout->addWidget(new QLabel(QStringLiteral("icon")));
        innerLayout->addWidget(field);
        rowLayout->addWidget(inner);
        auto *ink = new MacFieldInk(Qt::red, Qt::blue);
        rowLayout->addWidget(ink);
        column->addWidget(row);
        column->addWidget(new QLineEdit);
        // The search works from the widget tree alone, so it already succeeds before the page is
        // shown.
        QCOMPARE(MacFieldInk::findField(ink), field);

        // Inking waits for the next turn of the event loop.
        page.show();
        // The placeholder is still empty here, which shows that neither the constructor nor show()
        // has inked the field. The polling that follows lets the event loop run.
        QVERIFY(field->placeholderText().isEmpty());
        QTRY_COMPARE(field->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(field->palette().color(QPalette::PlaceholderText), QColor(Qt::blue));
        // A transparent base and no frame let whatever lies behind the field show through. The
        // default placeholder is filled in because the field had none.
        QCOMPARE(field->palette().color(QPalette::Base).alpha(), 0);
        QVERIFY(!field->hasFrame());
        QCOMPARE(field->placeholderText(), QStringLiteral("搜索任务或项目"));
        // The anchor takes no room of its own, so placing it in a row leaves the row's contents as
        // wide as before.
        QCOMPARE(ink->size(), QSize(0, 0));

        // A later change recolours on the next turn and keeps the caller's placeholder.
        field->setPlaceholderText(QStringLiteral("搜索客户"));
        ink->setColors(Qt::green, Qt::gray);
        // Still red straight after the call: the new colours are queued, not applied at once. Code
        // that needs them has to let the event loop turn first.
        QCOMPARE(field->palette().color(QPalette::Text), QColor(Qt::red));
        QTRY_COMPARE(field->palette().color(QPalette::Text), QColor(Qt::green));
        QCOMPARE(field->palette().color(QPalette::PlaceholderText), QColor(Qt::gray));
        QCOMPARE(field->placeholderText(), QStringLiteral("搜索客户"));
    }

    void inkWithoutAFieldChangesNothing()
    {
        QWidget page;
        auto *layout = new QHBoxLayout(&page);
        auto *button = new QPushButton(QStringLiteral("x"));
        layout->addWidget(button);
        auto *ink = new MacFieldInk(Qt::red, Qt::blue);
        layout->addWidget(ink);
        // Taken before inking, to prove that a button in the same row is not mistaken for a field
        // and recoloured.
        const QPalette before = button->palette();
        QVERIFY(!MacFieldInk::findField(ink));
        // Called directly, so the case without a field is reached at once and not on a later turn.
        ink->applyInk();
        QCOMPARE(button->palette(), before);

        // An anchor deleted before its queued run leaves nothing behind to run.
        auto *gone = new MacFieldInk(Qt::red, Qt::blue, &page);
        gone->scheduleInk();
        delete gone;
        // There is no assertion because getting past this line is the check: a queued run that
        // still reached the deleted anchor would use freed memory here.
        QCoreApplication::processEvents();
    }

    void remarkFieldBinding()
    {
        MacScrollableRemarkField remark(QStringLiteral("第一行"));
        QSignalSpy edited(&remark, &MacScrollableRemarkField::textEdited);
        QCOMPARE(remark.toPlainText(), QStringLiteral("第一行"));
        QCOMPARE(remark.accessibleName(), QStringLiteral("任务备注"));
        remark.show();
        QVERIFY(QTest::qWaitForWindowExposed(&remark));

        // The caret is moved to the end first, or the typed letters would land in front of the
        // text.
        remark.moveCursor(QTextCursor::End);
        QTest::keyClicks(&remark, QStringLiteral("ab"));
        QCOMPARE(edited.count(), 2);
        // The signal carries the whole text, not just the character typed.
        QCOMPARE(edited.last().at(0).toString(), QStringLiteral("第一行ab"));
        QCOMPARE(remark.text(), QStringLiteral("第一行ab"));
        // Return adds a line here, unlike in the search field, where it submits.
        QTest::keyClick(&remark, Qt::Key_Return);
        QCOMPARE(remark.text(), QStringLiteral("第一行ab\n"));

        // The same text from outside keeps the caret; a different one replaces the text
        // without reporting it back as an edit.
        QTextCursor caret = remark.textCursor();
        // The text is six characters long, counting the line break, so a caret at 2 would give
        // away a jump to either the start or the end.
        caret.setPosition(2);
        remark.setTextCursor(caret);
        // Cleared here so that the final count of 0 covers both calls of setText below.
        edited.clear();
        remark.setText(QStringLiteral("第一行ab\n"));
        QCOMPARE(remark.textCursor().position(), 2);
        remark.setText(QStringLiteral("新的备注"));
        QCOMPARE(remark.toPlainText(), QStringLiteral("新的备注"));
        QCOMPARE(edited.count(), 0);
    }

    // The field is writable only when it is both editable and enabled; each of the last two rows
    // switches off one of the two conditions.
    void remarkFieldEditability_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("writable");
        QTest::newRow("editable") << true << true << true;
        QTest::newRow("not editable") << false << true << false;
        QTest::newRow("editable but disabled") << true << false << false;
    }

    void remarkFieldEditability()
    {
        QFETCH(bool, editable);
        QFETCH(bool, enabled);
        QFETCH(bool, writable);
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *remark = new MacScrollableRemarkField(QStringLiteral("备注"), editable);
        layout->addWidget(remark);
        // The parent is disabled, not the field, as happens when a whole form is locked; the field
        // has to follow a state that it only inherits.
        host.setEnabled(enabled);
        QCOMPARE(remark->isReadOnly(), !writable);
        // Becoming read-only must not take away selection by mouse, so that the text can still be
        // copied.
        QVERIFY(remark->textInteractionFlags() & Qt::TextSelectableByMouse);
        host.resize(300, 120);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Dragging across the text selects it in every case.
        QWidget *viewport = remark->viewport();
        QTextCursor first(remark->document());
        // cursorRect() answers in viewport coordinates, and the mouse events go to the viewport
        // too, so the drag runs along the middle of the first line from x = 2 to x = 120.
        const QPoint start = remark->cursorRect(first).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(2, start.y()));
        QTest::mouseMove(viewport, QPoint(120, start.y()));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(120, start.y()));
        QVERIFY(remark->textCursor().hasSelection());
        host.setEnabled(true);
        // Enabling the parent brings back the field's own setting. A field created as not editable
        // stays read-only, so the disabled spell must not overwrite that choice.
        QCOMPARE(remark->isReadOnly(), !editable);
    }

    void remarkFieldReportsFocus()
    {
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *remark = new MacScrollableRemarkField;
        auto *other = new QLineEdit;
        layout->addWidget(remark);
        layout->addWidget(other);
        QSignalSpy focus(remark, &MacScrollableRemarkField::focusChanged);
        host.show();
        // Focus events are delivered only within an active window, so exposure alone would not be
        // enough.
        QVERIFY(QTest::qWaitForWindowActive(&host));
        remark->setFocus();
        // The count is checked after each move, so a signal sent twice for one change, or one
        // missing, shows up at the step that caused it.
        QTRY_COMPARE(focus.count(), 1);
        other->setFocus();
        QTRY_COMPARE(focus.count(), 2);
        QCOMPARE(focus.at(0).at(0).toBool(), true);
        QCOMPARE(focus.at(1).at(0).toBool(), false);
    }

    void searchFieldSubmitsOnReturnOnly()
    {
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *field = new MacHomeSearchField(QString(), QStringLiteral("搜索"));
        layout->addWidget(field);
        auto *defaultButton = new QPushButton(QStringLiteral("默认"));
        layout->addWidget(defaultButton);
        QSignalSpy submitted(field, &MacHomeSearchField::submitted);
        QSignalSpy edited(field, &QLineEdit::textEdited);
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("cut"));
        QCOMPARE(edited.count(), 3);
        QCOMPARE(field->text(), QStringLiteral("cut"));
        // The event is built by hand because its accepted flag is read afterwards. An accepted
        // Return goes no further; an ignored one would travel on to the parent widget.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
        QVERIFY(press.isAccepted());
        // A total of 1 also shows that typing the three letters before it submitted nothing, and
        // the text stays in the field afterwards.
        QCOMPARE(submitted.count(), 1);
        QCOMPARE(field->text(), QStringLiteral("cut"));

        QCOMPARE(field->font().pixelSize(), 14);
        QCOMPARE(field->palette().color(QPalette::PlaceholderText),
                 Palette::withOpacity(Palette::inkColor(), 0.58));
        QCOMPARE(field->placeholderText(), QStringLiteral("搜索"));
    }

    void searchFieldSyncKeepsTheCaretOnEqualText()
    {
        MacHomeSearchField field(QStringLiteral("脚本"), QString());
        // Position 1 lies between the two characters. A plain setText would move the caret to 2,
        // so the check tells whether equal text is really skipped.
        field.setCursorPosition(1);
        field.syncText(QStringLiteral("脚本"));
        QCOMPARE(field.cursorPosition(), 1);
        field.syncText(QStringLiteral("拍摄计划"));
        QCOMPARE(field.text(), QStringLiteral("拍摄计划"));
    }

    // Line breaks and tabs pasted or typed into a one-line field arrive as spaces; the caret
    // stays after what was put in.
    void oneLineFieldsFlattenWhatTheyReceive_data()
    {
        // A carriage return with its line feed is one break and becomes one space, not two, so
        // every row ends up with the same five characters.
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("stored");
        QTest::newRow("line feed") << "开场\n结尾"
                                   << "开场 结尾";
        QTest::newRow("carriage return and line feed") << "开场\r\n结尾"
                                                       << "开场 结尾";
        QTest::newRow("tab") << "开场\t结尾"
                             << "开场 结尾";
        QTest::newRow("plain") << "开场 结尾"
                               << "开场 结尾";
    }
    void oneLineFieldsFlattenWhatTheyReceive()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, stored);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new KelvraLineField(QStringLiteral("子任务标题"), QStringLiteral("子任务"));
        auto *row = new FormTextFieldRow(QStringLiteral("账号名"), QStringLiteral("请输入"));
        layout->addWidget(field);
        layout->addWidget(row);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The cast gives both entries the same pointer type, without which the braced list would
        // not compile.
        for (QLineEdit *edit : {static_cast<QLineEdit *>(field), row->field()}) {
            edit->setFocus();
            QApplication::clipboard()->setText(pasted);
            edit->paste();
            QCOMPARE(edit->text(), stored);
            // The caret must end up behind the pasted text, here at 5. Replacing the field's
            // contents to flatten them could easily leave it elsewhere.
            QCOMPARE(edit->cursorPosition(), int(stored.size()));
        }
    }

    void lineFieldLook()
    {
        KelvraLineField field(QStringLiteral("子任务标题"), QStringLiteral("子任务"));
        QCOMPARE(field.placeholderText(), QStringLiteral("子任务标题"));
        QCOMPARE(field.accessibleName(), QStringLiteral("子任务"));
        QCOMPARE(field.font().pixelSize(), 15);
        // A minimum width of 0 lets a narrow layout squeeze the field, while the height never goes
        // below 44.
        QCOMPARE(field.minimumSizeHint(), QSize(0, 44));
        QVERIFY(field.sizeHint().height() >= 44);
        QVERIFY(!field.hasFrame());
        QCOMPARE(field.palette().color(QPalette::Text), Palette::inkColor());
        // No submit of its own: Return is left to the container.
        QSignalSpy edited(&field, &QLineEdit::textEdited);
        QTest::keyClicks(&field, QStringLiteral("a"));
        QCOMPARE(edited.count(), 1);
    }

    // A value longer than the field shows its start whenever the field is not being edited;
    // a context menu taking focus for a moment leaves the caret and selection alone.
    void longValueShowsItsStart_data()
    {
        // The step names steer the test body. setFocused has no branch of its own there: it takes
        // the path shared with the other focused cases and stops after the typing.
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("showsStart");
        QTest::newRow("set while unfocused") << "set" << true;
        QTest::newRow("typed, then focus moved on") << "typedThenLeft" << true;
        QTest::newRow("set while focused") << "setFocused" << false;
        QTest::newRow("focused again from code") << "refocused" << false;
        QTest::newRow("context menu took focus") << "popup" << false;
    }

    void longValueShowsItsStart()
    {
        QFETCH(QString, step);
        QFETCH(bool, showsStart);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new KelvraLineField(QStringLiteral("邮箱"), QStringLiteral("邮箱"));
        auto *other = new QLineEdit;
        layout->addWidget(field);
        layout->addWidget(other);
        // At 140 pixels the address of 42 characters cannot fit, so it matters which end of it is
        // in view.
        window.setFixedWidth(140);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QString value = QStringLiteral("wangxiaoming.production@example-studio.com");

        if (step == QLatin1String("set") || step == QLatin1String("refocused")) {
            // The focus is placed elsewhere first, so the text arrives while the field is not
            // being edited.
            other->setFocus();
            field->setText(value);
            if (step == QLatin1String("refocused")) {
                field->setFocus();
                QTRY_VERIFY(field->hasFocus());
                // Focus given from code puts the caret behind the last character, at 42, so the
                // end is shown and not the start.
                QCOMPARE(field->cursorPosition(), value.size());
            }
        } else {
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            // All but the last character is set from code and the last one is typed: 41
            // characters, then an m. The value is thus finished by a real edit, and End makes sure
            // that the letter lands behind the rest.
            field->setText(value.chopped(1));
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClicks(field, value.right(1));
            QCOMPARE(field->text(), value);
            if (step == QLatin1String("typedThenLeft")) {
                other->setFocus(Qt::TabFocusReason);
                QTRY_VERIFY(other->hasFocus());
            } else if (step == QLatin1String("popup")) {
                field->selectAll();
                // A focus-out event with the popup reason stands in for an opening context menu,
                // so no menu has to be opened and closed. The selection must survive it.
                QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
                QApplication::sendEvent(field, &out);
                QVERIFY(field->hasSelectedText());
            }
        }
        // Selecting everything leaves the caret at the end of the text, so the popup case is
        // expected to be away from 0 just like the other focused cases.
        QCOMPARE(field->cursorPosition() == 0, showsStart);
        // Painting scrolls the text to the caret: the start is in view exactly when it is at 0.
        field->grab();
        // The caret rectangle is read after the grab because only painting updates the scroll
        // offset. At position 0 the caret lies near the left edge, and at the end of an overlong
        // text near the right, so the middle of the field tells the two apart.
        const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QCOMPARE(caret.center().x() < field->width() / 2, showsStart);
    }
};

// Defines a main function of its own, so this source has to be built into a program separate from
// other tests that do the same.
QTEST_MAIN(tst_KitFields)
#include "tst_KitFields.moc"
