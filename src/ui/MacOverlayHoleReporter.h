#pragma once

#include <QUuid>
#include <QWidget>

// Sits behind an overlay panel, as large as the panel, and reports the panel's rectangle in
// the window as the hole of its overlay; when it goes away it clears the hole it reported.
class MacOverlayHoleReporter : public QWidget
{
    Q_OBJECT
public:
    MacOverlayHoleReporter(const QUuid &owner, QWidget *parent = nullptr);
    ~MacOverlayHoleReporter() override;

    QUuid owner() const { return m_owner; }
    QUuid sourceID() const { return m_sourceID; }
    void reportHole();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QUuid m_owner;
    QUuid m_sourceID;
    bool m_alive = true;
};
