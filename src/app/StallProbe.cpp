#include "MacSidebar.h"
#include "MacSidebarTabButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QShortcut>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

// With KELVRA_STALL_PROBE=1 the client watches its own main thread from its first painted frame
// on: a timer due every 5 ms notes how late it fires, and the worst lateness is printed at exit
// as "stall-max-ms N". The whole-client bench drives it through standard input, one command a
// line:
//   "stall"  prints "stall-ms N", the worst lateness since the first paint or the last such
//            line, and stops the watch, so that an idle client spends nothing on it;
//   "refresh" watches again and asks the page shown for a refresh, as F5 does, then prints
//            "refresh-sent"; a later "stall" gives the worst lateness since;
//   "pages"  watches again while it shows each page of the sidebar in turn, top to bottom, and
//            prints for each "page INDEX paint-ms N stall-ms N": the time from the click to the
//            page's first painted frame, and the worst lateness from the click until half a
//            second after it; then "pages-done", and the watch stops.
// Nothing of it exists unless the variable is set.

namespace {

constexpr int tickMs = 5;
constexpr int pageSettleMs = 500;

class StallProbe : public QObject
{
public:
    explicit StallProbe(QApplication *app)
        : QObject(app)
    {
        app->installEventFilter(this);
        m_ticks.setTimerType(Qt::PreciseTimer);
        m_ticks.setInterval(tickMs);
        connect(&m_ticks, &QTimer::timeout, this, &StallProbe::tick);
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            std::printf("stall-max-ms %.1f\n", m_worstEver);
            std::fflush(stdout);
        });
        m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_input, &QSocketNotifier::activated, this, &StallProbe::readCommand);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        if (!m_clock.isValid() && widget->isWindow()) {
            m_clock.start();
            m_last = 0;
            m_ticks.start();
        }
        if (m_pageClicked >= 0 && m_paintMs < 0 && !isInSidebar(widget))
            m_paintMs = double(m_clock.nsecsElapsed()) / 1e6 - m_pageClicked;
        return false;
    }

private:
    void tick()
    {
        const double now = double(m_clock.nsecsElapsed()) / 1e6;
        const double late = std::max(0.0, now - m_last - tickMs);
        m_worst = std::max(m_worst, late);
        m_worstEver = std::max(m_worstEver, late);
        m_last = now;
    }

    void readCommand()
    {
        char line[64] = {};
        const ssize_t size = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (size <= 0) {
            m_input->setEnabled(false);
            return;
        }
        const QByteArray command = QByteArray(line, size).trimmed();
        if (command == "stall") {
            std::printf("stall-ms %.1f\n", m_worst);
            std::fflush(stdout);
            m_worst = 0;
            m_ticks.stop();
        } else if (command == "refresh") {
            m_worst = 0;
            m_last = double(m_clock.nsecsElapsed()) / 1e6;
            m_ticks.start();
            refreshShownPage();
            std::printf("refresh-sent\n");
            std::fflush(stdout);
        } else if (command == "pages") {
            m_pages = sidebarButtons();
            m_nextPage = 0;
            m_last = double(m_clock.nsecsElapsed()) / 1e6;
            m_ticks.start();
            showNextPage();
        }
    }

    // The F5 shortcut of the page on screen, triggered.
    static void refreshShownPage()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (QShortcut *shortcut : window->findChildren<QShortcut *>()) {
                const auto *owner = qobject_cast<QWidget *>(shortcut->parent());
                if (shortcut->key() == QKeySequence(QKeySequence::Refresh) && owner
                    && owner->isVisible()) {
                    emit shortcut->activated();
                    return;
                }
            }
        }
    }

    QList<QPointer<MacSidebarTabButton>> sidebarButtons() const
    {
        QList<QPointer<MacSidebarTabButton>> buttons;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (auto *sidebar = window->findChild<MacSidebar *>()) {
                for (MacSidebarTabButton *button : sidebar->buttons())
                    buttons << button;
            }
        }
        return buttons;
    }

    bool isInSidebar(const QWidget *widget) const
    {
        for (const QWidget *w = widget; w; w = w->parentWidget()) {
            if (qobject_cast<const MacSidebar *>(w))
                return true;
        }
        return false;
    }

    void showNextPage()
    {
        if (m_nextPage >= m_pages.size()) {
            std::printf("pages-done\n");
            std::fflush(stdout);
            m_pageClicked = -1;
            m_ticks.stop();
            return;
        }
        const QPointer<MacSidebarTabButton> button = m_pages.at(m_nextPage);
        if (!button) {
            ++m_nextPage;
            showNextPage();
            return;
        }
        m_worst = 0;
        m_paintMs = -1;
        m_pageClicked = double(m_clock.nsecsElapsed()) / 1e6;
        button->click();
        QTimer::singleShot(pageSettleMs, this, [this] {
            std::printf("page %lld paint-ms %.1f stall-ms %.1f\n", qlonglong(m_nextPage),
                        m_paintMs, m_worst);
            std::fflush(stdout);
            ++m_nextPage;
            showNextPage();
        });
    }

    QTimer m_ticks;
    QElapsedTimer m_clock;
    QSocketNotifier *m_input = nullptr;
    double m_last = 0;
    double m_worst = 0;
    double m_worstEver = 0;
    QList<QPointer<MacSidebarTabButton>> m_pages;
    qsizetype m_nextPage = 0;
    double m_pageClicked = -1;
    double m_paintMs = -1;
};

void installStallProbe()
{
    if (qEnvironmentVariableIntValue("KELVRA_STALL_PROBE") != 1)
        return;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        new StallProbe(app);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installStallProbe)
