#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// With KELVRA_REPORT_FIRST_PAINT=1 the client prints "first-paint" on standard output once its
// first window has painted, and "home-shown" once the home page has; the start-up bench reads them.

namespace {

class FirstPaintReport : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        // The home page's own area may be covered by its children, which paint instead.
        if (event->type() == QEvent::Show && widget->objectName() == QLatin1String("todayView"))
            m_homeVisible = true;
        if (event->type() != QEvent::Paint)
            return false;
        // Any widget of a shown window: a window its opaque children cover whole gets no paint
        // of its own (as the main window of a start that opens a kept session).
        if (!m_painted && widget->window()->isVisible())
            report(&m_painted, "first-paint");
        if (m_painted && !m_home && m_homeVisible)
            report(&m_home, "home-shown");
        if (m_painted && m_home)
            deleteLater();
        return false;
    }

private:
    // Printed once the paint has been handled and the frame flushed.
    void report(bool *flag, const char *marker)
    {
        *flag = true;
        QTimer::singleShot(0, [marker] {
            std::printf("%s\n", marker);
            std::fflush(stdout);
        });
    }

    bool m_painted = false;
    bool m_home = false;
    bool m_homeVisible = false;
};

void installFirstPaintReport()
{
    if (qEnvironmentVariableIntValue("KELVRA_REPORT_FIRST_PAINT") != 1)
        return;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->installEventFilter(new FirstPaintReport(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintReport)
