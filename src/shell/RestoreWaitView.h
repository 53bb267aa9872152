#pragma once

#include <QWidget>

class KelvraFeedback;
class MacTrafficLights;
class QLabel;
class QAbstractButton;
class QuietBusyMark;

// Shown at the main window's size while a restored session waits for the service: a busy mark,
// or, when the service could not be reached, the store's message and a retry button.
class RestoreWaitView : public QWidget
{
    Q_OBJECT
public:
    explicit RestoreWaitView(QWidget *parent = nullptr);

    // An empty message shows the busy mark.
    void setFailure(const QString &message);
    QuietBusyMark *busyMark() const { return m_busy; }
    QLabel *messageLabel() const;
    QAbstractButton *retryButton() const { return m_retry; }

signals:
    void retryRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QWidget *m_wash;
    MacTrafficLights *m_lights;
    QuietBusyMark *m_busy;
    KelvraFeedback *m_message;
    QAbstractButton *m_retry;
};
