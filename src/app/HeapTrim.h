#pragma once

#include <QObject>

class QTimer;
class SessionStore;

// Hands the heap's free pages back to the system once the store has been quiet for a moment.
// A refresh parses and replaces large answers; the allocator keeps what they freed unless asked,
// which would leave the client holding its peak for as long as it runs.
class HeapTrim : public QObject
{
public:
    static constexpr int quietMilliseconds = 400;

    explicit HeapTrim(SessionStore *store, QObject *parent = nullptr);

private:
    QTimer *m_quiet;
};
