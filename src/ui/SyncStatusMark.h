#pragma once

#include <QWidget>

class QuietBusyMark;

// The sync spinner, or a red alert sign when the connection failed.
class SyncStatusMark : public QWidget
{
    Q_OBJECT
public:
    explicit SyncStatusMark(QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    bool isFailed() const { return m_failed; }
    void setBusy(bool busy);
    void setFailed(bool failed);

    bool showsAlert() const { return m_failed; }
    QuietBusyMark *busyMark() const { return m_busyMark; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QuietBusyMark *m_busyMark;
    bool m_busy = false;
    bool m_failed = false;
};
