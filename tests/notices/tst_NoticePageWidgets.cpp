#include <QtTest>

class TestNoticePageWidgets : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestNoticePageWidgets)
#include "tst_NoticePageWidgets.moc"
