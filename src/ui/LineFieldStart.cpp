#include "LineFieldStart.h"

#include <QFocusEvent>
#include <QLineEdit>

void LineFieldStart::keep(QLineEdit *field)
{
    if (!field || field->findChild<LineFieldStart *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new LineFieldStart(field);
}

LineFieldStart::LineFieldStart(QLineEdit *field)
    : QObject(field)
    , m_field(field)
{
    field->installEventFilter(this);
    // A text set from outside puts the cursor at its end; the start is what identifies it.
    // Typing (which marks the field modified) is left alone, focused or not.
    connect(field, &QLineEdit::textChanged, this, [this] {
        if (!m_field->hasFocus() && !m_field->isModified())
            showStart();
    });
    showStart();
}

bool LineFieldStart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field
        || (event->type() != QEvent::FocusOut && event->type() != QEvent::FocusIn))
        return QObject::eventFilter(watched, event);
    // A field that is being destroyed loses its focus when it is no longer a line edit.
    if (!qobject_cast<QLineEdit *>(watched))
        return QObject::eventFilter(watched, event);
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        showStart();
    } else {
        // Coming back other than by a click (which places the caret itself), editing goes on
        // at the end, where the caret was before it was moved to show the start.
        if (m_movedToStart && reason != Qt::MouseFocusReason && m_field->cursorPosition() == 0
            && !m_field->hasSelectedText())
            m_field->setCursorPosition(int(m_field->text().size()));
        m_movedToStart = false;
    }
    return QObject::eventFilter(watched, event);
}

void LineFieldStart::showStart()
{
    if (m_field->cursorPosition() == 0)
        return;
    m_field->setCursorPosition(0);
    m_movedToStart = true;
}
