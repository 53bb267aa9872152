#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>

// The registry of the main window's open overlays: each host registers its close action on
// appearing and unregisters on leaving.
class MacPageOverlayBridge : public QObject
{
    Q_OBJECT
public:
    using Dismiss = std::function<void()>;

    explicit MacPageOverlayBridge(QObject *parent = nullptr);

    bool isPresented() const { return m_isPresented; }
    const QList<QUuid> &order() const { return m_order; }
    bool contains(const QUuid &id) const { return m_dismissers.contains(id); }

    void registerOverlay(const QUuid &id, Dismiss dismiss);
    void unregisterOverlay(const QUuid &id);

signals:
    // After every register and every effective unregister, even without a change.
    void presentedChanged(bool isPresented);

private:
    void publish();

    bool m_isPresented = false;
    QHash<QUuid, Dismiss> m_dismissers;
    QList<QUuid> m_order;
};
