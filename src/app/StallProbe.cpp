#include "AppTab.h"
#include "MacSidebar.h"
#include "MacSidebarTabButton.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QShortcut>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

// With KELVRA_STALL_PROBE=1 the client watches its own main thread from its first painted frame
// on: the longest time the thread spends between two waits for events (one pass of its event
// loop, all it handles in that pass) is the longest it kept the window from answering, and the
// worst is printed at exit as "stall-max-ms N". A timer that fires every few milliseconds would
// see the same, late by as much, but would wake the thread for each tick and spend CPU the
// client does not; this watch notes the time as the thread goes to wait and as it wakes, which
// costs two clock reads a pass. The whole-client bench drives it through standard input, one
// command a line:
//   "stall"  prints "stall-ms N", the worst pass since the first paint or the last such line,
//            and stops the watch;
//   "watch"  watches again, from now on, until the next "stall";
//   "cpu"    prints "cpu-s N", the CPU time the whole process has spent so far, the threads that
//            have ended included (a bench that sums the threads it finds misses those);
//   "refresh" watches again and asks the page shown for a refresh, as F5 does (a page without
//            one has a page behind it refresh the store), then prints "refresh-sent"; a later
//            "stall" gives the worst pass since;
//   "notices" shows the notices page and prints "notices-shown";
//   "pages"  watches again while it shows each page of the sidebar in turn, top to bottom, and
//            prints for each "page INDEX paint-ms N stall-ms N tab NAME": the time from the click
//            to the page's first painted frame (-1 when nothing was painted: the page showed
//            already), the worst pass from the click until half a second after it, and the
//            page's tab; then "pages-done", and the watch stops.
// Nothing of it exists unless the variable is set.

namespace {

constexpr int pageSettleMs = 500;

// A page's name in the probe's lines.
const char *tabName(AppTab tab)
{
    switch (tab) {
    case AppTab::Home:
        return "home";
    case AppTab::Tasks:
        return "tasks";
    case AppTab::Notice:
        return "notices";
    case AppTab::Projects:
        return "projects";
    case AppTab::FilmStudies:
        return "film-studies";
    case AppTab::Finance:
        return "finance";
    case AppTab::Profile:
        return "profile";
    }
    return "?";
}

class StallProbe;
// The probe the main context's waits report to, and the wait they stand in for.
StallProbe *activeProbe = nullptr;
GPollFunc plainPoll = nullptr;

class StallProbe : public QObject
{
public:
    explicit StallProbe(QApplication *app)
        : QObject(app)
    {
        app->installEventFilter(this);
        m_clock.start();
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
        // Any widget of a shown window: a window its opaque children cover whole gets no paint
        // of its own (as the main window of a start that opens a kept session).
        if (!m_painted && widget->window()->isVisible()) {
            m_painted = true;
            watch();
        }
        if (m_pageClicked >= 0 && m_paintMs < 0 && !isInSidebar(widget))
            m_paintMs = nowMs() - m_pageClicked;
        return false;
    }

public:
    // The thread goes to wait: the pass since it woke (or since the watch began) ends.
    void waiting()
    {
        if (!m_watching)
            return;
        const double now = nowMs();
        const double pass = now - std::max(m_woke, m_watchFrom);
        m_worst = std::max(m_worst, pass);
        m_worstEver = std::max(m_worstEver, pass);
    }
    void woke() { m_woke = nowMs(); }

private:
    double nowMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }

    void watch()
    {
        m_watchFrom = nowMs();
        m_watching = true;
        m_worst = 0;
    }

    void readCommand()
    {
        char bytes[256] = {};
        const ssize_t size = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (size <= 0) {
            m_input->setEnabled(false);
            return;
        }
        // Commands sent close together arrive in one read: each line is one, and a line cut
        // off by the read is finished by the next.
        m_pending += QByteArray(bytes, size);
        qsizetype end = m_pending.indexOf('\n');
        while (end >= 0) {
            const QByteArray command = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            run(command);
            end = m_pending.indexOf('\n');
        }
    }

    void run(const QByteArray &command)
    {
        if (command == "stall") {
            std::printf("stall-ms %.1f\n", m_worst);
            std::fflush(stdout);
            m_worst = 0;
            m_watching = false;
        } else if (command == "watch") {
            watch();
        } else if (command == "cpu") {
            timespec spent {};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
            std::printf("cpu-s %.6f\n", double(spent.tv_sec) + double(spent.tv_nsec) / 1e9);
            std::fflush(stdout);
        } else if (command == "refresh") {
            watch();
            refreshShownPage();
            std::printf("refresh-sent\n");
            std::fflush(stdout);
        } else if (command == "notices") {
            for (const QPointer<MacSidebarTabButton> &button : sidebarButtons()) {
                if (button && button->item() == AppTab::Notice)
                    button->click();
            }
            std::printf("notices-shown\n");
            std::fflush(stdout);
        } else if (command == "pages") {
            m_pages = sidebarButtons();
            m_nextPage = 0;
            watch();
            showNextPage();
        }
    }

    // The F5 shortcut of the page on screen, triggered; for a page without one, that of a page
    // behind it, which refreshes the same store.
    static void refreshShownPage()
    {
        QShortcut *behind = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (QShortcut *shortcut : window->findChildren<QShortcut *>()) {
                const auto *owner = qobject_cast<QWidget *>(shortcut->parent());
                if (shortcut->key() != QKeySequence(QKeySequence::Refresh) || !owner)
                    continue;
                if (owner->isVisible()) {
                    emit shortcut->activated();
                    return;
                }
                if (!behind)
                    behind = shortcut;
            }
        }
        if (behind)
            emit behind->activated();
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
            m_watching = false;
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
        m_pageClicked = nowMs();
        const char *name = tabName(button->item());
        button->click();
        QTimer::singleShot(pageSettleMs, this, [this, name] {
            std::printf("page %lld paint-ms %.1f stall-ms %.1f tab %s\n", qlonglong(m_nextPage),
                        m_paintMs, m_worst, name);
            std::fflush(stdout);
            ++m_nextPage;
            showNextPage();
        });
    }

    QElapsedTimer m_clock;
    QSocketNotifier *m_input = nullptr;
    QByteArray m_pending;
    bool m_painted = false;
    bool m_watching = false;
    double m_watchFrom = 0;
    double m_woke = 0;
    double m_worst = 0;
    double m_worstEver = 0;
    QList<QPointer<MacSidebarTabButton>> m_pages;
    qsizetype m_nextPage = 0;
    double m_pageClicked = -1;
    double m_paintMs = -1;
};

gint watchedPoll(GPollFD *fds, guint count, gint timeout)
{
    if (activeProbe)
        activeProbe->waiting();
    const gint ready = plainPoll(fds, count, timeout);
    if (activeProbe)
        activeProbe->woke();
    return ready;
}

void installStallProbe()
{
    if (qEnvironmentVariableIntValue("KELVRA_STALL_PROBE") != 1)
        return;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // The main thread's event loop waits in GLib's default context; without GLib's loop there is
    // nothing to watch.
    if (!app || !QAbstractEventDispatcher::instance()
        || !QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib")) {
        std::fprintf(stderr, "stall probe: the main thread does not run GLib's event loop\n");
        return;
    }
    activeProbe = new StallProbe(app);
    QObject::connect(activeProbe, &QObject::destroyed, [] { activeProbe = nullptr; });
    GMainContext *context = g_main_context_default();
    plainPoll = g_main_context_get_poll_func(context);
    g_main_context_set_poll_func(context, &watchedPoll);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installStallProbe)
