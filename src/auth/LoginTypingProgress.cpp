/*
 * Each setter stores the new value before it emits changed(), so a connected slot reads the
 * current state.
 */
#include "LoginTypingProgress.h"

void LoginTypingProgress::setTyped(const QString &typed)
{
    if (typed == m_typed)
        return;
    m_typed = typed;
    emit changed();
}

void LoginTypingProgress::setCaretVisible(bool visible)
{
    if (visible == m_caretVisible)
        return;
    m_caretVisible = visible;
    emit changed();
}
