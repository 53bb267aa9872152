#include <QtTest>
class tst_NoticeModel : public QObject { Q_OBJECT };
QTEST_MAIN(tst_NoticeModel)
#include "tst_NoticeModel.moc"
