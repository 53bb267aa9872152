#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

// The yardstick of the start-up bench: a bare Qt window of the client's size with a CJK label.
// Prints "first-paint" on standard output once its first frame is painted.

namespace {

class FirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            m_done = true;
            QTimer::singleShot(0, [] {
                std::printf("first-paint\n");
                std::fflush(stdout);
            });
        }
        return false;
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.installEventFilter(new FirstPaint(&app));
    QWidget window;
    window.resize(1280, 840);
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QString::fromUtf8("早上好，今天有三个任务待处理"));
    label->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 22));
    layout->addWidget(label, 0, Qt::AlignCenter);
    window.show();
    return app.exec();
}
