#pragma once

#include <QObject>

// Shared flag behind a CancelSource and its tokens; emits once when cancelled.
class CancelState : public QObject
{
    Q_OBJECT
public:
    bool isCancelled() const { return m_cancelled; }
    void cancel();

signals:
    void cancelRequested();

private:
    bool m_cancelled = false;
};
