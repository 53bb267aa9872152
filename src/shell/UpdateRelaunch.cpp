/*
 * Builds the callback that replaces the running program with an updated one, and clears leftovers
 * from the release tree. Empty start and quit arguments get defaults built on Qt.
 */
#include "UpdateRelaunch.h"

#include "ReleaseTree.h"
#include "SingleInstanceService.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>

namespace UpdateRelaunch {

UpdaterConfiguration::Relaunch make(SingleInstanceService &instance, Start start,
                                    std::function<void()> quit)
{
    if (!quit) {
        quit = [] {
            // Queued, so the callback can return true to its caller before the event loop ends.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        };
    }
    if (!start) {
        start = [](const QString &program, const QStringList &arguments) {
            return QProcess::startDetached(program, arguments);
        };
    }
    return [service = QPointer(&instance), start, quit](const QString &program,
                                                        const QStringList &arguments) {
        // The name must be free before the new program starts, or that program would find this
        // instance still holding it.
        if (service)
            service->release();
        if (!start(program, arguments)) {
            if (service)
                service->claim();
            return false;
        }
        quit();
        return true;
    };
}

void cleanUpReleaseTree()
{
    if (const auto tree = ReleaseTree::find(QCoreApplication::applicationFilePath()))
        tree->cleanUp();
}

} // namespace UpdateRelaunch
