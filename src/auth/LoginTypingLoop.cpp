/*
 * Types each phrase into a LoginTypingProgress, blinks the caret, deletes the text again and moves
 * on to the next phrase, starting over after the last. Cancelling the token or deleting the
 * progress object ends it.
 */
#include "LoginTypingLoop.h"

#include "CancellableSleep.h"
#include "LoginTypingProgress.h"

#include <QPointer>
#include <QTextBoundaryFinder>

QStringList perceivedCharacters(const QString &text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // Cuts at grapheme boundaries, so a letter with combining marks or a joined emoji is typed and
    // deleted whole.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

// The phrases are taken by value because the coroutine outlives the call; the scheduler is held by
// reference and must outlive the loop.
QCoro::Task<void> runTypingLoop(QStringList phrases, LoginTypingProgress *progress,
                                Scheduler &scheduler, CancelToken cancel)
{
    if (phrases.isEmpty())
        co_return;
    QPointer<LoginTypingProgress> target(progress);
    // Each pause ends the loop when it was cancelled or the progress is gone.
    auto pause = [&](qint64 ms) -> QCoro::Task<bool> {
        co_await cancellableSleep(scheduler, ms, cancel);
        co_return !cancel.isCancelled() && target;
    };
    qsizetype index = 0;
    while (!cancel.isCancelled() && target) {
        target->setCaretVisible(true);
        target->setTyped(QString());
        QStringList shown;
        for (const QString &character : perceivedCharacters(phrases.at(index))) {
            shown.append(character);
            target->setTyped(shown.join(QString()));
            if (!co_await pause(85))
                co_return;
        }
        // Four toggles, 450 ms apart, take the visible caret through off, on, off, on, so it is
        // showing when the deleting starts.
        for (int blink = 0;; ++blink) {
            if (!co_await pause(450))
                co_return;
            target->setCaretVisible(!target->caretVisible());
            if (blink == 3)
                break;
        }
        while (!shown.isEmpty()) {
            shown.removeLast();
            target->setTyped(shown.join(QString()));
            if (!co_await pause(42))
                co_return;
        }
        if (!co_await pause(220))
            co_return;
        index = (index + 1) % phrases.size();
    }
}
