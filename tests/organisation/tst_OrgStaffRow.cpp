#include "OrgStaffRow.h"
#include "ProfilePaneMenuButton.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

OrgStaffRow::Inputs member(const QString &id, const QString &name)
{
    OrgStaffRow::Inputs inputs;
    inputs.row.id = id;
    inputs.row.name = name;
    inputs.showsMenu = true;
    inputs.canSelect = true;
    return inputs;
}

} // namespace

// A row acts on the member it showed when the press came: a list that changes between the
// press and the release (the row given to another member) takes the click nowhere.
class tst_OrgStaffRow : public QObject
{
    Q_OBJECT

private slots:
    void clickActsOnThePressedMember_data()
    {
        QTest::addColumn<bool>("onMenu");
        QTest::addColumn<bool>("rebound");
        QTest::newRow("row, same member") << false << false;
        QTest::newRow("row, given to another") << false << true;
        QTest::newRow("menu, same member") << true << false;
        QTest::newRow("menu, given to another") << true << true;
    }
    void clickActsOnThePressedMember()
    {
        QFETCH(bool, onMenu);
        QFETCH(bool, rebound);
        OrgStaffRow row;
        row.resize(360, row.height());
        row.setInputs(member(QStringLiteral("m-099"), QStringLiteral("甲")));
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QSignalSpy clicks(&row, onMenu ? &OrgStaffRow::menuClicked : &OrgStaffRow::clicked);
        QWidget *target = onMenu ? static_cast<QWidget *>(row.menuButton()) : &row;
        const QPoint at = onMenu ? row.menuButton()->rect().center() : QPoint(20, row.height() / 2);
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        if (rebound)
            row.setInputs(member(QStringLiteral("m-031"), QStringLiteral("乙")));
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
        QCOMPARE(clicks.size(), rebound ? 0 : 1);
        // The next press on the member shown now goes through.
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QCOMPARE(clicks.size(), rebound ? 1 : 2);
    }
};

QTEST_MAIN(tst_OrgStaffRow)
#include "tst_OrgStaffRow.moc"
