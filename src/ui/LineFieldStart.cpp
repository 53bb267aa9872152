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
    connect(field, &QLineEdit::textChanged, this, [this] {
        if (!m_field->hasFocus())
            showStart();
    });
    showStart();
}

bool LineFieldStart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            showStart();
    }
    return QObject::eventFilter(watched, event);
}

void LineFieldStart::showStart()
{
    if (m_field->cursorPosition() != 0)
        m_field->setCursorPosition(0);
}
