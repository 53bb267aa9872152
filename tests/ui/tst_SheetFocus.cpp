#include "MacOverlayHost.h"
#include "Motion.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A sheet's content: a field and two buttons.
QWidget *sheetContent(const QString &name)
{
    auto *content = new QWidget;
    content->setObjectName(name);
    auto *column = new QVBoxLayout(content);
    auto *field = new QLineEdit(content);
    field->setObjectName(name + QStringLiteral("Field"));
    column->addWidget(field);
    for (const QString &button : {QStringLiteral("Ok"), QStringLiteral("Cancel")}) {
        auto *push = new QPushButton(button, content);
        push->setObjectName(name + button);
        column->addWidget(push);
    }
    return content;
}

// Content that gives its own field the focus as it shows, as the task detail does.
class SelfFocusingContent : public QWidget
{
public:
    SelfFocusingContent()
    {
        setObjectName(QStringLiteral("self"));
        auto *column = new QVBoxLayout(this);
        auto *button = new QPushButton(QStringLiteral("Ok"), this);
        button->setObjectName(QStringLiteral("selfOk"));
        column->addWidget(button);
        m_field = new QLineEdit(this);
        m_field->setObjectName(QStringLiteral("selfField"));
        column->addWidget(m_field);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        m_field->setFocus(Qt::OtherFocusReason);
    }

private:
    QLineEdit *m_field;
};

// A page of two buttons, with sheets shown over it.
struct Page
{
    QWidget window;
    QPushButton *first = nullptr;
    QPushButton *second = nullptr;

    Page()
    {
        window.resize(900, 760);
        auto *row = new QHBoxLayout(&window);
        first = new QPushButton(QStringLiteral("first"), &window);
        second = new QPushButton(QStringLiteral("second"), &window);
        row->addWidget(first);
        row->addWidget(second);
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }

    MacOverlayHost *sheet(const QString &name) { return sheetOf(sheetContent(name)); }

    MacOverlayHost *sheetOf(QWidget *content)
    {
        auto *host = new MacOverlayHost(
            content, MacOverlayHost::Options(), [] {}, &window);
        host->show();
        return host;
    }
};

QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

void tab(bool forward = true)
{
    QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
}

} // namespace

class tst_SheetFocus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Motion::overrideReduceMotion(true); }

    void focusGoesInGoesRoundAndComesBack()
    {
        Page page;
        QVERIFY(page.show());
        page.second->setFocus(Qt::TabFocusReason);
        MacOverlayHost *sheet = page.sheet(QStringLiteral("a"));
        QTRY_COMPARE(focusName(), QStringLiteral("aField"));

        // Tab stays among the sheet's controls, both ways round.
        tab();
        QCOMPARE(focusName(), QStringLiteral("aOk"));
        tab();
        QCOMPARE(focusName(), QStringLiteral("aCancel"));
        tab();
        QCOMPARE(focusName(), QStringLiteral("aField"));
        tab(false);
        QCOMPARE(focusName(), QStringLiteral("aCancel"));

        // Hidden, the sheet gives the focus back to the control that had it.
        sheet->hide();
        QCOMPARE(QApplication::focusWidget(), page.second);
        sheet->show();
        QTRY_COMPARE(focusName(), QStringLiteral("aField"));
        // Gone, likewise.
        delete sheet;
        QTRY_COMPARE(QApplication::focusWidget(), page.second);
    }

    void aSheetThatFocusesItsFieldAsItShowsGivesTheFocusBack()
    {
        Page page;
        QVERIFY(page.show());
        page.second->setFocus(Qt::TabFocusReason);
        MacOverlayHost *sheet = page.sheetOf(new SelfFocusingContent);
        QCOMPARE(focusName(), QStringLiteral("selfField"));
        // The sheet moves the focus in a later turn of the event loop when it does: keeping it
        // is seen over a few turns. The same below.
        QTest::qWait(10);
        QCOMPARE(focusName(), QStringLiteral("selfField"));
        sheet->hide();
        QCOMPARE(QApplication::focusWidget(), page.second);
        sheet->show();
        QTRY_COMPARE(focusName(), QStringLiteral("selfField"));
        delete sheet;
        QTRY_COMPARE(QApplication::focusWidget(), page.second);
    }

    void aSheetThatPicksItsFocusKeepsIt()
    {
        Page page;
        QVERIFY(page.show());
        page.first->setFocus(Qt::TabFocusReason);
        MacOverlayHost *sheet = page.sheet(QStringLiteral("b"));
        sheet->findChild<QWidget *>(QStringLiteral("bCancel"))->setFocus(Qt::OtherFocusReason);
        QTest::qWait(10);
        QCOMPARE(focusName(), QStringLiteral("bCancel"));
        delete sheet;
        QTRY_COMPARE(QApplication::focusWidget(), page.first);
    }

    void theNextSheetKeepsTheFocus()
    {
        Page page;
        QVERIFY(page.show());
        page.first->setFocus(Qt::TabFocusReason);
        QPointer<MacOverlayHost> sheet = page.sheet(QStringLiteral("c"));
        QTRY_COMPARE(focusName(), QStringLiteral("cField"));
        // One sheet closes and the next opens in the same turn: the focus goes to the new one.
        delete sheet.data();
        MacOverlayHost *next = page.sheet(QStringLiteral("d"));
        QTRY_COMPARE(focusName(), QStringLiteral("dField"));
        QTest::qWait(10);
        QCOMPARE(focusName(), QStringLiteral("dField"));
        // The next sheet shows first and the last one goes after, in the same turn.
        QPointer<MacOverlayHost> last = next;
        next = page.sheet(QStringLiteral("f"));
        last->hide();
        last->deleteLater();
        QTRY_COMPARE(focusName(), QStringLiteral("fField"));
        QTRY_VERIFY(!last);
        QTest::qWait(10);
        QCOMPARE(focusName(), QStringLiteral("fField"));
        // A sheet over a sheet gives the focus back to the one under it.
        MacOverlayHost *over = page.sheet(QStringLiteral("e"));
        QTRY_COMPARE(focusName(), QStringLiteral("eField"));
        tab();
        tab();
        tab();
        QCOMPARE(focusName(), QStringLiteral("eField"));
        delete over;
        QTRY_COMPARE(focusName(), QStringLiteral("fField"));
        delete next;
        QTRY_COMPARE(QApplication::focusWidget(), page.first);
    }
};

QTEST_MAIN(tst_SheetFocus)
#include "tst_SheetFocus.moc"
