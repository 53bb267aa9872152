/*
 * Keeps one overlay host in step with the updater: each change signal leads to render, which
 * creates, keeps or removes it. Automatic checks start from four places, the first appearance,
 * enabling, activation and a repeating timer, and all go through requestAutomaticCheck. Nothing is
 * requested before appeared() has run or while disabled.
 */
#include "MacAppUpdatePresentation.h"

#include "DetachedTask.h"
#include "MacAppUpdateSheet.h"
#include "MacAppUpdater.h"
#include "MacFormSheet.h"
#include "MacOverlayHost.h"

#include <QCoreApplication>
#include <QResizeEvent>

MacAppUpdatePresentation::MacAppUpdatePresentation(MacAppUpdater &updater, QWidget *host,
                                                   Scheduler &scheduler,
                                                   std::function<bool()> isActive, QObject *parent)
    : QObject(parent)
    , m_updater(&updater)
    , m_parent(host)
    , m_scheduler(scheduler)
    , m_schedulerLifetime(scheduler.lifetime())
    , m_isActive(std::move(isActive))
{
    connect(&updater, &MacAppUpdater::changed, this, &MacAppUpdatePresentation::render);
    // The updater may already be showing, and no signal would announce that.
    render();
}

MacAppUpdatePresentation::~MacAppUpdatePresentation()
{
    // The pending call captures `this`, so it must be cancelled; the weak pointer tells whether
    // the scheduler still exists to do so.
    if (m_timer && !m_schedulerLifetime.expired())
        m_scheduler.cancelCall(m_timer);
    delete m_host;
}

void MacAppUpdatePresentation::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Before the first appearance only the flag is stored; appeared() then makes the request.
    if (m_appeared && m_enabled)
        requestAutomaticCheck();
}

void MacAppUpdatePresentation::appeared()
{
    if (m_appeared)
        return;
    m_appeared = true;
    scheduleTimer();
    if (m_enabled)
        requestAutomaticCheck();
}

void MacAppUpdatePresentation::becameActive()
{
    if (m_appeared && m_enabled)
        requestAutomaticCheck();
}

void MacAppUpdatePresentation::requestAutomaticCheck()
{
    if (m_updater)
        runDetached(m_updater->checkForUpdates(false), "MacAppUpdatePresentation: check");
}

void MacAppUpdatePresentation::scheduleTimer()
{
    m_timer = m_scheduler.callAfter(timerMilliseconds, [this] {
        m_timer = 0;
        // Set up again before the tests, so the timer goes on while disabled or inactive and those
        // rounds are merely skipped. Without an `isActive` function the application counts as
        // active.
        scheduleTimer();
        if (m_enabled && (!m_isActive || m_isActive()))
            requestAutomaticCheck();
    });
}

void MacAppUpdatePresentation::render()
{
    // A destroyed updater counts as not showing, so its sheet is taken down.
    const bool showing = m_updater && m_updater->showing();
    if (showing && !m_host && m_parent) {
        MacAppUpdater *updater = m_updater;
        auto *sheet = new MacAppUpdateSheet(*updater);
        MacOverlayHost::Options options;
        options.panelWidth = sheetWidth;
        options.fitsContent = true;
        // Closing is allowed only while the updater is idle, not in the middle of a download or
        // installation.
        options.canClose = [updater = m_updater] {
            return updater && updater->activity() == MacUpdateActivity::Idle;
        };
        m_host = new MacOverlayHost(
            sheet, options,
            [updater = m_updater] {
                if (updater)
                    updater->dismissSheet();
            },
            m_parent);
        m_host->setObjectName(QStringLiteral("appUpdateHost"));
        m_host->setGeometry(m_parent->rect());
        m_host->raise();
        m_host->show();
    } else if (!showing && m_host) {
        m_host->hide();
        // Deleted later because the change may come from the host's own dismiss callback. The
        // pointer is cleared at once so that the next render can build a new host.
        m_host->deleteLater();
        m_host = nullptr;
    }
    if (m_host) {
        // The panel fits the sheet's height when it lays out; the sheet changes with each state,
        // after this (it renders from the same change), so the panel is laid out again after.
        QMetaObject::invokeMethod(
            m_host,
            [host = m_host] {
                // Old and new size are equal: the event only triggers the layout. With the host as
                // context, the queued call is dropped if the host is destroyed first.
                QResizeEvent again(host->size(), host->size());
                QCoreApplication::sendEvent(host, &again);
            },
            Qt::QueuedConnection);
    }
}
